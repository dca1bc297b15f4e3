// A hyperlink to an anchor that the report's script adds: clicked with the system's mouse in the
// preview window it shows the anchor's page, and the exported PDF links to that page. A link to
// an anchor that a damaged prepared report puts on no page leads nowhere.
#include <gtest/gtest.h>

#include <string>

#include "base/streams.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxMemoView.h"
#include "report/frxOutputServices.h"
#include "report/frxPages.h"
#include "report/frxPreviewPages.h"
#include "report_output/frxExportPDF.h"
#include "report_output/frxOutputStartup.h"
#include "report_output/frxPreviewForm_win.h"
#include "report_output/frxPreviewWorkspace_win.h"
#include "report_output/frxPreview_win.h"
#include "report_output/pdf_export_support.h"
#include "script/fs_startup.h"
#include "ui/bitmap.h"
#include "ui/harness.h"
#include "ui/real_input_win.h"

namespace {

// Four pages, each a title band with a memo; the script anchors "x" where page 2's title prints,
// and page 4's memo, filled green, links to it.
struct TAnchorReport {
  TAnchorReport() {
    StartScriptEngine();
    StartReportOutput();
    for (int i = 1; i <= 4; ++i) {
      auto* page = new TfrxReportPage(&Report);
      page->SetName(u"Page" + IntToStr(i));
      page->SetSizeAndDimensions(9, 210, 297);
      page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
      auto* title = new TfrxReportTitle(page);
      title->SetName(u"Title" + IntToStr(i));
      title->SetBounds(0, 0, 718, 100);
      auto* memo = new TfrxMemoView(title);
      memo->SetName(u"Memo" + IntToStr(i));
      memo->SetBounds(100, 40, 200, 40);
      memo->SetText(u"Page " + IntToStr(i));
      if (i == 2) title->SetOnBeforePrint(u"MarkTarget");
      if (i == 4) {
        memo->SetColor(clLime);
        memo->Hyperlink()->SetKind(hkAnchor);
        memo->Hyperlink()->SetValue(u"x");
      }
    }
    Report.ScriptText().SetText(
        u"procedure MarkTarget(Sender: TfrxComponent);\r\nbegin\r\n  Engine.AddAnchor('x');\r\n"
        u"end;\r\n\r\nbegin\r\nend.");
  }

  TUiHarness Harness;
  TfrxReport Report{nullptr};
};

// A point of the workspace's client area where the screen shows `color`.
bool FindShown(TWinControl* control, TColor color, TPoint& found) {
  const int width = control->ClientWidth(), height = control->ClientHeight();
  TBitmap shot;
  shot.SetSize(width, height);
  HDC screen = ::GetDC(control->Handle());
  ::BitBlt(shot.Canvas()->Handle(), 0, 0, width, height, screen, 0, 0, SRCCOPY);
  ::ReleaseDC(control->Handle(), screen);
  for (int y = 0; y < height; y += 2)
    for (int x = 0; x < width; x += 2)
      if (shot.Canvas()->Pixels(x, y) == color) {
        // A few pixels in, off the memo's edge.
        found = TPoint{x + 6, y + 6};
        return true;
      }
  return false;
}

// A report without pages of its own, for a prepared report read into its preview.
struct TLoadedReport {
  TLoadedReport() { StartReportOutput(); }
  TUiHarness Harness;
  TfrxReport Report{nullptr};
};

// The report's preview window, shown at 900 x 700 and given to the report as its preview.
std::unique_ptr<TfrxPreviewWindow> ShowPreviewWindow(TfrxReport& report) {
  std::unique_ptr<TfrxPreviewWindow> window = OutputServices().CreatePreviewWindow(&report);
  auto& form = dynamic_cast<TfrxPreviewForm&>(*window);
  report.SetPreview(form.PreviewControl());
  report.PreviewOptions().Maximized = false;
  form.Init();
  form.SetBounds(0, 0, 900, 700);
  form.TForm::Show();
  return window;
}

// Shows page `pageNo` and clicks the lime memo on it with the system's mouse.
void ClickTheLimeMemoOnPage(TfrxPreview* preview, int pageNo) {
  preview->SetPageNo(pageNo);
  HandleInput();
  TfrxPreviewWorkspace* workspace = preview->Workspace();
  workspace->Repaint();
  TPoint link;
  ASSERT_TRUE(FindShown(workspace, clLime, link)) << "the linked memo is on the screen";
  const TPoint onScreen = workspace->ClientToScreen(link);
  SendPointerTo(onScreen.X, onScreen.Y);
  HandleInput();
  SendLeftButton(true);
  SendLeftButton(false);
  HandleInput();
}

// A prepared report of three pages as a file holds it, each with a lime memo linked to the
// anchor "a", which stands on page `anchorPage`.
std::string LinksToAnchorOnPage(const std::string& anchorPage) {
  std::string pages;  // each a copy of source page 0
  for (int i = 0; i < 3; ++i) pages += "<page0><b1><m1/></b1></page0>";
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport><previewpages>" + pages +
         "</previewpages><anchors><item text=\"a\" page=\"" + anchorPage +
         "\" top=\"0\"/></anchors><sourcepages><TfrxReportPage><TfrxReportTitle Name=\"T\" "
         "Height=\"100\"><TfrxMemoView Name=\"M\" Left=\"100\" Top=\"40\" Width=\"200\" "
         "Height=\"40\" Fill.BackColor=\"65280\" Hyperlink.Kind=\"hkAnchor\" "
         "Hyperlink.Value=\"a\"/></TfrxReportTitle></TfrxReportPage></sourcepages>"
         "<dictionary><b1 name=\"Page0.T\"/><m1 name=\"Page0.M\"/></dictionary>"
         "</preparedreport>";
}

}  // namespace

TEST(AnchorLinks, AClickOnTheLinkShowsThePageTheScriptAnchored) {
  TAnchorReport f;
  std::unique_ptr<TfrxPreviewWindow> window = ShowPreviewWindow(f.Report);
  ASSERT_TRUE(f.Report.PrepareReport(true)) << StringToUtf8(f.Report.Errors().Text());
  TfrxPreview* preview = dynamic_cast<TfrxPreviewForm&>(*window).PreviewControl();
  ASSERT_EQ(preview->PageCount(), 4);
  ClickTheLimeMemoOnPage(preview, 4);
  EXPECT_EQ(preview->PageNo(), 2);
  f.Report.SetPreview(nullptr);
  f.Harness.Check();
}

TEST(AnchorLinks, AClickOnALinkToAnAnchorOnNoPageLeavesThePageAsItIs) {
  const struct {
    const char* AnchorPage;
    int PageNo;  // after the click on page 2
  } cases[] = {{"0", 1}, {"2147483647", 2}, {"2147483648", 2}, {"", 2}, {"x", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.AnchorPage);
    TLoadedReport f;
    std::unique_ptr<TfrxPreviewWindow> window = ShowPreviewWindow(f.Report);
    TfrxPreview* preview = dynamic_cast<TfrxPreviewForm&>(*window).PreviewControl();
    const std::string prepared = LinksToAnchorOnPage(c.AnchorPage);
    TBytesStream stream(Bytes(prepared.begin(), prepared.end()));
    preview->LoadFromStream(stream);
    ASSERT_EQ(preview->PageCount(), 3);
    ClickTheLimeMemoOnPage(preview, 2);
    EXPECT_EQ(preview->PageNo(), c.PageNo);
    f.Report.SetPreview(nullptr);
    f.Harness.Check();
  }
}

TEST(AnchorLinks, TheExportedLinkGoesToThePageTheScriptAnchored) {
  TAnchorReport f;
  ASSERT_TRUE(f.Report.PrepareReport(true)) << StringToUtf8(f.Report.Errors().Text());
  std::unique_ptr<TfrxPDFExport> filter(static_cast<TfrxPDFExport*>(
      TfrxCustomExportFilter::CreateNoRegister(TfrxPDFExport::StaticClass()).release()));
  filter->ShowDialog = false;
  filter->ShowProgress = false;
  filter->Compressed = false;
  const String file = PdfTestFile("anchor_link.pdf");
  filter->SetFileName(file);
  ASSERT_TRUE(f.Report.Export(filter.get()));

  const std::string pdf = TPdfFixture::ReadFile(file);
  const std::vector<std::string> pages = PageObjects(pdf);
  ASSERT_EQ(pages.size(), 4u);
  ASSERT_EQ(Count(pdf, "/Subtype /Link"), 1);
  EXPECT_EQ(DestAfter(pdf, "/Subtype /Link"), pages[1]);
}
