// Memo text in the PDF export under the system's shaper: glyph strings, ToUnicode through the
// cluster map, every glyph kept, long lines and the placement of text lines.
#include <gtest/gtest.h>

#include <windows.h>
#include <usp10.h>

#include <functional>
#include <regex>

#include "report/frxDrawText.h"
#include "report/frxMemoView.h"
#include "report_output/frxExportPDFFont.h"
#include "report_output/pdf_export_support.h"

namespace {

TfrxMemoView* AddMemo(TPdfFixture& f, const String& text, const String& fontName, Extended width = 300) {
  auto* memo = f.Add<TfrxMemoView>(f.Pages.empty() ? f.AddPage() : f.Pages[0], 20, 20, width, 40);
  memo->SetText(text);
  memo->Font()->SetName(fontName);
  memo->Font()->SetSize(10);
  memo->Font()->SetColor(0);
  return memo;
}

// The hex code the font's encoding gives `glyph`, read from the encoding's "cidchar" entries.
std::string CodeOfGlyph(const std::string& pdf, int glyph) {
  std::smatch m;
  if (!std::regex_search(pdf, m, std::regex("<([0-9A-F]+)> " + std::to_string(glyph) + "\r\n"))) return "?";
  return m[1].str();
}

}  // namespace

TEST(PdfMemoText, GlyphStringsAndTheirCharacters) {
  TSharedEngine engine;
  TPdfFixture f;
  AddMemo(f, u"Hello N\u00B0 \u00E9t\u00E9", u"Arial");
  f.Filter->EmbeddedFonts = true;
  std::string pdf = f.Export(PdfTestFile("memo_text.pdf"));
  std::string content = ContentOf(pdf);
  EXPECT_TRUE(Has(content, "/F0 10 Tf\r\n")) << content;
  // Printable Latin-1 characters keep their own codes; "é" is past the one-byte codes that can.
  EXPECT_TRUE(Has(content, "(Hello N\xB0 ")) << content;
  EXPECT_TRUE(Has(content, ") Tj\r\nET\r\n")) << content;
  EXPECT_TRUE(Has(pdf, "/ToUnicode "));
  // The degree sign and the accented letter map back to their characters.
  EXPECT_TRUE(Has(pdf, "> <00B0>\r\n")) << pdf;
  EXPECT_TRUE(Has(pdf, "> <00E9>\r\n"));

  // Without its program the font keeps glyph numbers in two bytes under Identity-H ("H" is
  // glyph 43 of Liberation Sans), which viewers drawing with a font of their own map by ToUnicode.
  TPdfFixture plain;
  AddMemo(plain, u"Hello", u"Arial");
  pdf = plain.Export();
  EXPECT_TRUE(Has(ContentOf(pdf), std::string("(\0+\0", 4))) << ContentOf(pdf);
  EXPECT_TRUE(Has(pdf, "/Encoding /Identity-H\r\n"));
  EXPECT_FALSE(Has(pdf, "/Type /CMap"));
}

// Written in visual order, as the run's glyphs are: readers turn the run around.
TEST(PdfMemoText, ALamAlefLigatureMapsToItsTwoCharacters) {
  TSharedEngine engine;
  TPdfFixture f;
  AddMemo(f, u"\u0644\u0627 \u0633\u0644\u0627\u0645", u"DejaVu Sans")->SetRTLReading(true);
  std::string pdf = f.Export();
  EXPECT_TRUE(Has(pdf, "> <06270644>\r\n")) << pdf.substr(0, 4000);
}

TEST(PdfMemoText, EveryGlyphIsKeptAndLongLinesShapeWhole) {
  TSharedEngine engine;
  TPdfFixture f;
  AddMemo(f, u"\u02D9", u"DejaVu Sans");
  String longLine(20000, u'x');
  TfrxMemoView* wide = AddMemo(f, longLine, u"Arial", 200000);
  wide->SetWordWrap(false);
  wide->SetTop(100);
  f.Filter->EmbeddedFonts = true;
  std::string pdf = f.Export();
  EXPECT_TRUE(Has(pdf, "<" + CodeOfGlyph(pdf, 667) + "> <02D9>\r\n")) << pdf.substr(0, 3000);
  std::string content = ContentOf(pdf);
  // The long line's glyph string: 20,000 glyphs of one byte each.
  std::size_t start = content.rfind("\r\n(", content.rfind(") Tj"));
  std::size_t end = content.rfind(") Tj");
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(content.substr(start + 3, end - start - 3), std::string(20000, 'x'));
}

// The memo's clip is written only where something could reach past it.
TEST(PdfMemoText, TheClipIsLeftOutOnlyWhereNothingReachesIt) {
  TSharedEngine engine;
  const struct {
    const char* what;
    std::function<void(TfrxMemoView&, TfrxPDFExport&)> change;
    bool clipped;
  } cases[] = {
      {"text well inside, embedded", [](TfrxMemoView&, TfrxPDFExport&) {}, false},
      {"a frame of colour none", [](TfrxMemoView& m, TfrxPDFExport&) {
         m.Frame()->SetTyp({ftLeft, ftTop});
         m.Frame()->SetColor(clNone);
       }, false},
      {"fonts not embedded", [](TfrxMemoView&, TfrxPDFExport& e) { e.EmbeddedFonts = false; }, true},
      {"an unwrapped line wider than the memo", [](TfrxMemoView& m, TfrxPDFExport&) {
         m.SetWordWrap(false);
         m.SetWidth(60);
       }, true},
      {"glyphs taller than the memo", [](TfrxMemoView& m, TfrxPDFExport&) { m.SetHeight(12); }, true},
      {"a frame", [](TfrxMemoView& m, TfrxPDFExport&) { m.Frame()->SetTyp({ftBottom}); }, true},
      {"underlines", [](TfrxMemoView& m, TfrxPDFExport&) { m.SetUnderlines(true); }, true},
      {"rotation", [](TfrxMemoView& m, TfrxPDFExport&) { m.SetRotation(90); }, true},
      {"underlined font", [](TfrxMemoView& m, TfrxPDFExport&) { m.Font()->SetStyle({fsUnderline}); }, true},
  };
  for (const auto& c : cases) {
    TPdfFixture f;
    TfrxMemoView* memo = AddMemo(f, u"\u00C9glantine g\u00E2t\u00E9e", u"Liberation Sans");
    f.Filter->EmbeddedFonts = true;
    c.change(*memo, *f.Filter);
    const std::string content = ContentOf(f.Export());
    EXPECT_EQ(Has(content, " re\r\nW\r\nn\r\n"), c.clipped) << c.what << "\n" << content;
    EXPECT_TRUE(content.starts_with("q\r\n")) << c.what;
  }
}

namespace {

// The operands of the first "Td" of one memo exported alone.
std::pair<double, double> FirstTd(const std::string& content) {
  std::size_t td = content.find(" Td\r\n");
  std::size_t start = content.rfind("\r\n", td) + 2;
  double x = 0, y = 0;
  std::sscanf(content.substr(start, td - start).c_str(), "%lf %lf", &x, &y);
  return {x, y};
}

std::string ExportMemo(TfrxHAlign align, Extended spacing, const String& text, Extended width = 300) {
  TPdfFixture f;
  TfrxMemoView* memo = AddMemo(f, text, u"Arial", width);
  memo->SetHAlign(align);
  memo->SetCharSpacing(spacing);
  memo->SetHeight(200);
  return ContentOf(f.Export());
}

}  // namespace

TEST(PdfMemoText, CharacterSpacingShiftsRightAlignedLinesOnly) {
  TSharedEngine engine;
  // Five characters with 2 pixels between them: 4 × 1.5 points further left.
  auto plainRight = FirstTd(ExportMemo(haRight, 0, u"abcde"));
  std::string spacedRight = ExportMemo(haRight, 2, u"abcde");
  EXPECT_NEAR(FirstTd(spacedRight).first, plainRight.first - 6.0, 0.005);
  EXPECT_TRUE(Has(spacedRight, "1.50 Tc\r\n"));
  auto plainCentre = FirstTd(ExportMemo(haCenter, 0, u"abcde"));
  std::string spacedCentre = ExportMemo(haCenter, 2, u"abcde");
  EXPECT_TRUE(Has(spacedCentre, "1.50 Tc\r\n"));
  EXPECT_NEAR(FirstTd(spacedCentre).first, plainCentre.first, 0.005);
}

TEST(PdfMemoText, JustifiedLinesButTheParagraphsLastAreWrittenWithSpacing) {
  TSharedEngine engine;
  std::string content = ExportMemo(
      haBlock, 0, u"one two three four five six seven eight nine ten eleven twelve thirteen", 120);
  int lines = Count(content, "BT\r\n");
  ASSERT_GT(lines, 2);
  EXPECT_EQ(Count(content, "] TJ\r\n"), lines - 1);
  EXPECT_EQ(Count(content, ") Tj\r\n"), 1);
  EXPECT_TRUE(Has(content, ")-"));  // the blanks widened
  // A memo whose lines are its own paragraphs is never justified.
  std::string single = ExportMemo(haBlock, 0, u"one two\r\nthree four", 300);
  EXPECT_EQ(Count(single, "] TJ\r\n"), 0);
}

// Text without complex scripts takes glyphs kept per character: they are those the shaper gives
// the whole text. Its width is the glyphs' own advances, which is how Tj draws them (the shaper's
// kerning never reaches the page).
TEST(PdfMemoText, TextWithoutComplexScriptsShapesAsTheShaperDoes) {
  TSharedEngine engine;
  const String text = u"Office fiche N\u00B0 12, caf\u00E9 \u00C7a -- W.A.V.E. ffl";
  TFont font;
  font.SetName(u"Liberation Sans");
  font.SetSize(10);
  TfrxPDFFont pdfFont(font);
  TfrxPDFGlyphLine line = pdfFont.RemapString(text, false);

  // The shaper over the same text in the same font at an em of 1000 pixels.
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT hfont = CreateFontW(-1000, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Liberation Sans");
  HGDIOBJ old = SelectObject(dc, hfont);
  SCRIPT_CACHE cache = nullptr;
  SCRIPT_ITEM items[64];
  int count = 0;
  ASSERT_EQ(ScriptItemize(reinterpret_cast<const WCHAR*>(text.c_str()), int(text.size()), 63, nullptr,
                          nullptr, items, &count), S_OK);
  std::vector<WORD> glyphs;
  for (int i = 0; i < count; ++i) {
    int start = items[i].iCharPos, length = items[i + 1].iCharPos - start;
    WORD g[256], clusters[256];
    SCRIPT_VISATTR attr[256];
    int n = 0;
    ASSERT_EQ(ScriptShape(dc, &cache, reinterpret_cast<const WCHAR*>(text.c_str()) + start, length, 256,
                          &items[i].a, g, clusters, attr, &n), S_OK);
    glyphs.insert(glyphs.end(), g, g + n);
  }
  int width = 0;
  for (WORD g : glyphs) {
    ABC abc;
    ASSERT_EQ(ScriptGetGlyphABCWidth(dc, &cache, g, &abc), S_OK);
    width += abc.abcA + int(abc.abcB) + abc.abcC;
  }
  ScriptFreeCache(&cache);
  SelectObject(dc, old);
  DeleteObject(hfont);
  DeleteDC(dc);
  EXPECT_EQ(std::vector<WORD>(line.Glyphs.begin(), line.Glyphs.end()), glyphs);
  EXPECT_EQ(pdfFont.LastRemappedStrWidth, width);
  EXPECT_EQ(pdfFont.LastRemappedStrSpacesCount, 8);
}
