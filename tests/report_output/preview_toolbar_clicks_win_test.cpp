// The preview window's tool bar clicked with the system's own mouse: one click of a button does
// its command once.
#include <gtest/gtest.h>

#include "report/frxOutputServices.h"
#include "report/frxRes.h"
#include "report_output/frxExportPDF.h"
#include "report_output/frxPreviewForm_win.h"
#include "report_output/preview_fixture_win.h"
#include "ui/extctrls.h"
#include "ui/real_input_win.h"
#include "ui/toolbar.h"

namespace {

// Closes each modal window that opens over the preview, counting them.
class TModalCounter : public TObject {
 public:
  explicit TModalCounter(TUiHarness& harness) : FHarness(harness) {
    FTimer.SetInterval(20);
    FTimer.SetOnTimer(TNotifyEvent(this, &TModalCounter::Look));
  }
  int Count = 0;

 private:
  void Look(TObject*) {
    TCustomForm* modal = FHarness.ModalForm();
    if (modal == nullptr || modal->ModalResult() != mrNone) return;
    ++Count;
    modal->SetModalResult(mrCancel);
  }

  TUiHarness& FHarness;
  TTimer FTimer{nullptr};
};

TEST(PreviewToolBarClicks, OneClickOfTheMouseDoesTheButtonsCommandOnce) {
  TPreviewFixture f;
  for (int i = 1; i <= 5; ++i) f.AddPage(u"page " + IntToStr(i));
  TfrxPDFExport pdf(nullptr);  // registered as it is made: the PDF button shows
  std::unique_ptr<TfrxPreviewWindow> window = f.ShowPreviewWindow(800, 600);
  auto& form = dynamic_cast<TfrxPreviewForm&>(*window);
  auto* preview = dynamic_cast<TfrxPreview*>(form.Preview());
  ASSERT_NE(preview, nullptr);
  TModalCounter modals(f.Harness);
  const String noPrinters = ReportResources().Get(u"clNoPrinters");
  auto noPrinterBoxes = [&] {
    int count = 0;
    for (const TShownDialog& shown : f.Harness.Dialogs())
      if (shown.Text == noPrinters) ++count;
    return count;
  };

  // Next from the first page, previous from the fourth: a second step would show another page.
  ClickWithMouse(form.NextB);
  EXPECT_EQ(preview->PageNo(), 2) << "next";
  preview->SetPageNo(4);
  f.Harness.ProcessMessages();
  ClickWithMouse(form.PriorB);
  EXPECT_EQ(preview->PageNo(), 3) << "previous";

  // Find, PDF and print each open one window (the print dialog, or the box that says no printer
  // is installed), which the counter cancels.
  for (TToolButton* button : {form.FindB, form.PdfB, form.PrintB}) {
    SCOPED_TRACE(StringToUtf8(button->Hint()));
    ASSERT_TRUE(button->Visible());
    modals.Count = 0;
    f.Harness.ClearDialogs();
    ClickWithMouse(button);
    EXPECT_EQ(modals.Count + noPrinterBoxes(), 1);
  }
  f.Harness.Check();
}

}  // namespace
