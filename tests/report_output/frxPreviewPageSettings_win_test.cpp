/*
 * Tests the page settings dialog on an A4 page with 10 mm margins, and the preview's page setup
 * that uses the same dialog. Each PageSettings test builds the form over a report page with no
 * printers installed, calls Show to fill the dialog from the page and the stored designer unit,
 * then Close to write back. TStoredUnits sets that unit and removes it again when it goes out of
 * scope. PreviewPageSetup drives the dialog modally through the harness and reads back the
 * preview's pages and the report's pages.
 */
#include "report_output/frxPreviewPageSettings_win.h"

#include <gtest/gtest.h>

#include "base/registry_win.h"
#include "report/frxClass.h"
#include "report/frxPages.h"
#include "report_output/preview_fixture_win.h"
#include "report_output/print_queue_win_support.h"
#include "report_output/printer_test_support.h"
#include "ui/harness.h"

namespace {

// The designer's unit as the report's settings store keeps it; none by default.
class TStoredUnits {
 public:
  // The key is deleted first so a unit left by an earlier case cannot leak in; a negative unit
  // writes nothing, leaving no stored unit.
  explicit TStoredUnits(int units = -1) {
    TRegistryIniFile store(u"\\Software\\Kestrel Reports");
    store.DeleteKey(u"Form5.TfrxDesignerForm", u"Units");
    if (units >= 0) store.WriteInteger(u"Form5.TfrxDesignerForm", u"Units", units);
  }
  // Removing the key again means later tests start with no stored unit.
  ~TStoredUnits() {
    TRegistryIniFile(u"\\Software\\Kestrel Reports").DeleteKey(u"Form5.TfrxDesignerForm", u"Units");
  }
};

// An A4 page with 10 mm margins in the dialog, on the printers of `system`.
class PageSettings : public ::testing::Test {
 protected:
  TUiHarness Harness;
  // A printer system with no printers, installed by the override below before the report and form
  // are built; members are destroyed in reverse order, so the form goes before the override.
  TTestPrinterSystem None{{}, u""};
  std::unique_ptr<TfrxPrinterSystemOverride> Printers =
      std::make_unique<TfrxPrinterSystemOverride>(None);
  TfrxReport Report{nullptr};
  // Created with the report as its owner argument and never deleted here.
  TfrxReportPage* Page = new TfrxReportPage(&Report);
  TfrxPageSettingsForm Form{nullptr};

  void SetUp() override {
    // The margins are set before SetPage so the dialog reads 10 mm.
    Page->LeftMargin = Page->RightMargin = Page->TopMargin = Page->BottomMargin = 10;
    Form.SetPage(Page);
    Form.SetReport(&Report);
  }

  void Show() { Form.FormShow(nullptr); }
  // The result is set before FormHide because the tests show that cancel writes nothing back and
  // OK writes the page.
  void Close(TModalResult result) {
    Form.SetModalResult(result);
    Form.FormHide(nullptr);
  }
  std::pair<String, String> Size() { return {Form.WidthE->Text(), Form.HeightE->Text()}; }
};

using TSize = std::pair<String, String>;

TEST_F(PageSettings, ShowsThePageInTheStoredUnit) {
  const struct {
    int Units;
    TSize Size;
    String Margin, Unit;
  } cases[] = {{-1, {u"21", u"29.70"}, u"1", u"cm"},
               {0, {u"21", u"29.70"}, u"1", u"cm"},
               {1, {u"8.27", u"11.69"}, u"0.39", u"in"},
               {2, {u"21", u"29.70"}, u"1", u"cm"},
               {7, {u"0", u"0"}, u"0", u""}};
  // Each case builds its own TStoredUnits, so the unit is reset before every Show.
  for (const auto& c : cases) {
    TStoredUnits units(c.Units);
    Show();
    // A4 is 210 x 297 mm: 21 x 29.70 in centimetres, 8.27 x 11.69 in inches; a 10 mm margin is 1
    // cm or 0.39 in. Unit 7 fills zeros and an empty unit label.
    EXPECT_EQ(Size(), c.Size) << c.Units;
    EXPECT_EQ(Form.MarginLeftE->Text(), c.Margin) << c.Units;
    EXPECT_EQ(Form.UnitL1->Caption(), c.Unit) << c.Units;
    EXPECT_EQ(Form.UnitL6->Caption(), c.Unit) << c.Units;
  }
  // These checks run after the last case's Show.
  EXPECT_EQ(Form.Caption(), u"Page Settings");
  EXPECT_EQ(Form.SizeCB->Text(), u"A4 210 x 297 mm");
  EXPECT_TRUE(Form.PortraitRB->Checked());
  // The orientation and the scope are two separate choices.
  Form.LandscapeRB->SetChecked(true);
  // Checking landscape leaves the scope radio group untouched.
  EXPECT_TRUE(Form.ApplyToCurRB->Checked());
  EXPECT_FALSE(Form.NeedRebuild());
}

TEST_F(PageSettings, TurningThePageExchangesItsSides) {
  TStoredUnits units;
  Show();
  Form.LandscapeRB->SetChecked(true);
  // The click handler is called directly to exchange the sides.
  Form.PortraitRBClick(nullptr);
  EXPECT_EQ(Size(), TSize(u"29.70", u"21"));
  EXPECT_FALSE(Form.PortraitImg->Visible());

  // A 100 x 50 mm paper matches no listed size.
  Page->SetPaperWidth(100);
  Page->SetPaperHeight(50);
  Show();
  EXPECT_EQ(Form.SizeCB->ItemIndex(), 0);  // "Custom"
  Form.LandscapeRB->SetChecked(true);
  Form.PortraitRBClick(nullptr);
  // 10 x 5 cm exchanged gives 5 x 10 cm.
  EXPECT_EQ(Size(), TSize(u"5", u"10"));
  // Choosing "Custom" again keeps the sides where they are.
  Form.SizeCBClick(nullptr);
  EXPECT_EQ(Size(), TSize(u"5", u"10"));
}

TEST_F(PageSettings, ChoosingCustomForAStandardPaperKeepsItsSides) {
  TStoredUnits units;
  Show();
  Form.SizeCB->SetItemIndex(0);
  Form.SizeCBClick(nullptr);
  EXPECT_EQ(Size(), TSize(u"21", u"29.70"));
}

TEST_F(PageSettings, EditingASizeMakesThePaperCustom) {
  TStoredUnits units;
  Show();
  Form.WidthE->SetText(u"20");
  EXPECT_EQ(Form.SizeCB->Text(), u"Custom");
  // The edited text survives the combo box switching to Custom.
  EXPECT_EQ(Form.WidthE->Text(), u"20");
  Close(mrOk);
  EXPECT_EQ(Page->PaperSize(), 256);
  // 20 cm is stored as 200 mm; the height keeps 297.
  EXPECT_EQ(Page->PaperWidth(), 200);
  EXPECT_EQ(Page->PaperHeight(), 297);
}

TEST_F(PageSettings, OkKeepsAnA4PageOnPaperNineAndCancelChangesNothing) {
  TStoredUnits units;
  Show();
  // The comma is taken as the decimal sign: 2.5 cm is stored as 25 mm.
  Form.MarginTopE->SetText(u"2,5");
  Close(mrCancel);
  EXPECT_EQ(Page->TopMargin, 10);
  Show();
  Form.MarginTopE->SetText(u"2,5");
  Close(mrOk);
  EXPECT_EQ(Page->PaperSize(), 9);
  EXPECT_EQ(Page->PaperWidth(), 210);
  EXPECT_EQ(Page->PaperHeight(), 297);
  EXPECT_EQ(Page->TopMargin, 25);
  EXPECT_EQ(Page->LeftMargin, 10);
  // A chosen paper takes its size in the orientation chosen.
  Show();
  // The paper is picked by its list text, not by index.
  Form.SizeCB->SetItemIndex(Form.SizeCB->Items()->IndexOf(u"A5 148 x 210 mm"));
  Form.SizeCBClick(nullptr);
  Form.LandscapeRB->SetChecked(true);
  Form.PortraitRBClick(nullptr);
  Close(mrOk);
  EXPECT_EQ(Page->PaperSize(), 11);
  EXPECT_EQ(Page->Orientation(), poLandscape);
  // A5 is 148 x 210 mm, so landscape stores 210 wide and 148 high.
  EXPECT_EQ(Page->PaperWidth(), 210);
  EXPECT_EQ(Page->PaperHeight(), 148);
}

TEST_F(PageSettings, ANumberThatIsNotOneIsAConversionError) {
  TStoredUnits units;
  Show();
  Form.MarginLeftE->SetText(u"abc");
  // The conversion happens when OK writes back, so Close throws.
  EXPECT_THROW(Close(mrOk), EConvertError);
}

// The same on the test queue, whose paper list names A4 "A4".
TEST(PrintQueue, PageSettingsKeepAnA4PageOnPaperNine) {
  SKIP_WITHOUT_PRINT_QUEUE();
  TUiHarness harness;
  TfrxPrinterSystemOverride spooler(SystemPrinters());
  TStoredUnits units;
  TfrxReport report(nullptr);
  auto* page = new TfrxReportPage(&report);
  TfrxPageSettingsForm form(nullptr);
  form.SetPage(page);
  form.SetReport(&report);
  form.FormShow(nullptr);
  // The combo box shows the queue's own paper name.
  EXPECT_EQ(form.SizeCB->Text(), u"A4");
  EXPECT_EQ(form.WidthE->Text(), u"21");
  form.SetModalResult(mrOk);
  form.FormHide(nullptr);
  EXPECT_EQ(page->PaperSize(), 9);
  EXPECT_EQ(page->PaperWidth(), 210);
}

// The preview's page setup, answered through the harness.
class PreviewPageSetup : public ::testing::Test, protected TPreviewFixture {
 protected:
  void SetUp() override {
    AddPages({{u"1", u"a"}, {u"2", u"b"}});
    Show();
    Preview->SetPageNo(2);
  }
  // The answer is registered before PageSetupDlg opens the dialog modally; ok chooses OK or
  // Cancel.
  void Answer(std::function<void(TfrxPageSettingsForm&)> choose, bool ok = true) {
    Harness.WhenModal<TfrxPageSettingsForm>([choose, ok](TfrxPageSettingsForm& form) {
      choose(form);
      (ok ? form.OKB : form.CancelB)->Click();
    });
    Preview->PageSetupDlg();
    Harness.Check();
  }

  // Derived members are built after TPreviewFixture and before SetUp runs, so the override and
  // stored unit are in place before Show.
  TTestPrinterSystem None{{}, u""};
  TfrxPrinterSystemOverride Printers{None};
  TStoredUnits Units;
};

TEST_F(PreviewPageSetup, OkWritesTheCurrentPageBackAndCancelChangesNothing) {
  auto turn = [](TfrxPageSettingsForm& form) {
    form.LandscapeRB->SetChecked(true);
    form.PortraitRBClick(nullptr);
  };
  Answer(turn, false);
  // Page 2 is index 1; after Cancel it keeps its portrait orientation.
  EXPECT_EQ(Pages.GetPage(1)->Orientation(), poPortrait);
  Answer(turn);
  EXPECT_EQ(Pages.GetPage(1)->Orientation(), poLandscape);
  EXPECT_EQ(Pages.GetPage(1)->PaperWidth(), 297);
  // Only the current page changes; the first page and the source page stay portrait.
  EXPECT_EQ(Pages.GetPage(0)->Orientation(), poPortrait);
  EXPECT_EQ(Page->Orientation(), poPortrait);
  EXPECT_FALSE(Preview->Locked());
}

TEST_F(PreviewPageSetup, ApplyToAllPagesSetsEveryReportPageAndPreparesAgain) {
  Answer([](TfrxPageSettingsForm& form) {
    form.LandscapeRB->SetChecked(true);
    form.PortraitRBClick(nullptr);
    form.MarginLeftE->SetText(u"2");
    form.ApplyToAllRB->SetChecked(true);
  });
  // Every report page, as read back around the preparation.
  int reportPages = 0;
  for (int i = 0; i < Report.PagesCount(); ++i) {
    auto* page = dynamic_cast<TfrxReportPage*>(Report.Pages(i));
    // Pages that are not report pages are skipped.
    if (page == nullptr) continue;
    ++reportPages;
    EXPECT_EQ(page->Orientation(), poLandscape);
    EXPECT_EQ(page->PaperSize(), 9);
    EXPECT_EQ(page->PaperWidth(), 297);
    // 2 cm is stored as 20 mm.
    EXPECT_EQ(page->LeftMargin, 20);
  }
  // Guards against the loop passing with no report page.
  EXPECT_GT(reportPages, 0);
  ASSERT_GT(Pages.Count(), 0);
  // The preview pages are prepared again, so they show the new settings too.
  EXPECT_EQ(Pages.GetPage(0)->Orientation(), poLandscape);
  EXPECT_EQ(Pages.GetPage(0)->LeftMargin, 20);
}

}  // namespace
