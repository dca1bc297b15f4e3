// A hyperlink to an anchor that the report's script adds: clicked with the system's mouse in the
// preview window it shows the anchor's page, and the exported PDF links to that page.
#include <gtest/gtest.h>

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

}  // namespace

TEST(AnchorLinks, AClickOnTheLinkShowsThePageTheScriptAnchored) {
  TAnchorReport f;
  std::unique_ptr<TfrxPreviewWindow> window = OutputServices().CreatePreviewWindow(&f.Report);
  auto& form = dynamic_cast<TfrxPreviewForm&>(*window);
  f.Report.SetPreview(form.PreviewControl());
  f.Report.PreviewOptions().Maximized = false;
  form.Init();
  form.SetBounds(0, 0, 900, 700);
  form.TForm::Show();
  ASSERT_TRUE(f.Report.PrepareReport(true)) << StringToUtf8(f.Report.Errors().Text());
  TfrxPreview* preview = form.PreviewControl();
  ASSERT_EQ(preview->PageCount(), 4);
  preview->SetPageNo(4);
  f.Harness.ProcessMessages();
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
  EXPECT_EQ(preview->PageNo(), 2);
  f.Report.SetPreview(nullptr);
  f.Harness.Check();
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
