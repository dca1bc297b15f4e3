// Pictures in the PDF export under the system's drawing: images written once per page, shared
// soft masks, tagged and hatched memos as images, and the placement of a picture that keeps its
// proportions. The files go to VELMORA_PDF_PICTURES_DIR when set, where pdf_pictures_check.py
// reads them with poppler, libjpeg's djpeg and ImageMagick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "base/files.h"
#include "report/frxBands.h"
#include "report/frxEngineBase.h"
#include "report/frxMemoView.h"
#include "report/frxPictureView.h"
#include "report/frxPreviewPages.h"
#include "report_output/pdf_export_support.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/picture.h"

namespace {

// With VELMORA_PDF_PICTURES_DIR unset, the file goes where PdfTestFile puts it. When it is set,
// the folder is created first, so that both SaveToFile and the export can write there, and the
// name is joined after a trailing delimiter.
String OutputFile(const std::string& name) {
  const char* dir = std::getenv("VELMORA_PDF_PICTURES_DIR");
  if (dir == nullptr) return PdfTestFile(name);
  ForceDirectories(ToString16(dir));
  return IncludeTrailingPathDelimiter(ToString16(dir)) + ToString16(name);
}

// A 164 × 190 logo: shapes in several colours on white.
void DrawLogo(TBitmap& logo) {
  // This is a 24-bit bitmap with no transparency set on its view. It is saved as logo_ref.bmp for
  // the checker and exported with no soft mask, as the first test asserts.
  logo.SetPixelFormat(pf24bit);
  logo.SetSize(164, 190);
  TCanvas& c = *logo.Canvas();
  c.Brush()->SetColor(clWhite);
  c.FillRect(TRect{0, 0, 164, 190});
  c.Brush()->SetColor(TColor(0x2040C0));
  // Both shapes sit inside the 164 × 190 canvas with a white border around them, so the white fill
  // shows on every edge of the picture.
  c.Ellipse(10, 10, 150, 120);
  c.Brush()->SetColor(TColor(0x30A030));
  c.Rectangle(30, 130, 134, 180);
}

// An ellipse of `color` on white, the key colour of a transparent picture.
void DrawSpot(TBitmap& spot, TColor color) {
  spot.SetPixelFormat(pf24bit);
  spot.SetSize(40, 30);
  spot.Canvas()->Brush()->SetColor(clWhite);
  spot.Canvas()->FillRect(TRect{0, 0, 40, 30});
  spot.Canvas()->Brush()->SetColor(color);
  // The pen takes the fill colour as well, so the spot has no outline of another colour. The
  // bitmap then holds only white (the key) and `color`, and two spots of the same shape give the
  // same mask whatever their colour.
  spot.Canvas()->Pen()->SetColor(color);
  spot.Canvas()->Ellipse(5, 5, 35, 25);
}

// The view takes `bitmap` as its graphic, and its frame width is set to 0. The empty-graphic test
// sets the width back to 1 to get its frame lines.
TfrxPictureView* AddPicture(TPdfFixture& f, TfrxReportPage* page, Extended left, Extended top,
                            Extended width, Extended height, TBitmap& bitmap) {
  auto* view = f.Add<TfrxPictureView>(page, left, top, width, height);
  view->Picture()->SetGraphic(&bitmap);
  view->Frame()->SetWidth(0);
  return view;
}

// Every memo here uses Arial 10 in black, so tests differ only in text, box and the options they
// set afterwards.
TfrxMemoView* AddMemo(TPdfFixture& f, TfrxReportPage* page, Extended left, Extended top,
                      Extended width, Extended height, const String& text) {
  auto* memo = f.Add<TfrxMemoView>(page, left, top, width, height);
  memo->SetText(text);
  memo->Font()->SetName(u"Arial");
  memo->Font()->SetSize(10);
  memo->Font()->SetColor(0);
  return memo;
}

// The page content streams: those whose dictionary holds only their length (images come first
// in the file, written while their page is drawn).
std::vector<std::string> PageContents(const std::string& pdf) {
  // Only streams whose dictionary is exactly `<</Length n>>` match. Image streams also carry
  // /Subtype and other keys, so they are skipped. A page whose content were written with a /Filter
  // would be skipped too.
  std::vector<std::string> contents;
  const std::regex head("<</Length (\\d+)>>\r\nstream\r\n");
  for (std::sregex_iterator it(pdf.begin(), pdf.end(), head), end; it != end; ++it) {
    // The match ends just after "stream\r\n", so this offset is the first data byte. For example,
    // a header reading `<</Length 42>>` gives the 42 bytes that follow it.
    const std::size_t start = static_cast<std::size_t>(it->position() + it->length());
    contents.push_back(pdf.substr(start, std::stoul((*it)[1].str())));
  }
  return contents;
}

}  // namespace

TEST(PdfPicturesForTheChecker, TheSameLogoIsWrittenOncePerPage) {
  TBitmap logo;
  DrawLogo(logo);
  logo.SaveToFile(OutputFile("logo_ref.bmp"));
  TPdfFixture f;
  TfrxReportPage* first = f.AddPage();
  AddPicture(f, first, 20, 20, 164, 190, logo);
  AddPicture(f, first, 300, 20, 164, 190, logo);
  AddPicture(f, f.AddPage(), 20, 20, 164, 190, logo);
  const std::string pdf = f.Export(OutputFile("logo.pdf"));
  const std::vector<std::string> pages = PageContents(pdf);
  ASSERT_EQ(pages.size(), 2u);
  // Both placements on the first page draw the one object /Im0. The second page draws its own
  // /Im1, so the same logo gives one image object per page: two in all.
  EXPECT_EQ(Count(pages[0], "/Im0 Do\r\n"), 2) << pages[0];
  EXPECT_EQ(Count(pages[1], "/Im1 Do\r\n"), 1) << pages[1];
  EXPECT_EQ(Count(pdf, "/Subtype /Image"), 2);
  // None of the three views is transparent, so no image gets a soft mask.
  EXPECT_FALSE(Has(pdf, "/SMask"));
}

TEST(PdfPicturesForTheChecker, APagesBackgroundPictureIsExportedWhenTheBackgroundIs) {
  TBitmap logo;
  DrawLogo(logo);
  // Each pass builds its own report and filter, so the two files differ only in the filter's
  // Background option.
  for (bool background : {true, false}) {
    TfrxReport report(nullptr);
    auto* page = new TfrxReportPage(&report);
    page->CreateUniqueName();
    page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
    page->BackPicture()->SetGraphic(&logo);
    page->BackPictureStretched = false;
    auto* band = new TfrxMasterData(page);
    band->CreateUniqueName();
    band->SetBounds(0, 0, 700, 20);
    // The prepared page carries the design page's background.
    auto& pages = dynamic_cast<TfrxPreviewPages&>(*report.PreviewPages());
    // The prepared page is built by hand in this order. FinalPass is set, the pages are
    // initialized and a pass is begun; the design page is added as the source and then as a
    // prepared page, the band's object is copied onto it, and Finish closes the pass.
    report.Engine()->FinalPass = true;
    pages.Initialize();
    pages.BeginPass();
    pages.AddSourcePage(page);
    pages.AddPage(page);
    pages.AddObject(band);
    pages.Finish();
    auto filter = std::unique_ptr<TfrxPDFExport>(static_cast<TfrxPDFExport*>(
        TfrxCustomExportFilter::CreateNoRegister(TfrxPDFExport::StaticClass()).release()));
    filter->ShowDialog = false;
    filter->ShowProgress = false;
    filter->Compressed = false;
    filter->Background = background;
    const String file = OutputFile(background ? "background.pdf" : "no_background.pdf");
    filter->SetFileName(file);
    ASSERT_TRUE(pages.Export(filter.get()));
    // The back picture is the only picture in the report. It gives exactly one image object with
    // Background on and none with it off.
    EXPECT_EQ(Count(TPdfFixture::ReadFile(file), "/Subtype /Image"), background ? 1 : 0);
  }
}

TEST(PdfPicturesForTheChecker, AProtectedDocumentEncryptsItsImagesAndMasks) {
  TBitmap logo, spot;
  DrawLogo(logo);
  DrawSpot(spot, clRed);
  TPdfFixture f;
  TfrxReportPage* page = f.AddPage();
  AddPicture(f, page, 20, 20, 164, 190, logo);
  auto* transparent = AddPicture(f, page, 300, 20, 40, 30, spot);
  // Transparent on the view, together with the filter's Transparency, gives the spot a soft mask.
  // That mask stream is then encrypted along with the two images.
  transparent->Transparent = true;
  f.Filter->Transparency = true;
  f.Filter->UserPassword = "u";
  const std::string pdf = f.Export(OutputFile("protected_logo.pdf"));
  // No JPEG start of image and no run of the mask's opaque bytes in the clear.
  EXPECT_FALSE(Has(pdf, "\xFF\xD8\xFF"));
  EXPECT_FALSE(Has(pdf, std::string(20, '\xFF')));
  // Dictionary keys are not encrypted in a PDF, only strings and stream data. The one /SMask
  // reference of the spot's image can therefore still be counted in the protected file.
  EXPECT_EQ(Count(pdf, "/SMask "), 1);
}

TEST(PdfPicturesForTheChecker, PicturesWithTheSameMaskShareIt) {
  TBitmap red, blue;
  DrawSpot(red, clRed);
  DrawSpot(blue, clBlue);
  for (bool transparency : {true, false}) {
    TPdfFixture f;
    TfrxReportPage* page = f.AddPage();
    // The red spot is placed at left 20 and the blue one at 200. They have the same size, the same
    // ellipse and the same white key.
    for (auto [left, bitmap] : {std::pair{20, &red}, std::pair{200, &blue}}) {
      auto* view = AddPicture(f, page, left, 20, 40, 30, *bitmap);
      view->Transparent = true;
      view->TransparentColor = clWhite;
    }
    f.Filter->Transparency = transparency;
    const std::string pdf =
        f.Export(OutputFile(transparency ? "transparent.pdf" : "opaque.pdf"));
    // With Transparency on, each image dictionary refers to a mask, but both refer to one shared
    // DeviceGray mask object. With it off, neither the masks nor the gray mask stream are written.
    EXPECT_EQ(Count(pdf, "/SMask "), transparency ? 2 : 0);
    EXPECT_EQ(Count(pdf, "/ColorSpace /DeviceGray"), transparency ? 1 : 0);
  }
}

TEST(PdfPicturesForTheChecker, TaggedAndHatchedMemosBecomeImages) {
  TSharedEngine engine;
  for (bool tags : {true, false}) {
    TPdfFixture f;
    TfrxReportPage* page = f.AddPage();
    TfrxMemoView* tagged = AddMemo(f, page, 20, 20, 100, 20, u"<b>Bold</b> words");
    tagged->SetAllowHTMLTags(true);
    tagged->Frame()->SetWidth(0);
    TfrxMemoView* hatched = AddMemo(f, page, 20, 80, 80, 30, u"Hatched");
    hatched->SetColor(clYellow);
    hatched->SetBrushStyle(bsBDiagonal);
    f.Filter->HTMLTags = tags;
    const std::string pdf = f.Export(OutputFile(tags ? "memos.pdf" : "memos_plain.pdf"));
    // The hatched memo becomes an image in both passes. The tagged memo adds a second image only
    // when the filter's HTMLTags is on.
    EXPECT_EQ(Count(pdf, "/Subtype /Image"), tags ? 2 : 1);
    if (tags) {
      // The reference: the memo drawn at three times its size, as the image should hold it.
      TBitmap reference;
      reference.SetPixelFormat(pf24bit);
      // The bitmap is three times the memo's 100 × 20 box, so 300 × 60.
      reference.SetSize(300, 60);
      reference.Canvas()->Brush()->SetColor(clWhite);
      reference.Canvas()->FillRect(TRect{0, 0, 300, 60});
      // Scaling by 3 and shifting by -3 times the memo's absolute position puts its top-left
      // corner at pixel 0,0. For an AbsLeft of 20, the shift is -60.
      tagged->Draw(reference.Canvas(), 3, 3, -3 * tagged->AbsLeft(), -3 * tagged->AbsTop());
      reference.SaveToFile(OutputFile("memo_ref.bmp"));
    }
  }
}

TEST(PdfPictures, APictureWithAnEmptyGraphicGivesOnlyItsFrame) {
  TBitmap empty;
  TPdfFixture f;
  // The TBitmap is given no size or pixels, so the export writes no image object. Only the frame,
  // set to four sides of width 1, reaches the page.
  TfrxPictureView* view = AddPicture(f, f.AddPage(), 40, 30, 100, 50, empty);
  view->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  view->Frame()->SetWidth(1);
  const std::string pdf = f.Export();
  EXPECT_EQ(Count(pdf, "/Subtype /Image"), 0);
  const std::vector<std::string> pages = PageContents(pdf);
  ASSERT_EQ(pages.size(), 1u);
  // " l" is the line-to operator, which the frame's sides leave in the page's content.
  EXPECT_TRUE(Has(pages[0], " l\r\n")) << pages[0];
}

TEST(PdfPicturesForTheChecker, AStretchedPictureKeepingItsProportionsSitsAtTheBoxsLeft) {
  TBitmap logo;
  DrawLogo(logo);
  TPdfFixture f;
  // The box is twice the logo's width but the same height. Keeping proportions, the picture fills
  // the height and takes half the width, starting at the box's left.
  TfrxPictureView* view = AddPicture(f, f.AddPage(), 40, 30, 328, 190, logo);
  const std::vector<std::string> pages = PageContents(f.Export());
  ASSERT_EQ(pages.size(), 1u);
  const std::string& content = pages[0];
  // 164 × 190 pixels are 123 × 142.5 points, from the box's left and with its height.
  const std::string x = PdfFloat(static_cast<double>(view->AbsLeft()) * 0.75 + 10 * 0.05);
  // PDF's y axis grows upward, so the image's bottom edge (AbsTop + 190) is measured down from the
  // page height in points, after taking 10 * 0.05 off that height.
  const std::string y = PdfFloat(static_cast<double>(f.Pages[0]->Height()) * 0.75 - 10 * 0.05 -
                                 static_cast<double>(view->AbsTop() + 190) * 0.75);
  // The cm matrix scales the unit image to 123 × 142.50 points, not to the box's 246 × 142.50, and
  // moves it to (x, y). q and Q keep that transform to this one Do.
  EXPECT_TRUE(Has(content, "q\r\n123.00 0 0 142.50 " + x + " " + y + " cm\r\n/Im0 Do\r\nQ\r\n"))
      << content;
}
