// The PDF export's document structure and page geometry, exported from pages built here and
// checked with qpdf and poppler where a viewer's reading matters: host only, where those tools
// run (the win tests write their files for a host script instead).
#ifndef _WIN32
#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <regex>

#include "base/file_size_limit.h"
#include "report/frxMemoView.h"
#include "report/frxPictureView.h"
#include "report/frxPreviewPages.h"
#include "report/frxShapes.h"
#include "report/frxUtils.h"
#include "report/frxXML.h"
#include "report/frxZLib.h"
#include "report/preview_pages_fixture.h"
#include "report_output/frxExportPDFFont.h"
#include "report_output/frxExportPDFGeometry.h"
#include "report_output/pdf_export_support.h"
#include "test_util.h"

namespace {

// Every xref entry line is 20 bytes and /Size is one more than the entries after the free one.
void ExpectSoundXRef(const std::string& pdf) {
  std::size_t xref = pdf.rfind("\r\nxref\r\n") + 2;
  ASSERT_NE(xref, std::string::npos);
  std::size_t header = xref + 6, headerEnd = pdf.find("\r\n", header);
  int count = std::stoi(pdf.substr(header + 2, headerEnd - header - 2));
  std::size_t entries = headerEnd + 2;
  for (int i = 0; i < count; ++i) {
    std::string line = pdf.substr(entries + 20 * static_cast<std::size_t>(i), 20);
    EXPECT_EQ(line.substr(18), "\r\n") << "entry " << i;
    if (i > 0) {
      std::int64_t offset = std::stoll(line.substr(0, 10));
      EXPECT_EQ(pdf.substr(static_cast<std::size_t>(offset), std::to_string(i).size() + 6),
                std::to_string(i) + " 0 obj")
          << "object " << i;
    }
  }
  EXPECT_TRUE(Has(pdf, "/Size " + std::to_string(count) + "\r\n"));
  EXPECT_EQ(pdf.substr(entries + 20 * static_cast<std::size_t>(count), 7), "trailer");
}

// Exports into `file` a page of the lines that `makeLines` records in Liberation Sans (without
// its program), as one text object with lines 20 points apart; the file's bytes.
std::string ExportLines(const String& file,
                        const std::function<std::vector<TfrxPDFGlyphLine>(TfrxPDFFont&)>& makeLines) {
  TPdfFixture f;
  f.AddPage();
  f.OnPage = [&](int) {
    TFont font;
    font.SetName(u"Liberation Sans");
    TfrxPDFFont* pdfFont = f.Filter->FindOrAddFont(font);
    std::string& content = f.Filter->PageContent();
    content += "BT\r\n" + pdfFont->Name + " 12 Tf\r\n100 700 Td\r\n";
    for (TfrxPDFGlyphLine& line : makeLines(*pdfFont)) {
      content += '<';
      GlyphsToHex(content, line);
      content += "> Tj\r\n0 -20 Td\r\n";
    }
    content += "ET\r\n";
    f.Filter->PageFontIndex(font);
  };
  return f.Export(file);
}

std::string QpdfCheck(const String& file) {
  int status = 0;
  std::string out = RunTool("qpdf --check '" + ToString8(file) + "'", &status);
  return status == 0 ? "" : out;
}

}  // namespace

TEST(PdfDocument, ExportWithoutPagesIsAValidFileWithAnEmptyPagesTree) {
  TPdfFixture f;
  String file = PdfTestFile("empty.pdf");
  std::string pdf = f.Export(file);
  EXPECT_TRUE(pdf.starts_with("%PDF-1.5\r\n%\xE2\xE3\xCF\xD3\r\n"));
  EXPECT_TRUE(Has(pdf, "/Kids []\r\n/Count 0\r\n"));
  ExpectSoundXRef(pdf);
  EXPECT_EQ(QpdfCheck(file), "");
}

TEST(PdfDocument, PagesInfoAndCatalogAsViewersReadThem) {
  TPdfFixture f;
  for (int i = 0; i < 3; ++i) f.Add<TfrxShapeView>(f.AddPage(), 50, 50, 100, 40);
  f.Filter->Title = u"";
  f.Filter->HideToolbar = true;
  String file = PdfTestFile("info.pdf");
  std::string pdf = f.Export(file);
  ExpectSoundXRef(pdf);
  EXPECT_EQ(QpdfCheck(file), "");
  std::string info = RunTool("pdfinfo '" + ToString8(file) + "'");
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +3\n"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Author: +KestrelReport\n"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Subject: +KestrelReport PDF export\n"))) << info;
  // An empty title is still written, as the byte-order mark alone, and asks no title display.
  EXPECT_TRUE(Has(pdf, "/Title <FEFF>\r\n"));
  EXPECT_FALSE(Has(pdf, "/DisplayDocTitle"));
  EXPECT_TRUE(Has(pdf, "/ViewerPreferences <<\r\n/HideToolbar true\r\n/PrintScaling false\r\n>>"));
  EXPECT_TRUE(Has(pdf, "/MediaBox [0 0 595.50 842.25 ]"));
}

TEST(PdfDocument, AProtectedDocumentOpensWithItsPasswordAndEncryptsItsStrings) {
  TPdfFixture f;
  f.Add<TfrxShapeView>(f.AddPage(), 50, 50, 100, 40)->SetURL(u"https://example.org/");
  f.Filter->UserPassword = "user";
  f.Filter->Title = u"Secret title";
  String file = PdfTestFile("protected.pdf");
  std::string pdf = f.Export(file);
  EXPECT_EQ(f.Filter->OwnerPassword, "user");
  EXPECT_TRUE(Has(pdf, "/Encrypt "));
  EXPECT_FALSE(Has(pdf, UnicodeHex(u"Secret title")));
  int status = 0;
  std::string check = RunTool("qpdf --check --password=user '" + ToString8(file) + "'", &status);
  EXPECT_EQ(status, 0) << check;
  std::string info = RunTool("pdfinfo -upw user '" + ToString8(file) + "'");
  EXPECT_TRUE(Has(info, "Secret title")) << info;
  std::string json = RunTool("qpdf --password=user --json '" + ToString8(file) + "'");
  EXPECT_TRUE(Has(json, "https://example.org/")) << json.substr(0, 1000);
}

TEST(PdfPageContent, OperatorsOfDashesPageColourAndShapes) {
  TPdfFixture f;
  TfrxReportPage* page = f.AddPage();
  page->SetColor(0x0A0AFF);
  auto* line = f.Add<TfrxLineView>(page, 100, 100, 200, 0);
  line->Frame()->SetStyle(fsDash);
  auto* round = f.Add<TfrxShapeView>(page, 100, 200, 100, 50);
  round->Shape = skRoundRectangle;
  std::string content = ContentOf(f.Export());
  EXPECT_TRUE(Has(content, "[6.00 ] 0 d\r\n"));
  EXPECT_TRUE(Has(content, "1 0.03 0.03 RG\r\n1 0.03 0.03 rg\r\n"));
  // Curve 0 rounds with 7.48 pixels: the path starts that far right of the left edge.
  double x = (page->AbsLeft() + 100 + 7.48) * 0.75 + 0.5;
  EXPECT_TRUE(Has(content, PdfFloat(x) + " ")) << content;
}

TEST(PdfPageContent, DashPatternsScaleWithTheLineWidth) {
  const std::pair<TfrxFrameStyle, const char*> cases[] = {
      {fsSolid, "[] 0 d"},
      {fsDash, "[12.00 ] 0 d"},
      {fsDot, "[4.00 12.00 ] 0 d"},
      {fsDashDot, "[12.00 12.00 4.00 12.00 ] 0 d"},
      {fsDashDotDot, "[12.00 12.00 4.00 12.00 4.00 12.00 ] 0 d"},
      {fsDouble, "[] 0 d"},
  };
  for (const auto& [style, expected] : cases) EXPECT_EQ(PDFDashPattern(style, 2), expected);
  EXPECT_EQ(PDFPageColor(0x00FF0A), "0.03 1 0");
}

TEST(PdfPageContent, AVerticalLinesArrowHasAHorizontalBase) {
  TfrxArrowBase base = PDFArrowBase(100, 200, 100, 100, 15, 3.75);
  EXPECT_DOUBLE_EQ(base.Y1, base.Y2);
  EXPECT_DOUBLE_EQ(base.Y1, 185);
  EXPECT_DOUBLE_EQ(base.X1, 96.25);
  EXPECT_DOUBLE_EQ(base.X2, 103.75);
  // A sloped line's base lies on the line, the arrow's length from the tip.
  TfrxArrowBase sloped = PDFArrowBase(0, 0, 30, 40, 10, 2);
  EXPECT_NEAR((sloped.X1 + sloped.X2) / 2, 6, 1e-9);
  EXPECT_NEAR((sloped.Y1 + sloped.Y2) / 2, 8, 1e-9);
}

namespace {

VELMORA_ENUM(TTestCheckStyle, csCross, csCheck, csLineCross, csPlus);
VELMORA_ENUM(TTestUncheckStyle, usEmpty, usCross, usLineCross, usMinus);

// A check box as the export sees one: by its class name and published properties.
class TfrxCheckBoxView : public TfrxView {
  VELMORA_CLASS(TfrxCheckBoxView, TfrxView)

 public:
  explicit TfrxCheckBoxView(TComponent* owner) : TfrxView(owner) {}

  bool Checked = true;
  TTestCheckStyle CheckStyle = csCross;
  TTestUncheckStyle UncheckStyle = usEmpty;
  TColor CheckColor = 0;

  static void Published(TPublished<TfrxCheckBoxView>& p) {
    p.Property(u"Checked", &TfrxCheckBoxView::Checked);
    p.Property(u"CheckStyle", &TfrxCheckBoxView::CheckStyle);
    p.Property(u"UncheckStyle", &TfrxCheckBoxView::UncheckStyle);
    p.Property(u"CheckColor", &TfrxCheckBoxView::CheckColor);
  }
};

}  // namespace

TEST(PdfPageContent, CheckBoxesDrawTheirMarkByStyle) {
  struct Case {
    bool checked;
    TTestCheckStyle check;
    TTestUncheckStyle uncheck;
    int segments;  // "m" operators of the mark
    bool caps;     // "2 J"
  } cases[] = {
      {true, csCross, usEmpty, 2, true},   {true, csCheck, usEmpty, 1, true},
      {true, csLineCross, usEmpty, 2, false}, {true, csPlus, usEmpty, 2, false},
      {false, csCross, usEmpty, 0, false}, {false, csCross, usMinus, 1, false},
      {false, csCross, usCross, 2, true},
  };
  for (const Case& c : cases) {
    TPdfFixture f;
    auto* box = f.Add<TfrxCheckBoxView>(f.AddPage(), 100, 100, 20, 20);
    box->Checked = c.checked;
    box->CheckStyle = c.check;
    box->UncheckStyle = c.uncheck;
    std::string content = ContentOf(f.Export());
    SCOPED_TRACE(content);
    EXPECT_TRUE(Has(content, "[] 0 d\r\n0 0 0 RG 1.50 w "));
    int moves = 0;
    for (std::size_t at = content.find(" m "); at != std::string::npos; at = content.find(" m ", at + 1)) ++moves;
    EXPECT_EQ(moves, c.segments);
    EXPECT_EQ(Has(content, "2 J\r\n"), c.caps);
  }
}

TEST(PdfPageContent, ThePageBackgroundIsDrawnOnlyWithBackground) {
  // The export loop's background view is a picture view named "_pagebackground"; with
  // Background its frame is drawn (its picture comes with the picture path).
  for (bool background : {false, true}) {
    TPdfFixture f;
    TfrxReportPage* page = f.AddPage();
    auto* back = f.Add<TfrxPictureView>(page, 0, 0, 100, 100);
    back->SetName(u"_pagebackground");
    back->Frame()->SetTyp({ftLeft});
    f.Filter->Background = background;
    EXPECT_EQ(Has(ContentOf(f.Export()), " m\r\n"), background);
  }
}

namespace {

// Three prepared pages with an outline (an item on each page, the first with a child) and an
// anchor on page 3.
struct TPreparedFixture : TStoreFixture {
  TPreparedFixture() {
    Build(3);
    TfrxCustomOutline& outline = *Pages.Outline();
    for (int p = 0; p < 3; ++p) {
      Pages.FCurPage = p;
      outline.LevelRoot();
      outline.AddItem(u"Item " + IntToStr(p + 1), 40);
      if (p == 0) {
        outline.AddItem(u"Child of 1", 80);
        outline.LevelUp();
      }
    }
    Pages.FCurPage = 2;
    Pages.AddAnchor(u"there");
  }
};

}  // namespace

TEST(PdfOutlineAndLinks, APageRangeKeepsTheItemsOfItsPagesAndPointsAtTheirPageObjects) {
  TPreparedFixture prepared;
  TPdfFixture f;
  for (int i = 0; i < 2; ++i) f.AddPage();
  auto* toAnchor = f.Add<TfrxShapeView>(f.Pages[0], 10, 10, 50, 20);
  toAnchor->Hyperlink()->SetKind(hkAnchor);
  toAnchor->Hyperlink()->SetValue(u"there");
  auto* toPage = f.Add<TfrxShapeView>(f.Pages[0], 10, 40, 50, 20);
  toPage->SetURL(u"@3");
  auto* toWeb = f.Add<TfrxShapeView>(f.Pages[1], 10, 40, 50, 20);
  toWeb->Hyperlink()->SetValue(u"https://example.org/\u00e9");
  f.Filter->SetPreparedPages(&prepared.Pages);
  f.Filter->Outline = true;
  f.Filter->FPageNumbers = u"2-3";
  String file = PdfTestFile("outline.pdf");
  std::string pdf = f.Export(file);
  EXPECT_EQ(QpdfCheck(file), "");
  std::vector<std::string> pages = PageObjects(pdf);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_FALSE(Has(pdf, "<" + UnicodeHex(u"Item 1") + ">"));
  EXPECT_FALSE(Has(pdf, "<" + UnicodeHex(u"Child of 1") + ">"));
  EXPECT_EQ(DestAfter(pdf, "/Title <" + UnicodeHex(u"Item 2") + ">"), pages[0]);
  EXPECT_EQ(DestAfter(pdf, "/Title <" + UnicodeHex(u"Item 3") + ">"), pages[1]);
  EXPECT_TRUE(Has(pdf, "/Type /Outlines\r\n/Count 2\r\n"));
  EXPECT_TRUE(Has(pdf, "/PageMode /UseOutlines"));
  // Links: the anchor and page 3 are the second exported page.
  std::vector<std::string> dests;
  for (std::size_t at = pdf.find("/Subtype /Link"); at != std::string::npos; at = pdf.find("/Subtype /Link", at + 1))
    dests.push_back(DestAfter(pdf.substr(at), "/Subtype /Link"));
  ASSERT_EQ(dests.size(), 3u);
  EXPECT_EQ(dests[0], pages[1]);
  EXPECT_EQ(dests[1], pages[1]);
  EXPECT_TRUE(Has(pdf, "/URI (https://example.org/%C3%A9)\r\n"));
  std::string json = RunTool("qpdf --json '" + ToString8(file) + "'");
  EXPECT_TRUE(Has(json, "https://example.org/%C3%A9")) << json.substr(0, 2000);
}

TEST(PdfOutlineAndLinks, AnOutlineWithoutItemsWritesNoOutlineObject) {
  TStoreFixture prepared;
  prepared.Build(1);
  TPdfFixture f;
  f.AddPage();
  f.Filter->SetPreparedPages(&prepared.Pages);
  f.Filter->Outline = true;
  std::string pdf = f.Export();
  EXPECT_FALSE(Has(pdf, "/Outlines"));
  EXPECT_TRUE(Has(pdf, "/PageMode /UseOutlines"));
}

namespace {

// A prepared report of one page as a file holds it: a shape linked to the anchor "a" (on page
// `anchorPage`, at `anchorTop`), a shape linked to page `pageLink`, and an outline item on
// page 2147483647.
std::string DamagedLinks(const std::string& anchorPage, const std::string& anchorTop,
                         const std::string& pageLink) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport>"
         "<previewpages><page0><b1><s1/><s2/></b1></page0></previewpages>"
         "<outline><item text=\"o\" page=\"2147483647\" top=\"0\"/></outline>"
         "<anchors><item text=\"a\" page=\"" + anchorPage + "\" top=\"" + anchorTop +
         "\"/></anchors>"
         "<sourcepages><TfrxReportPage><TfrxReportTitle Name=\"T\" Height=\"60\">"
         "<TfrxShapeView Name=\"S\" Width=\"50\" Height=\"20\" Hyperlink.Kind=\"hkAnchor\" "
         "Hyperlink.Value=\"a\"/>"
         "<TfrxShapeView Name=\"P\" Top=\"30\" Width=\"50\" Height=\"20\" "
         "Hyperlink.Kind=\"hkPageNumber\" Hyperlink.Value=\"" + pageLink + "\"/>"
         "</TfrxReportTitle></TfrxReportPage></sourcepages>"
         "<dictionary><b1 name=\"Page0.T\"/><s1 name=\"Page0.S\"/><s2 name=\"Page0.P\"/>"
         "</dictionary></preparedreport>";
}

}  // namespace

TEST(PdfOutlineAndLinks, DamagedPagesOfAnchorsAndPageLinksMakeNoLinkOrOneToNoPage) {
  const struct {
    const char* AnchorPage;
    const char* PageLink;
    int Links, Dests;  // with and without a page range alike
  } cases[] = {
      {"0", "1", 2, 2},
      {"", "-2147483648", 1, 0},
      {"x", "2147483647", 1, 0},
      {"2147483647", "1", 2, 1},
      {"2147483648", "1", 2, 1},
      {"9223372036854775807", "1", 2, 1},
      {"-9223372036854775808", "1", 2, 1},
      {"99999999999999999999", "1", 1, 1},
  };
  for (const auto& c : cases) {
    for (const String range : {u"", u"1"}) {
      SCOPED_TRACE(std::string(c.AnchorPage) + " / " + c.PageLink + " / " + ToString8(range));
      const TPreparedExport e = ExportPrepared(DamagedLinks(c.AnchorPage, "40", c.PageLink), range);
      ASSERT_TRUE(e.Exported) << ToString8(e.Errors);
      EXPECT_EQ(Count(e.Pdf, "/Subtype /Link"), c.Links);
      EXPECT_EQ(Count(e.Pdf, "/Dest ["), c.Dests);
      // The outline's one item names a page beyond the report: kept without a destination when
      // every page is exported, left out under a range.
      EXPECT_EQ(Has(e.Pdf, "/Type /Outlines"), range.empty());
    }
  }
}

// Exported over an earlier file of the name, which keeps its bytes, with nothing left beside it.
TEST(PdfOutlineAndLinks, ADamagedTopOrPageLinkEndsTheExportWithTheProgramsOwnError) {
  const struct {
    const char* AnchorTop;
    const char* PageLink;
    const char16_t* Error;
  } cases[] = {
      {"1e300", "1", u"Invalid floating point operation"},
      {"40", "x", u"'x' is not a valid integer value"},
      {"40", "2147483648", u"'2147483648' is not a valid integer value"},
  };
  const std::string earlier = "%PDF-1.5 an earlier export";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.AnchorTop) + " / " + c.PageLink);
    const String file = PdfTestFile("damaged/list.pdf");
    ForceDirectories(ExtractFilePath(file));
    {
      TFileStream out(file, fmCreate);
      out.WriteBuffer(earlier.data(), static_cast<std::int64_t>(earlier.size()));
    }
    const TPreparedExport e = ExportPrepared(DamagedLinks("0", c.AnchorTop, c.PageLink), u"", file);
    EXPECT_FALSE(e.Exported);
    EXPECT_EQ(e.Errors, u"The following error(s) have occured:\r\n" + String(c.Error));
    EXPECT_EQ(TPdfFixture::ReadFile(file), earlier);
    EXPECT_EQ(ListDirectory(ExtractFilePath(file), u"*"), std::vector<String>{u"list.pdf"});
  }
}

TEST(PdfWriter, StringsAndAddresses) {
  EXPECT_EQ(URIBytes(u"https://example.org/\u00e9 (x)"), "https://example.org/%C3%A9 (x)");
  EXPECT_EQ(EscapeLiteral(std::string("a(b)c\\d\r\n", 9)), "a\\(b\\)c\\\\d\\r\\n");
  EXPECT_EQ(UnicodeHex(u"A\u00e9"), "FEFF004100E9");
  EXPECT_EQ(TextToUTF16BE(u"A"), std::string("\xFE\xFF\0A", 4));
  EXPECT_EQ(PdfFloat(12.5), "12.50");
  EXPECT_EQ(PdfFloat(-3), "-3.00");
  EXPECT_EQ(PdfFloat(-0.001), "0.00");
  EXPECT_EQ(XRefOffset(42), "0000000042");
  EXPECT_EQ(XRefOffset(9999999999LL), "9999999999");
  EXPECT_NE(MessageOf([] { XRefOffset(10000000000LL); }), u"(no error)");
}

// The deflater is reused from stream to stream: each result stands alone and equals a fresh
// level-1 stream of its data.
TEST(PdfWriter, StreamsDeflatedOneAfterAnotherStandAlone) {
  const std::string big(100000, 'x'), text = "BT\r\n(Page 1) Tj\r\nET\r\n";
  for (const std::string& data : {big, text, std::string(), text}) {
    const std::string deflated = DeflateBytes(data);
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string fresh(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(fresh.data()), &size,
                        reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 1),
              Z_OK);
    fresh.resize(size);
    EXPECT_EQ(deflated, fresh) << data.size();
    const Bytes inflated = InflateBuffer(deflated.data(), deflated.size());
    EXPECT_EQ(std::string(inflated.begin(), inflated.end()), data);
  }
}

TEST(PdfOutput, AFileThatCannotBeWrittenRaisesWithItsNameAndLeavesTheEarlierFile) {
  String file = PdfTestFile("kept.pdf");
  {
    TPdfFixture f;
    f.AddPage();
    f.Export(file);
  }
  std::string earlier = TPdfFixture::ReadFile(file);
  TPdfFixture f;
  for (int i = 0; i < 200; ++i) f.Add<TfrxShapeView>(f.AddPage(), 10, 10, 10, 10);
  String message;
  {
    TFileSizeLimit full(16384);
    message = MessageOf([&] { f.Export(file); });
  }
  EXPECT_EQ(message, u"Cannot write \"" + file + u"\": File too large");
  EXPECT_EQ(TPdfFixture::ReadFile(file), earlier);
  EXPECT_EQ(ListDirectory(ExtractFilePath(file), u"*.tmp").size(), 0u);

  TPdfFixture missing;
  String nowhere = PdfTestFile("no such folder/x.pdf");
  EXPECT_EQ(MessageOf([&] { missing.Export(nowhere); }),
            u"Cannot create file \"" + nowhere + u"\". No such file or directory");
}

TEST(PdfFonts, EmbeddedSubsetWithTagWidthsOfEveryGlyphAndToUnicodeBlocks) {
  const char* path = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
  TPdfFixture f;
  f.AddPage();
  f.Filter->EmbeddedFonts = true;
  std::string tag;
  f.OnPage = [&](int) {
    TFont font;
    font.SetName(u"Liberation Sans");
    TfrxPDFFont* pdfFont = f.Filter->FindOrAddFont(font);
    pdfFont->FontData = TPdfFixture::ReadFile(ToString16(path));
    pdfFont->LoadFace();
    ASSERT_NE(pdfFont->ttf, nullptr);
    // 150 glyphs, one of width 0.
    for (int g = 3; g < 153; ++g)
      pdfFont->AddGlyph(static_cast<std::uint16_t>(g), 500, String(1, Char(u'A' + g % 26)));
    pdfFont->AddGlyph(5, 999, u"x");  // a later use keeps the first mapping
    pdfFont->AddGlyph(200, 500, u"");  // a cluster's further glyph: no entry of its own
    // Glyph 1 of Liberation Sans is empty (.null) with an advance of 0.
    pdfFont->AddGlyph(1, 0, u"\u200B");
    f.Filter->PageFontIndex(font);
    tag = pdfFont->SubsetTag("Liberation#20Sans");
  };
  String file = PdfTestFile("fonts.pdf");
  std::string pdf = f.Export(file);
  EXPECT_EQ(QpdfCheck(file), "");
  std::string fonts = RunTool("pdffonts '" + ToString8(file) + "'");
  EXPECT_TRUE(Has(fonts, tag + "+Liberation Sans")) << fonts;
  std::regex row("[A-Z]{6}\\+Liberation Sans +CID TrueType +Identity-H +yes +yes +yes");
  EXPECT_TRUE(std::regex_search(fonts, row)) << fonts;
  // Widths come from the subset (advance × 1000 / unitsPerEm), zero widths listed too.
  EXPECT_TRUE(Has(pdf, " 1 [0] "));
  EXPECT_TRUE(Has(pdf, "/W [ 3 [278] "));
  EXPECT_TRUE(Has(pdf, "100 beginbfchar\r\n"));
  EXPECT_TRUE(Has(pdf, "51 beginbfchar\r\n"));
  // Glyph 5 stands for the first character recorded with it.
  EXPECT_TRUE(Has(pdf, "<0005> <0046>\r\n"));
  EXPECT_FALSE(Has(pdf, "<00C8> <"));
  EXPECT_TRUE(Has(pdf, "/Encoding /Identity-H\r\n"));
  EXPECT_FALSE(Has(pdf, "/Type /CMap"));
  EXPECT_TRUE(Has(pdf, " 200 [")) << "every glyph still has its width";
}

TEST(PdfFonts, NamesStylesAndFontsWithoutAProgram) {
  TPdfFixture f;
  f.AddPage();
  TFont regular, bold, black, blackBold;
  regular.SetName(u"Arial");
  bold.SetName(u"Arial");
  bold.SetStyle({fsBold});
  black.SetName(u"Arial Black");
  blackBold.SetName(u"Arial Black");
  blackBold.SetStyle({fsBold, fsItalic});
  f.OnPage = [&](int) {
    EXPECT_EQ(f.Filter->PageFontIndex(bold), 0);
    EXPECT_EQ(f.Filter->PageFontIndex(regular), 1);
    EXPECT_EQ(f.Filter->PageFontIndex(black), 2);
    EXPECT_EQ(f.Filter->PageFontIndex(blackBold), 2);
    EXPECT_EQ(f.Filter->Fonts()[0]->GetFontName(), "Arial,Bold");
    EXPECT_EQ(f.Filter->Fonts()[1]->GetFontName(), "Arial");
    EXPECT_EQ(f.Filter->Fonts()[2]->GetFontName(), "Arial#20Black");
    f.Filter->Fonts()[0]->AddGlyph(36, 667, u"A");
  };
  // Embedding is asked, but there is no program: no /FontFile2, the plain name, the shaper's widths.
  f.Filter->EmbeddedFonts = true;
  std::string pdf = f.Export();
  EXPECT_FALSE(Has(pdf, "/FontFile2"));
  EXPECT_TRUE(Has(pdf, "/BaseFont /Arial,Bold\r\n"));
  EXPECT_TRUE(Has(pdf, "/W [ 36 [667] ]"));
  EXPECT_TRUE(Has(pdf, "/Font << /F0 "));
}

TEST(PdfTextLines, PlacementAndGlyphStrings) {
  EXPECT_DOUBLE_EQ(TextLineX(haRight, false, 10, 100, 40), 70);
  EXPECT_DOUBLE_EQ(TextLineX(haCenter, false, 10, 100, 40), 40);
  EXPECT_DOUBLE_EQ(TextLineX(haBlock, true, 10, 100, 40), 70);
  EXPECT_DOUBLE_EQ(TextLineX(haBlock, true, 10, 100, 98), 10);
  EXPECT_DOUBLE_EQ(TextLineY(vaTop, 0, 2, 5, 100, 20), 25);
  EXPECT_DOUBLE_EQ(TextLineY(vaBottom, 0, 2, 5, 100, 20), 85);
  EXPECT_DOUBLE_EQ(TextLineY(vaCenter, 1, 2, 5, 100, 20), 75);
  // Glyph numbers as four upper-case hex digits; justification space after the glyphs of blanks.
  TfrxPDFGlyphLine line{{0x24, 3, 0x2B, 3, 0xABCD, 0x29B}, {false, true, false, true, false, false}};
  std::string plain, spaced, rounded;
  GlyphsToHex(plain, line);
  EXPECT_EQ(plain, "00240003002B0003ABCD029B");
  GlyphsToHexSpaced(spaced, line, -120.0);
  EXPECT_EQ(spaced, "00240003>-120<002B0003>-120<ABCD029B");
  // Fractions add up: 0.6 gives 0 after the first blank and 1 after the second.
  GlyphsToHexSpaced(rounded, line, 0.6);
  EXPECT_EQ(rounded, "00240003002B0003>1<ABCD029B");
}

// Glyph numbers under Identity-H read back as text through ToUnicode, in blocks of 100, for a
// font of many glyphs: 8,400 CJK ideographs, one glyph each.
TEST(PdfFonts, TextOfManyGlyphsExtracts) {
  const String file = PdfTestFile("glyphs.pdf");
  const std::string pdf = ExportLines(file, [](TfrxPDFFont& font) {
    std::vector<TfrxPDFGlyphLine> lines(4);
    for (int i = 0; i < 8400; ++i) {
      const auto glyph = static_cast<std::uint16_t>(10 + i);
      font.AddGlyph(glyph, 1000, String(1, static_cast<Char>(0x4E00 + i)));
      if (i < 3) lines[0].Glyphs.push_back(glyph);
      if (i >= 300 && i < 303) lines[1].Glyphs.push_back(glyph);
      if (i >= 8397) lines[2].Glyphs.push_back(glyph);
    }
    // ")" and "\\" as glyph numbers need no escape in a hex string.
    font.AddGlyph(0x5C29, 500, u"A");
    lines[3].Glyphs = {0x5C29, 0x5C29};
    return lines;
  });
  EXPECT_TRUE(Has(pdf, "<000A000B000C> Tj\r\n")) << pdf.substr(0, 2000);
  EXPECT_TRUE(Has(pdf, "<5C295C29> Tj\r\n"));
  EXPECT_TRUE(Has(pdf, "/Encoding /Identity-H\r\n"));
  EXPECT_EQ(QpdfCheck(file), "");
  const std::string text = RunTool("pdftotext '" + ToString8(file) + "' - 2>/dev/null");
  for (const char16_t* expected : {u"\u4E00\u4E01\u4E02", u"\u4F2C\u4F2D\u4F2E", u"\u6ECD\u6ECE\u6ECF", u"AA"})
    EXPECT_TRUE(Has(text, ToString8(expected))) << text;
}

#endif  // _WIN32
