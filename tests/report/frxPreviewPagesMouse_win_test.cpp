// The preview's mouse over prepared pages, with a preview that records what it is asked: the
// report's mouse events in order, hyperlinks followed on clicks, drill-down groups toggled.
#include <gtest/gtest.h>

#include "print_fixture.h"
#include "report/frxPreviewControl_win.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "base/files.h"

namespace {

using TCalls = std::vector<String>;

// Stands in for the preview and records each navigation, refresh, tab or repaint request into the
// shared Calls list, in the same list as the mouse events.
class TFakePreview : public TfrxCustomPreview {
 public:
  explicit TFakePreview(TCalls& calls) : TfrxCustomPreview(nullptr), FCalls(calls) {}
  void SetPosition(int pageN, int top) override {
    FCalls.push_back(u"SetPosition " + IntToStr(pageN) + u" " + IntToStr(top));
  }
  void SetPageNo(int value) override { FCalls.push_back(u"SetPageNo " + IntToStr(value)); }
  // Tabs lets a test pretend the preview shows tabs, which moves hints lower.
  bool HasVisibleTabs() override { return Tabs; }
  void RefreshReport() override { FCalls.push_back(u"RefreshReport"); }
  // Only the tab named in OpenTab counts as already open, which makes a repeated click switch to
  // that tab instead of adding one.
  bool HasTab(const String& tabName) override { return tabName == OpenTab; }
  void SwitchToTab(const String& tabName) override { FCalls.push_back(u"SwitchToTab " + tabName); }
  void AddPreviewTab(TfrxReport* report, const String& tabName, const String& tabCaption,
                     bool freeObjects, TfrxReportPage* detailPage) override {
    // The label joins the tab name, the caption, " free" when the tab is to free its objects, and
    // the detail page's name when one is passed.
    FCalls.push_back(u"AddPreviewTab " + tabName + u" " + tabCaption + (freeObjects ? u" free" : u"") +
                     (detailPage != nullptr ? u" page " + detailPage->Name() : String()));
    // Keeps the report that the tab will show, so a test can inspect its owner and its prepared
    // pages.
    TabReport = report;
  }
  void RepaintWorkspace() override { FCalls.push_back(u"RepaintWorkspace"); }

  bool Tabs = false;
  String OpenTab;
  TfrxReport* TabReport = nullptr;

 private:
  TCalls& FCalls;
};

// Notes the report's mouse events by the view's text.
struct TMouseEvents : TObject {
  // The report's enter and leave events reach these handlers. Both write into the same list the
  // preview uses, so their relative order is checked.
  explicit TMouseEvents(TCalls& calls) : Calls(calls) {}
  void Enter(TfrxView* view) { Calls.push_back(u"enter " + Text(view)); }
  void Leave(TfrxView* view) { Calls.push_back(u"leave " + Text(view)); }
  // Assumes every view the mouse reaches is a memo, which holds for the views this fixture builds.
  static String Text(TfrxView* view) { return Trim(static_cast<TfrxMemoView*>(view)->Text()); }
  TCalls& Calls;
};

// Two memos side by side on the master band ("left" at page x 0, "right" at 300) and a
// drill-down group header below them; the page is shown at scale 1 from (0, 0), its margins
// 10 mm (38 pixels).
struct TMouseFixture : TPrintFixture {
  TMouseFixture() {
    Memo->SetText(u"left");
    // The right memo spans page x 300 to 400, so kRightX 350 falls inside it and not inside the
    // left memo.
    Right = new TfrxMemoView(Band);
    Right->CreateUniqueName();
    Right->SetBounds(300, 0, 100, 20);
    Right->SetText(u"right");
    Group = new TfrxGroupHeader(Page);
    Group->CreateUniqueName();
    Group->SetBounds(0, 200, 700, 20);
    // DrillDown makes the header clickable, and DrillName "g1" is the key that a click adds to or
    // removes from the report's drill state.
    Group->DrillDown = true;
    Group->DrillName = u"g1";
    auto groupMemo = new TfrxMemoView(Group);
    groupMemo->CreateUniqueName();
    groupMemo->SetBounds(0, 0, 100, 20);
    groupMemo->SetText(u"group");
    // The report must know the fake preview so that hyperlinks and drill-downs reach it.
    Report.SetPreview(&Preview);
    Report.OnMouseEnter = TfrxMouseOverObjectEvent(&Events, &TMouseEvents::Enter);
    Report.OnMouseLeave = TfrxMouseOverObjectEvent(&Events, &TMouseEvents::Leave);
  }
  // Builds two pages; the anchor "Totals" stands on the second at 123.
  void BuildPages() {
    // The source page is registered before any page is added from it, and Finish closes the pass.
    Pages.Initialize();
    Pages.BeginPass();
    Pages.AddSourcePage(Page);
    for (int p = 0; p < 2; ++p) {
      Pages.AddPage(Page);
      Pages.AddObject(Band);
      Pages.AddObject(Group);
    }
    // The anchor takes the engine's current Y, so "Totals" is recorded at 123 on the last page
    // added, the second one.
    Engine.CurY = 123;
    Pages.AddAnchor(u"Totals");
    Pages.Finish();
  }
  TCursor Over(int x, int y, TfrxMouseIntEvents event) {
    TCursor cursor = crDefault;
    // Always asks about page 0 at scale 1 with zero offsets, with the left button and no shift
    // keys. The cursor starts as the default and ObjectOver may change it.
    Pages.ObjectOver(0, x, y, mbLeft, TSet<TShiftStateFlag>{}, 1, 0, 0, cursor, event);
    return cursor;
  }

  // The 38 is the margin from the fixture comment and the 5 moves the point inside the row.
  // kGroupRow is the group's top of 200, plus that margin, plus 5.
  static constexpr int kLeftX = 100, kRightX = 350, kRow = 40 + 38 + 5, kGroupRow = 200 + 38 + 5;
  TfrxMemoView* Right;
  TfrxGroupHeader* Group;
  TCalls Calls;
  // Calls is declared before Preview and Events, which keep references to it, so it exists when
  // they are constructed.
  TFakePreview Preview{Calls};
  TMouseEvents Events{Calls};
};

TEST(ObjectOver, ClickedHyperlinksLeadToAnchorsPagesAndAddresses) {
  const struct {
    const char16_t* URL;
    TCalls PreviewCalls;
  } cases[] = {
      {u"#Totals", {u"SetPosition 2 123"}},
      {u"#Nowhere", {}},
      {u"@12", {u"SetPageNo 12"}},
  };
  for (const auto& c : cases) {
    TMouseFixture f;
    f.Memo->SetURL(c.URL);
    f.BuildPages();
    // A mouse move over a hyperlink shows the hand cursor. The calls are then cleared so that only
    // the click's effects are compared.
    EXPECT_EQ(f.Over(f.kLeftX, f.kRow, meMouseMove), crHandPoint);
    f.Calls.clear();
    f.Over(f.kLeftX, f.kRow, meClick);
    EXPECT_EQ(f.Calls, c.PreviewCalls) << StringToUtf8(c.URL);
  }
  // The harness records dialogs and shell calls instead of performing them, so the address is
  // checked without opening anything.
  TUiHarness harness;
  TMouseFixture f;
  f.Memo->SetURL(u"https://example.org/cards");
  f.BuildPages();
  f.Over(f.kLeftX, f.kRow, meClick);
  ASSERT_EQ(harness.Dialogs().size(), 1u);
  EXPECT_EQ(harness.Dialogs()[0].Kind, TShownDialog::dkShellExecute);
  EXPECT_EQ(harness.Dialogs()[0].Text, u"https://example.org/cards");
}

TEST(ObjectOver, MovingBetweenViewsLeavesTheFirstBeforeEnteringTheSecond) {
  TMouseFixture f;
  f.BuildPages();
  f.Over(f.kLeftX, f.kRow, meMouseMove);
  // A move that stays inside the same view raises no further events, and the move to (600, 600)
  // lands on no view, so the right memo is left.
  f.Over(f.kLeftX + 5, f.kRow, meMouseMove);
  f.Over(f.kRightX, f.kRow, meMouseMove);
  f.Over(600, 600, meMouseMove);
  EXPECT_EQ(f.Calls, (TCalls{u"enter left", u"leave left", u"enter right", u"leave right"}));
}

TEST(ObjectOver, AClickOnADrillDownGroupTogglesItAndPreparesTheReportAgain) {
  TMouseFixture f;
  f.BuildPages();
  // A drill-down header also shows the hand cursor, and no group is expanded yet.
  EXPECT_EQ(f.Over(f.kLeftX, f.kGroupRow, meMouseMove), crHandPoint);
  EXPECT_EQ(f.Report.DrillState().Count(), 0);
  f.Calls.clear();
  f.Over(f.kLeftX, f.kGroupRow, meClick);
  // The click adds "g1" to the drill state and asks the preview to refresh the report. A second
  // click removes it again.
  EXPECT_EQ(f.Report.DrillState().Text(), u"g1\r\n");
  EXPECT_EQ(f.Calls, TCalls{u"RefreshReport"});
  f.Over(f.kLeftX, f.kGroupRow, meClick);
  EXPECT_EQ(f.Report.DrillState().Count(), 0);
}

// A detail report: a page with a title whose memo shows the report variable "Holder".
String WriteDetailReport() {
  // Builds and saves a one-page report whose memo shows the variable Holder. The caller deletes
  // the returned temporary file.
  TfrxReport detail(nullptr);
  auto page = new TfrxReportPage(&detail);
  page->SetName(u"Page1");
  auto title = new TfrxReportTitle(page);
  title->SetName(u"ReportTitle1");
  title->SetBounds(0, 0, 700, 30);
  auto memo = new TfrxMemoView(title);
  memo->SetName(u"Memo1");
  memo->SetBounds(0, 0, 300, 20);
  memo->SetText(u"[Holder]");
  // Holder is given a default value here, and the hyperlink later replaces it with its own value.
  detail.Variables().Set(u"Holder", u"''");
  const String fileName = CreateTempFileName();
  detail.SaveToFile(fileName);
  return fileName;
}

TEST(ObjectOver, DetailReportsAndPagesOpenInTabsOfTheirOwn) {
  {
    TMouseFixture f;
    const String fileName = WriteDetailReport();
    TfrxHyperlink* link = f.Memo->Hyperlink();
    // A detail-report link loads that file into a new report and sets ReportVariable to the link's
    // value. It opens the report in a tab named after the value, with TabCaption as the caption.
    link->SetKind(hkDetailReport);
    link->SetDetailReport(fileName);
    link->SetValue(u"'DUPONT'");
    link->SetReportVariable(u"Holder");
    link->SetTabCaption(u"Holder");
    f.BuildPages();
    f.Over(f.kLeftX, f.kRow, meClick);
    // The file is deleted as soon as the click has loaded it, before any checks can fail.
    DeleteFile(fileName);
    EXPECT_EQ(f.Calls.back(), u"AddPreviewTab 'DUPONT' Holder free");
    ASSERT_NE(f.Preview.TabReport, nullptr);
    EXPECT_NE(f.Preview.TabReport, &f.Report);
    // The new report is owned by the preview, not by the main report, and its single prepared page
    // shows the value the link passed in.
    EXPECT_EQ(f.Preview.TabReport->Owner(), &f.Preview);
    TfrxCustomPreviewPages* pages = f.Preview.TabReport->PreviewPages();
    ASSERT_EQ(pages->Count(), 1);
    String texts;
    for (TfrxComponent* obj : pages->GetPage(0)->AllObjects())
      if (auto memo = dynamic_cast<TfrxMemoView*>(obj)) texts += obj->Name() + u"=" + Trim(memo->Text());
    EXPECT_EQ(texts, u"Memo1=DUPONT");

    // An open tab of that name is shown again.
    f.Calls.clear();
    f.Preview.OpenTab = u"'DUPONT'";
    // With a tab of the value's name already open, the click switches to it instead of loading the
    // report again.
    f.Over(f.kLeftX, f.kRow, meClick);
    EXPECT_EQ(f.Calls.back(), u"SwitchToTab 'DUPONT'");
  }
  TMouseFixture f;
  auto detailPage = new TfrxReportPage(&f.Report);
  detailPage->SetName(u"Cards");
  auto title = new TfrxReportTitle(detailPage);
  title->CreateUniqueName();
  title->SetBounds(0, 0, 700, 30);
  TfrxHyperlink* link = f.Memo->Hyperlink();
  // A detail-page link prepares the named page of the same report into a new set of preview pages.
  // The tab name is the link's value, the caption is empty and the page is named.
  link->SetKind(hkDetailPage);
  link->SetDetailPage(u"Cards");
  link->SetValue(u"cards");
  f.BuildPages();
  // The report's run checks every page: the group without a data band would stop it.
  delete f.Group;
  // Kept so the test can check that the report's preview pages were replaced by the tab's set.
  TfrxCustomPreviewPages* own = f.Report.PreviewPages();
  f.Over(f.kLeftX, f.kRow, meClick);
  EXPECT_EQ(f.Calls.back(), u"AddPreviewTab cards  free page Cards");
  EXPECT_EQ(f.Preview.TabReport, &f.Report);
  EXPECT_EQ(f.Report.Preview(), &f.Preview);
  TfrxCustomPreviewPages* tabPages = f.Report.PreviewPages();
  ASSERT_NE(tabPages, own);
  EXPECT_EQ(tabPages->Count(), 1);
  // The tab frees its pages; here the test does.
  f.Report.SetPreviewPages(nullptr);
  delete tabPages;
}

// A host click handler that edits the clicked memo.
struct TEditingClick : TObject {
  // Marks the click as having modified the object, which is what makes the page get stored back.
  void Click(TfrxView* view, TMouseButton, const TSet<TShiftStateFlag>&, bool& modified) {
    static_cast<TfrxMemoView*>(view)->SetText(u"checked");
    modified = true;
  }
};

TEST(ObjectOver, AClickThatChangesThePageIsKept) {
  TMouseFixture f;
  f.BuildPages();
  TEditingClick handler;
  f.Report.OnClickObject = TfrxClickObjectEvent(&handler, &TEditingClick::Click);
  f.Over(f.kLeftX, f.kRow, meClick);
  // After a modifying click, the remembered object under the mouse is cleared.
  EXPECT_EQ(f.Pages.FLastObjectOver, nullptr);
  // Read again from the store, not from the page object that was clicked.
  f.Pages.ClearPageCache();
  // Finding the memo by its design-time name shows that prepared objects keep that name.
  auto memo = dynamic_cast<TfrxMemoView*>(f.Pages.GetPage(0)->FindObject(f.Memo->Name()));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(Trim(memo->Text()), u"checked");
}

TEST(ObjectOver, NothingHappensWhileTheEngineRunsOrOffThePages) {
  TMouseFixture f;
  f.Memo->SetURL(u"@3");
  f.BuildPages();
  // While the engine runs, a click on a hyperlink changes nothing and the cursor stays the
  // default.
  f.Engine.Running = true;
  EXPECT_EQ(f.Over(f.kLeftX, f.kRow, meClick), crDefault);
  f.Engine.Running = false;
  TCursor cursor = crDefault;
  // Page 5 does not exist among the two built pages, so the call has no effect.
  f.Pages.ObjectOver(5, f.kLeftX, f.kRow, mbLeft, {}, 1, 0, 0, cursor, meClick);
  EXPECT_TRUE(f.Calls.empty());
  EXPECT_EQ(cursor, crDefault);
}

// Where the application shows a hint, recorded when it is about to show it.
struct THintPlace : TObject {
  // Records the hint's text and vertical position, and sets canShow to false so that no real hint
  // window appears.
  void ShowHint(String& text, bool& canShow, THintInfo& info) {
    Text = text;
    Y = info.HintPos.Y;
    canShow = false;
  }
  String Text;
  int Y = -1;
};

TEST(ObjectOver, HintsGoLowerWhileThePreviewShowsTabs) {
  int places[2];
  for (bool tabs : {false, true}) {
    TMouseFixture f;
    f.Memo->SetHint(u"Card holder|The holder of the gold card");
    f.Memo->SetShowHint(true);
    f.BuildPages();
    // Report hints make the preview show the hovered view's hint in place of its own.
    f.Preview.SetUseReportHints(true);
    f.Preview.Tabs = tabs;
    TForm form(nullptr);
    form.SetBounds(50, 50, 500, 400);
    f.Preview.SetParent(&form);
    f.Preview.SetBounds(0, 0, 400, 300);
    // The application takes the preview as the control whose hint shows.
    f.Preview.SetHint(u"preview");
    f.Preview.SetShowHint(true);
    // The move passes through the application's hint handling so that the preview becomes the
    // control whose hint is shown.
    TMessage move{WM_MOUSEMOVE, 0, MAKELPARAM(f.kLeftX, f.kRow), 0};
    Application->HintMouseMessage(&f.Preview, move);
    THintPlace place;
    Application->OnShowHint = TShowHintEvent(&place, &THintPlace::ShowHint);
    f.Over(f.kLeftX, f.kRow, meMouseMove);
    // The handler, the pending hint and the parent form are released before checking, so nothing
    // outlives this iteration.
    Application->OnShowHint = nullptr;
    Application->CancelHint();
    f.Preview.SetParent(nullptr);
    // Only the part before "|" is shown as the hint.
    EXPECT_EQ(place.Text, u"Card holder");
    EXPECT_EQ(f.Preview.Hint(), u"Card holder");
    places[tabs] = place.Y;
  }
  // With tabs showing, the hint is placed 22 pixels lower than without.
  EXPECT_EQ(places[1] - places[0], 22);
}

}  // namespace
