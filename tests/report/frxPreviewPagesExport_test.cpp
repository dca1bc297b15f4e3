// Exporting prepared pages through a filter that records every call it gets.
#include <gtest/gtest.h>

#include "print_fixture.h"

namespace {

using TCalls = std::vector<String>;

// Stands in for an export filter by appending a label for each callback it receives to Calls. The
// tests compare that whole sequence, so both the order and the count of calls are checked. The
// public fields let a test refuse the dialog or the start, stop the report at an object or after a
// page, or throw at an object.
class TRecordingFilter : public TfrxCustomExportFilter {
 public:
  // The report pointer is kept so that ExportObject and FinishPage can set the report's Terminated
  // flag while the export is running, which is how a user's stop is imitated.
  explicit TRecordingFilter(TfrxReport* report) : TfrxCustomExportFilter(nullptr), FReport(report) {
    // With the dialog off, Export goes straight to Start. A test that turns it on sees ShowModal
    // first.
    ShowDialog = false;
  }
  int ShowModal() override {
    Calls.push_back(u"ShowModal");
    // The default of 1 lets the export go on. One test returns 2 and expects Export to report
    // failure with nothing else called.
    return ModalResult;
  }
  bool Start() override {
    Calls.push_back(u"Start");
    return StartAnswer;
  }
  void StartPage(TfrxReportPage*, int index) override { Calls.push_back(u"StartPage " + IntToStr(index)); }
  // The name is recorded before any stop or throw, so an object that fails still shows up in
  // Calls.
  void ExportObject(TfrxComponent* obj) override {
    Calls.push_back(obj->Name());
    // Memo texts are trimmed so that expectations do not depend on padding in the memo.
    if (auto memo = dynamic_cast<TfrxMemoView*>(obj)) Texts.push_back(Trim(memo->Text()));
    if (obj->Name() == StopAt) FReport->Terminated = true;
    // The exception is one that Export catches: the tests expect a false result, an error box and
    // a Finish that drops the document, not a crash.
    if (obj->Name() == FailAt) throw Exception(u"Disk full");
  }
  void FinishPage(TfrxReportPage*, int index) override {
    Calls.push_back(u"FinishPage " + IntToStr(index));
    if (index == StopAfterPage) FReport->Terminated = true;
  }
  // Export sets FAbandoned when the run was stopped or failed, and these labels make that visible
  // in the recorded sequence.
  void Finish() override { Calls.push_back(FAbandoned ? u"Finish, dropping the document" : u"Finish"); }

  TCalls Calls;
  TCalls Texts;  // of the memos, as exported
  int ModalResult = 1;
  bool StartAnswer = true;
  String StopAt, FailAt;
  int StopAfterPage = -1;  // a stop that comes once the page's last object is exported

 private:
  TfrxReport* FReport;
};

// Builds two prepared pages and reads the object names back from page 0, so that expectations use
// the names the stored pages actually hold.
struct TExportFixture : TPrintFixture {
  TExportFixture() {
    Build(2);
    // The names of the objects as the prepared pages read them back.
    TfrxReportPage* page = Pages.GetPage(0);
    // The header, master band and footer sit at indices 0, 1 and 2, and the memo is the band's
    // first child.
    HeaderName = page->Objects()[0]->Name();
    BandName = page->Objects()[1]->Name();
    MemoName = page->Objects()[1]->Objects()[0]->Name();
    FooterName = page->Objects()[2]->Name();
  }
  // Builds the calls expected for one page. For example, PageCalls(1, false, true) gives StartPage
  // 1, _pagebackground, the band, its memo, the footer and FinishPage 1.
  TCalls PageCalls(int index, bool header, bool footer) const {
    TCalls calls{u"StartPage " + IntToStr(index), u"_pagebackground"};
    if (header) calls.push_back(HeaderName);
    calls.insert(calls.end(), {BandName, MemoName});
    if (footer) calls.push_back(FooterName);
    calls.push_back(u"FinishPage " + IntToStr(index));
    return calls;
  }
  // Concatenates the expected pieces in order, so a test can write its sequence as start, pages
  // and finish.
  static TCalls Join(std::initializer_list<TCalls> parts) {
    TCalls all;
    for (const TCalls& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  // Filter is declared after the base part, so the base's Report already exists when its address
  // is taken here.
  TRecordingFilter Filter{&Report};
  String HeaderName, BandName, MemoName, FooterName;
};

TEST(Export, EachPageGivesItsBackgroundThenEveryBandFollowedByItsObjects) {
  TExportFixture f;
  // Without this check, empty names from a failed lookup could still make the sequences compare
  // equal.
  EXPECT_FALSE(f.MemoName.empty());
  ASSERT_TRUE(f.Pages.Export(&f.Filter));
  EXPECT_EQ(f.Filter.Calls, f.Join({{u"Start"}, f.PageCalls(0, true, true),
                                    f.PageCalls(1, true, true), {u"Finish"}}));
  // Export attaches the filter to the report it exports and sets the filter's creation time.
  EXPECT_EQ(f.Filter.Report(), &f.Report);
  EXPECT_GT(f.Filter.CreationTime, 0);
}

TEST(Export, SuppressedHeadersAndFootersComeOnTheFirstAndLastPageOnly) {
  TExportFixture f;
  // With suppression on, page 0 loses its footer and page 1 loses its header. This is PageCalls(0,
  // true, false) followed by PageCalls(1, false, true).
  f.Filter.FSuppressPageHeadersFooters = true;
  ASSERT_TRUE(f.Pages.Export(&f.Filter));
  EXPECT_EQ(f.Filter.Calls, f.Join({{u"Start"}, f.PageCalls(0, true, false),
                                    f.PageCalls(1, false, true), {u"Finish"}}));
}

TEST(Export, DataOnlyExportsTheObjectsOfDataBandsAndNoBackground) {
  TExportFixture f;
  // The only calls left are the data band's memo on each page: no background, no header or footer,
  // and not the band itself.
  f.Filter.DataOnly = true;
  ASSERT_TRUE(f.Pages.Export(&f.Filter));
  EXPECT_EQ(f.Filter.Calls, (TCalls{u"Start", u"StartPage 0", f.MemoName, u"FinishPage 0",
                                 u"StartPage 1", f.MemoName, u"FinishPage 1", u"Finish"}));
}

TEST(Export, MemosShowThePageCountAndTheFirstCopysName) {
  TPrintFixture f;
  // The memo goes on the footer before Build, so each prepared page carries it after the page's
  // own memo. That is why Texts alternate between "Page n" and "Original 2".
  auto total = new TfrxMemoView(f.Footer);
  total->CreateUniqueName();
  total->SetBounds(0, 0, 200, 20);
  total->SetText(u"[COPYNAME#] [TotalPages#]");
  f.Build(2);
  TRecordingFilter filter(&f.Report);
  // CopyName1 supplies the first copy's name. It is deleted right after the export so that the
  // global state does not leak into other tests.
  GlobalVariables().Set(u"CopyName1", u"Original");
  ASSERT_TRUE(f.Pages.Export(&filter));
  GlobalVariables().DeleteVariable(u"CopyName1");
  EXPECT_EQ(filter.Texts, (TCalls{u"Page 1", u"Original 2", u"Page 2", u"Original 2"}));
}

TEST(Export, ViewsNotMeantForExportAreSkipped) {
  TPrintFixture f;
  // A memo shown only in preview and print is left out of the export. That leaves 8 calls, which
  // is one fewer than PageCalls gives for a page.
  f.Memo->SetVisibility({vsPreview, vsPrint});
  f.Build(1);
  TRecordingFilter filter(&f.Report);
  ASSERT_TRUE(f.Pages.Export(&filter));
  EXPECT_EQ(filter.Calls.size(), 8u);  // Start, page start, background, three bands, page end, Finish
}

TEST(Export, PageListsAndTheCurrentPageChooseThePages) {
  const struct {
    bool CurPage;
    const char16_t* PageNumbers;
    TCalls Pages;
  } cases[] = {
      {true, u"2", {u"StartPage 0"}},  // no preview: the current page is page 1
      {false, u"2", {u"StartPage 1"}},
      {false, u"2-5", {u"StartPage 1"}},  // a range past the last page keeps the pages there are
      {false, u"", {u"StartPage 0", u"StartPage 1"}},
      {false, u"  ", {u"StartPage 0", u"StartPage 1"}},
  };
  // Each case gets a new fixture, because a filter's page settings and recorded calls must not
  // carry over from one case to the next.
  for (const auto& c : cases) {
    TExportFixture f;
    f.Filter.FCurPage = c.CurPage;
    f.Filter.FPageNumbers = c.PageNumbers;
    ASSERT_TRUE(f.Pages.Export(&f.Filter));
    TCalls started;
    for (const String& call : f.Filter.Calls)
      if (call.starts_with(u"StartPage")) started.push_back(call);
    // The range is streamed so that a failing case names itself.
    EXPECT_EQ(started, c.Pages) << StringToUtf8(c.PageNumbers);
    EXPECT_EQ(f.Filter.Calls.front(), u"Start");
    EXPECT_EQ(f.Filter.Calls.back(), u"Finish");
  }
}

TEST(Export, AnUnconfirmedDialogOrARefusedStartExportNothing) {
  {
    TExportFixture f;
    f.Filter.ShowDialog = true;
    f.Filter.ModalResult = 2;
    EXPECT_FALSE(f.Pages.Export(&f.Filter));
    EXPECT_EQ(f.Filter.Calls, TCalls{u"ShowModal"});
  }
  {
    TExportFixture f;
    f.Filter.StartAnswer = false;
    EXPECT_TRUE(f.Pages.Export(&f.Filter));
    EXPECT_EQ(f.Filter.Calls, TCalls{u"Start"});
  }
  TExportFixture f;
  EXPECT_FALSE(f.Pages.Export(nullptr));
}

TEST(Export, AStopOrAnErrorPartWayHasTheFilterDropTheDocument) {
  // This fixture only supplies object names for the expected lists. Each case runs its export on a
  // new fixture.
  TExportFixture names;
  // Stopping at the band happens inside the band's ExportObject, so its memo is never exported.
  // FinishPage 0 and the dropping Finish still follow, and Export returns true. An error at the
  // memo instead returns false and shows one error box.
  const TCalls firstPageToTheBand{u"Start", u"StartPage 0", u"_pagebackground", names.HeaderName,
                                  names.BandName};
  const struct {
    const char* Name;
    String StopAt, FailAt;
    int StopAfterPage;
    bool Result;
    TCalls Calls;
    TCalls Boxes;
  } cases[] = {
      {"a stop at an object", names.BandName, u"", -1, true,
       names.Join({firstPageToTheBand, {u"FinishPage 0", u"Finish, dropping the document"}}),
       {}},
      {"an error at an object", u"", names.MemoName, -1, false,
       names.Join({firstPageToTheBand,
                   {names.MemoName, u"FinishPage 0", u"Finish, dropping the document"}}),
       {u"The following error(s) have occured:\r\nDisk full"}},
      // After the last object of the last page, before the document is finished.
      {"a stop once the last page is done", u"", u"", 1, true,
       names.Join({{u"Start"}, names.PageCalls(0, true, true), names.PageCalls(1, true, true),
                   {u"Finish, dropping the document"}}),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TExportFixture f;
    f.Filter.StopAt = c.StopAt;
    f.Filter.FailAt = c.FailAt;
    f.Filter.StopAfterPage = c.StopAfterPage;
    EXPECT_EQ(f.Pages.Export(&f.Filter), c.Result);
    EXPECT_EQ(f.Filter.Calls, c.Calls);
    // A stop gives no box. Only the thrown exception produces one.
    EXPECT_EQ(f.ErrorBoxes, c.Boxes);
  }
}

// The progress window's Cancel reaches the report at the next page only: one during the last
// page must still stop the export.
class TCancelledProgress : public TfrxProgressWindow {
 public:
  // Holds a reference to the test's string, so the messages that the export sets are visible to
  // Terminated.
  explicit TCancelledProgress(String& message) : FMessage(message) {}
  void Execute(int, const String&, bool, bool) override {}
  void SetMessage(const String& value) override { FMessage = value; }
  // Clicked once the report has looked at the last page's message.
  bool Terminated() const override { return FMessage == u"Exporting page 2" && ++FAsked > 1; }

 private:
  String& FMessage;
  // Mutable because Terminated is const but counts how many times it is asked. The short-circuit
  // means only queries made while page 2's message is showing are counted, and the first of them
  // returns false.
  mutable int FAsked = 0;
};

TEST(Export, ACancelDuringTheLastPageStopsTheExport) {
  String message;
  // The hook is cleared right after the export so that later tests create their normal progress
  // window.
  OutputServices().CreateProgress = [&message](TfrxReport*) {
    return std::make_unique<TCancelledProgress>(message);
  };
  TExportFixture f;
  const bool result = f.Pages.Export(&f.Filter);
  OutputServices().CreateProgress = nullptr;
  EXPECT_TRUE(result);
  // Page 1 is started and its background exported before the cancel is seen. Its bands are then
  // skipped, the page is finished, and the document is dropped.
  EXPECT_EQ(f.Filter.Calls, f.Join({{u"Start"}, f.PageCalls(0, true, true),
                                    {u"StartPage 1", u"_pagebackground", u"FinishPage 1",
                                     u"Finish, dropping the document"}}));
  // A cancel does not count as an error, so no box is shown.
  EXPECT_TRUE(f.ErrorBoxes.empty());
}

// A range that is malformed or selects no page is the user's error, before anything is started:
// no file is made. Each export's box shows its own error only.
TEST(Export, ARangeOfNoPageIsReportedAloneAndStartsNothing) {
  // A single fixture is reused. Because every range is rejected before Start, Calls stays empty
  // across the whole loop.
  TExportFixture f;
  for (const char16_t* range : {u"5", u"-5", u",", u"0", u"7-5", u"3-4", u"3-"}) {
    f.Filter.FPageNumbers = range;
    EXPECT_FALSE(f.Pages.Export(&f.Filter));
    EXPECT_EQ(f.ErrorBoxes,
              TCalls{u"The following error(s) have occured:\r\nPage range: " + String(range)});
    // Cleared so that the next range's box is compared on its own.
    f.ErrorBoxes.clear();
  }
  EXPECT_EQ(f.Filter.Calls, TCalls{});

  TPrintFixture empty;
  // With zero pages, even the default of all pages selects nothing, and the box names it as "All
  // pages".
  empty.Build(0);
  TRecordingFilter filter(&empty.Report);
  EXPECT_FALSE(empty.Pages.Export(&filter));
  EXPECT_EQ(empty.ErrorBoxes,
            TCalls{u"The following error(s) have occured:\r\nPage range: All pages"});
  EXPECT_EQ(filter.Calls, TCalls{});
}

}  // namespace
