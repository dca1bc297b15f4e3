// Memo text in the PDF export under the system's shaper: glyph strings, ToUnicode through the
// cluster map, every glyph kept, long lines, the placement of text lines and the font objects.
#include <gtest/gtest.h>

#include <windows.h>
#include <usp10.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "report/frxDrawText.h"
#include "report/frxMemoView.h"
#include "report_output/frxExportPDFFont.h"
#include "base/files.h"
#include "base/numbers.h"
#include "base/text_shaping_win.h"
#include "report_output/pdf_export_support.h"
#include "ui/harness.h"

namespace {

TfrxMemoView* AddMemo(TPdfFixture& f, const String& text, const String& fontName, Extended width = 300) {
  auto* memo = f.Add<TfrxMemoView>(f.Pages.empty() ? f.AddPage() : f.Pages[0], 20, 20, width, 40);
  memo->SetText(text);
  memo->Font()->SetName(fontName);
  memo->Font()->SetSize(10);
  memo->Font()->SetColor(0);
  return memo;
}

}  // namespace

// Glyph numbers in four hex digits under Identity-H, with and without the font's program ("H"
// is glyph 43 of Liberation Sans, "e" 72, "l" 79, "o" 82).
TEST(PdfMemoText, GlyphStringsAndTheirCharacters) {
  TSharedEngine engine;
  for (bool embedded : {true, false}) {
    TPdfFixture f;
    AddMemo(f, u"Hello N\u00B0 \u00E9t\u00E9", u"Arial");
    f.Filter->EmbeddedFonts = embedded;
    const std::string pdf = f.Export();
    const std::string content = ContentOf(pdf);
    EXPECT_TRUE(Has(content, "/F0 10 Tf\r\n")) << content;
    EXPECT_TRUE(Has(content, "BT\r\n") && Has(content, "\r\n<002B0048004F004F00520003")) << content;
    EXPECT_TRUE(Has(content, "> Tj\r\nET\r\n")) << content;
    EXPECT_TRUE(Has(pdf, "/Encoding /Identity-H\r\n"));
    EXPECT_FALSE(Has(pdf, "/Type /CMap"));
    // The degree sign and the accented letter map back to their characters.
    EXPECT_TRUE(Has(pdf, "> <00B0>\r\n")) << pdf;
    EXPECT_TRUE(Has(pdf, "<002B> <0048>\r\n"));
    EXPECT_TRUE(Has(pdf, "> <00E9>\r\n"));
  }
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
  EXPECT_TRUE(Has(pdf, "<029B> <02D9>\r\n")) << pdf.substr(0, 3000);
  std::string content = ContentOf(pdf);
  // The long line's glyph string: 20,000 glyphs of "x", glyph 91.
  std::size_t end = content.rfind("> Tj");
  std::size_t start = content.rfind("\r\n<", end);
  ASSERT_NE(start, std::string::npos);
  std::string expected;
  for (int i = 0; i < 20000; ++i) expected += "005B";
  EXPECT_EQ(content.substr(start + 3, end - start - 3), expected);
}

// Every memo is clipped to its rectangle widened by the frame, also where nothing reaches it.
TEST(PdfMemoText, EveryMemoIsClippedToItsRectangle) {
  TSharedEngine engine;
  const struct {
    const char* what;
    std::function<void(TfrxMemoView&, TfrxPDFExport&)> change;
    const char* clip;
  } cases[] = {
      // 300 × 40 pixels widened by the frame's width of 1 pixel on each side.
      {"text well inside, embedded", [](TfrxMemoView&, TfrxPDFExport&) {}, "43.10 767.65 226.50 31.50"},
      {"fonts not embedded", [](TfrxMemoView&, TfrxPDFExport& e) { e.EmbeddedFonts = false; },
       "43.10 767.65 226.50 31.50"},
      {"glyphs taller than the memo", [](TfrxMemoView& m, TfrxPDFExport&) { m.SetHeight(12); },
       "43.10 788.65 226.50 10.50"},
      {"a frame 2 pixels wide", [](TfrxMemoView& m, TfrxPDFExport&) {
         m.Frame()->SetTyp({ftBottom});
         m.Frame()->SetWidth(2);
       }, "42.35 766.90 228.00 33.00"},
  };
  for (const auto& c : cases) {
    TPdfFixture f;
    TfrxMemoView* memo = AddMemo(f, u"\u00C9glantine g\u00E2t\u00E9e", u"Liberation Sans");
    f.Filter->EmbeddedFonts = true;
    c.change(*memo, *f.Filter);
    const std::string content = ContentOf(f.Export());
    EXPECT_TRUE(content.starts_with(std::string("q\r\n") + c.clip + " re\r\nW\r\nn\r\n")) << c.what << "\n" << content;
    EXPECT_EQ(Count(content, " re\r\nW\r\nn\r\n"), 1) << c.what;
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
  EXPECT_EQ(Count(content, "\r\n[<"), lines - 1);
  EXPECT_EQ(Count(content, "> Tj\r\n"), 1);
  EXPECT_TRUE(Has(content, ">-"));  // the blanks widened
  // A memo whose lines are its own paragraphs is never justified.
  std::string single = ExportMemo(haBlock, 0, u"one two\r\nthree four", 300);
  EXPECT_EQ(Count(single, "] TJ\r\n"), 0);
}

// Latin text takes the glyphs the shaper gives the whole text, ligatures included, and is as wide
// as the glyphs' own advances, which is how "Tj" draws them: the shaper's kerning ("AV", "To")
// would otherwise move aligned lines and go into "/W" as the glyph's width wherever it is used.
TEST(PdfMemoText, LatinTextTakesTheShapersGlyphsAtTheirOwnAdvances) {
  TSharedEngine engine;
  const String text = u"Office fiche N\u00B0 12, caf\u00E9 \u00C7a -- AVATAR To Wa ffl";
  TFont font;
  font.SetName(u"Tahoma");
  font.SetSize(10);
  TfrxPDFFont pdfFont(font);
  TfrxPDFGlyphLine line = pdfFont.RemapString(text, false);

  // The shaper over the same text in the same font at an em of 1000 pixels.
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT hfont = CreateFontW(-1000, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  HGDIOBJ old = SelectObject(dc, hfont);
  SCRIPT_CACHE cache = nullptr;
  SCRIPT_ITEM items[64];
  int count = 0;
  ASSERT_EQ(ScriptItemize(reinterpret_cast<const WCHAR*>(text.c_str()), int(text.size()), 63, nullptr,
                          nullptr, items, &count), S_OK);
  std::vector<WORD> glyphs;
  int placed = 0;
  for (int i = 0; i < count; ++i) {
    int start = items[i].iCharPos, length = items[i + 1].iCharPos - start;
    WORD g[256], clusters[256];
    SCRIPT_VISATTR attr[256];
    int n = 0;
    ASSERT_EQ(ScriptShape(dc, &cache, reinterpret_cast<const WCHAR*>(text.c_str()) + start, length, 256,
                          &items[i].a, g, clusters, attr, &n), S_OK);
    glyphs.insert(glyphs.end(), g, g + n);
    int advances[256];
    GOFFSET offsets[256];
    ABC abc;
    ASSERT_EQ(ScriptPlace(dc, &cache, g, n, attr, &items[i].a, advances, offsets, &abc), S_OK);
    for (int k = 0; k < n; ++k) placed += advances[k];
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
  EXPECT_LT(glyphs.size(), text.size()) << "ligatures";
  EXPECT_NE(placed, width) << "kerned";
  EXPECT_EQ(std::vector<WORD>(line.Glyphs.begin(), line.Glyphs.end()), glyphs);
  EXPECT_EQ(pdfFont.LastRemappedStrWidth, width);
  EXPECT_EQ(pdfFont.LastRemappedStrSpacesCount, 10);
}

// Keeping what the shaper gave changes no byte of the file: memos in faces with and without
// substitutions, both directions, Arabic, mixed and justified lines, exported with the kept items
// filled by the first export, and with nothing kept. The moment and the file's identifier differ
// between any two exports and are set aside.
TEST(PdfMemoText, KeepingShapedTextChangesNoByteOfTheFile) {
  TSharedEngine engine;
  auto exportWith = [](bool keep) {
    KeepShapedItems(keep);
    TPdfFixture f;
    f.Filter->EmbeddedFonts = true;
    AddMemo(f, u"Page 12, line 3: checkbook 0000123 delivered to holder 45678", u"Arial");
    AddMemo(f, u"N\u00B0 12, caf\u00E9 \u00C7a", u"Arial")->SetRTLReading(true);
    AddMemo(f, u"1 of 1", u"Arial")->SetRTLReading(true);
    AddMemo(f, u"office fiche ffl AVATAR", u"Tahoma")->Font()->SetStyle({fsBold});
    AddMemo(f, u"\u0642\u0627\u0626\u0645\u0629 \u0627\u0644\u0628\u0637\u0627\u0642\u0627\u062A",
            u"DejaVu Sans")->SetRTLReading(true);
    AddMemo(f, u"BOUZID \u0644\u0637\u064A\u0641\u0629 12", u"Arial");
    TfrxMemoView* justified =
        AddMemo(f, u"one two three four five six seven eight nine ten eleven twelve", u"Times New Roman", 120);
    justified->SetHAlign(haBlock);
    for (std::size_t i = 0; i < f.Pages[0]->Objects().size(); ++i)
      static_cast<TfrxView*>(f.Pages[0]->Objects()[i])->SetTop(20 + 50 * Extended(i));
    std::string pdf = f.Export();
    KeepShapedItems(true);
    for (const char* key : {"/CreationDate (", "/ModDate (", "/ID ["})
      for (std::size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1))
        for (std::size_t i = at + std::strlen(key); i < pdf.size() && pdf[i] != ')' && pdf[i] != ']'; ++i)
          pdf[i] = '-';
    return pdf;
  };
  const std::string anew = exportWith(false);
  const std::string first = exportWith(true), second = exportWith(true);
  EXPECT_TRUE(first == anew);
  EXPECT_TRUE(second == anew);
}

namespace {

// A font file added as a private font of the process for the object's lifetime.
class TPrivateFont {
 public:
  explicit TPrivateFont(std::wstring path)
      : FPath(std::move(path)), FAdded(AddFontResourceExW(FPath.c_str(), FR_PRIVATE, nullptr) > 0) {}
  ~TPrivateFont() { RemoveFontResourceExW(FPath.c_str(), FR_PRIVATE, nullptr); }
  TPrivateFont(const TPrivateFont&) = delete;
  TPrivateFont& operator=(const TPrivateFont&) = delete;
  bool Added() const { return FAdded; }

 private:
  std::wstring FPath;
  bool FAdded;
};

// Liberation Sans renamed "Liberation Sanz" in its name table, whose checksum then fails, kept
// as a private font of the process for the test's lifetime.
class TDamagedFont {
 public:
  TDamagedFont() : FPath(WriteDamagedCopy()) { FFont.emplace(FPath); }
  ~TDamagedFont() {
    FFont.reset();
    DeleteFileW(FPath.c_str());
  }
  bool Added() const { return FFont->Added(); }

 private:
  static std::wstring WriteDamagedCopy() {
    std::ifstream in("Z:/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string ascii = "Liberation Sans", wide("\0L\0i\0b\0e\0r\0a\0t\0i\0o\0n\0 \0S\0a\0n\0s", 30);
    for (const std::string* name : {&ascii, &wide})
      for (std::size_t at = data.find(*name); at != std::string::npos; at = data.find(*name, at + 1))
        data[at + name->size() - 1] = 'z';
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring path = std::wstring(dir) + L"velmora_damaged_" + std::to_wstring(GetCurrentProcessId()) + L".ttf";
    std::ofstream(std::filesystem::path(path), std::ios::binary) << data;
    return path;
  }

  std::wstring FPath;
  std::optional<TPrivateFont> FFont;
};

}  // namespace

// A font whose table checksum fails warns the user once, through the window layer's message box,
// and the file is written with the font embedded all the same.
TEST(PdfMemoText, AFontWithADamagedChecksumWarnsOnceAndIsExported) {
  TSharedEngine engine;
  TDamagedFont damaged;
  ASSERT_TRUE(damaged.Added());
  TUiHarness harness;
  TPdfFixture f;
  AddMemo(f, u"Damaged font", u"Liberation Sanz");
  // The bold font reads the same program again.
  TfrxMemoView* second = AddMemo(f, u"Same font again, bold", u"Liberation Sanz");
  second->SetTop(100);
  second->Font()->SetStyle({fsBold});
  f.Filter->EmbeddedFonts = true;
  const String file = PdfTestFile("damaged_font.pdf");
  const std::string pdf = f.Export(file);
  ASSERT_EQ(harness.Dialogs().size(), 1u);
  const TShownDialog& box = harness.Dialogs()[0];
  EXPECT_EQ(box.Kind, TShownDialog::dkMessageBox);
  EXPECT_EQ(box.Caption, u"Font table checksum error");
  EXPECT_TRUE(box.Text.starts_with(u"Table ID \"name\" checksum error.")) << ToString8(box.Text);
  EXPECT_EQ(box.Flags & MB_TYPEMASK, UINT(MB_YESNO));
  EXPECT_EQ(box.Owner, GetDesktopWindow());
  EXPECT_TRUE(Has(pdf, "+Liberation#20Sanz\r\n")) << "embedded as a subset";
  EXPECT_TRUE(Has(pdf, "/FontFile2 "));
  EXPECT_TRUE(FileExists(file));
}

namespace {

// The Type0 fonts of an uncompressed file by object number, with their /BaseFont names (a tag
// and "+" in front when the program goes with the font as a subset).
std::map<std::string, std::string> Type0Fonts(const std::string& pdf) {
  std::map<std::string, std::string> fonts;
  const std::regex type0("(\\d+) 0 obj\r\n<<\r\n/Type /Font\r\n/Subtype /Type0\r\n/BaseFont /(\\S+)\r\n");
  for (std::sregex_iterator it(pdf.begin(), pdf.end(), type0), end; it != end; ++it)
    fonts[(*it)[1]] = (*it)[2];
  return fonts;
}

// The object numbers that the pages' font resources name.
std::set<std::string> PageFontObjects(const std::string& pdf) {
  std::set<std::string> numbers;
  const std::regex resources("/Font << ([^>]*)>>"), ref("(\\d+) 0 R");
  for (std::sregex_iterator it(pdf.begin(), pdf.end(), resources), end; it != end; ++it) {
    const std::string list = (*it)[1];
    for (std::sregex_iterator r(list.begin(), list.end(), ref); r != end; ++r) numbers.insert((*r)[1]);
  }
  return numbers;
}

std::string Untagged(const std::string& name) {
  return name.size() > 7 && name[6] == '+' ? name.substr(7) : name;
}

}  // namespace

// Each memo's font is found again, a bitmap face (measured as Arial) with Arial's own memos, and
// only fonts that a page draws with are written: Arabic in bold and in bold underlined Arial goes
// to the bold linked face in each of the two styles, and Arial bold, which draws nothing, is not
// written.
TEST(PdfFontObjects, OneForEachFaceAndStyleThatAPageUses) {
  TSharedEngine engine;
  TPrivateFont bitmapFace(L"Z:\\usr\\share\\wine\\fonts\\sserife.fon");  // "MS Sans Serif"
  ASSERT_TRUE(bitmapFace.Added());
  for (bool bitmapFirst : {true, false}) {
    SCOPED_TRACE(bitmapFirst ? "the bitmap face first" : "Arial first");
    TPdfFixture f;
    for (int i = 0; i < 12; ++i) {
      const bool bitmap = (i % 3 == 0) == bitmapFirst;
      AddMemo(f, u"Row " + IntToStr(i), bitmap ? u"MS Sans Serif" : u"Arial")->SetTop(20 + 30 * i);
    }
    for (TFontStyles style : {TFontStyles{fsBold}, TFontStyles{fsBold, fsUnderline}}) {
      TfrxMemoView* arabic = AddMemo(f, u"\u0633\u0644\u0627\u0645", u"Arial");
      arabic->SetRTLReading(true);
      arabic->Font()->SetStyle(style);
      arabic->SetTop(style.Contains(fsUnderline) ? 440 : 400);
    }
    const std::string pdf = f.Export();
    const std::map<std::string, std::string> fonts = Type0Fonts(pdf);
    std::multiset<std::string> names;
    std::set<std::string> numbers;
    for (const auto& [number, name] : fonts) {
      names.insert(Untagged(name));
      numbers.insert(number);
    }
    EXPECT_EQ(names, (std::multiset<std::string>{"DejaVu#20Sans,Bold", "DejaVu#20Sans,Bold",
                                                  "Liberation#20Sans"}));
    EXPECT_EQ(PageFontObjects(pdf), numbers) << "a font object that no page uses";
  }
}

// Without embedded fonts a font still goes with its program (a tagged subset) when a glyph it
// writes is not its one character's own glyph in the face's cmap: a viewer draws a character
// in a font of its own, which cannot give a contextual form or a ligature.
TEST(PdfFontObjects, AFontGoesWithItsProgramWhenItsGlyphsAreNotItsCharacters) {
  TSharedEngine engine;
  const struct {
    const char* what;
    const char16_t* text;
    const char16_t* font;
    bool rtl;
    const char* written;  // the one font of the file
    bool embedded;
  } cases[] = {
      {"Latin with accents", u"Caf\u00E9 N\u00B0 12 \u00C7a", u"Arial", false, "Liberation#20Sans", false},
      {"joined Arabic in the linked face", u"BOUALEM \u0628\u0648\u0639\u0644\u0627\u0645", u"Arial", true,
       "DejaVu#20Sans", true},
      {"a Latin ligature", u"Office fiche", u"Tahoma", false, "Tahoma", true},
      {"Hebrew: reordered, one glyph a letter", u"\u05E9\u05DC\u05D5\u05DD", u"DejaVu Sans", true,
       "DejaVu#20Sans", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TPdfFixture f;
    AddMemo(f, c.text, c.font)->SetRTLReading(c.rtl);
    const std::string pdf = f.Export();
    const std::map<std::string, std::string> fonts = Type0Fonts(pdf);
    ASSERT_EQ(fonts.size(), 1u);
    const std::string& name = fonts.begin()->second;
    EXPECT_EQ(Untagged(name), c.written);
    EXPECT_EQ(name != Untagged(name), c.embedded) << name;
    EXPECT_EQ(Has(pdf, "/FontFile2 "), c.embedded);
  }
}

// A damaged prepared report whose memo carries a malformed colour tag and sizes its own width:
// measuring it raises the conversion error part way, the export says so once, and an earlier file of the name keeps
// its bytes with nothing left beside it.
TEST(PdfMemoText, AMalformedColourTagEndsTheExportAndKeepsTheEarlierFile) {
  TSharedEngine engine;
  const std::string prepared =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport>"
      "<previewpages><page0><b1><m1/></b1></page0></previewpages>"
      "<sourcepages><TfrxReportPage><TfrxReportTitle Name=\"T\" Height=\"60\">"
      "<TfrxMemoView Name=\"M\" Width=\"200\" Height=\"20\" AllowHTMLTags=\"True\" AutoWidth=\"True\" "
      "Text=\"&#60;font color=&#34;#zz&#34;&#62;late\"/>"
      "</TfrxReportTitle></TfrxReportPage></sourcepages>"
      "<dictionary><b1 name=\"Page0.T\"/><m1 name=\"Page0.M\"/></dictionary></preparedreport>";
  const String file = PdfTestFile("damaged_memo\\list.pdf");
  ForceDirectories(ExtractFilePath(file));
  const std::string earlier = "%PDF-1.5 an earlier export";
  {
    TFileStream out(file, fmCreate);
    out.WriteBuffer(earlier.data(), static_cast<std::int64_t>(earlier.size()));
  }
  const TPreparedExport e = ExportPrepared(prepared, u"", file);
  EXPECT_FALSE(e.Exported);
  EXPECT_EQ(e.Errors, u"The following error(s) have occured:\r\n'$zz' is not a valid integer value");
  EXPECT_EQ(TPdfFixture::ReadFile(file), earlier);
  EXPECT_EQ(ListDirectory(ExtractFilePath(file), u"*"), std::vector<String>{u"list.pdf"});
}
