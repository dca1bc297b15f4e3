// The report object tree: names, fonts that follow the parent, clearing, bounds while printing,
// difference texts, and freeing.
#include "report/frxClass.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "base/formatsettings.h"

// A named namespace: the stand-ins carry the names of real report classes, which other test files
// of a batch see.
namespace report_tree_test {

// These local classes share names with the report library's classes, and CreateUniqueName in
// UniqueNamesAndRenaming derives its names from them.
class TfrxMemoView : public TfrxReportComponent {
  VELMORA_CLASS(TfrxMemoView, TfrxReportComponent)

 public:
  using TfrxReportComponent::TfrxReportComponent;
};

class TfrxMasterData : public TfrxReportComponent {
  VELMORA_CLASS(TfrxMasterData, TfrxReportComponent)

 public:
  using TfrxReportComponent::TfrxReportComponent;
};

// Records whether it was marked as being destroyed when its own destructor began.
class TMarkedWhenFreed : public TfrxReportComponent {
  VELMORA_CLASS(TMarkedWhenFreed, TfrxReportComponent)

 public:
  using TfrxReportComponent::TfrxReportComponent;
  // The destructor reads ComponentState before the base destructor runs, so Marked shows whether
  // csDestroying was set beforehand; it is static because the object is gone by the time the test
  // checks.
  ~TMarkedWhenFreed() override { Marked = ComponentState().Contains(csDestroying); }
  static inline bool Marked = false;
};

// A report with one page holding Memo1 and Memo3.
struct TTree {
  // Members initialise in declaration order: the report first, then the page under it, then the
  // two memos on the page.
  TfrxReport Report{nullptr};
  TfrxComponent* Page = new TfrxReportComponent(&Report);
  TfrxMemoView* Memo1 = Named(new TfrxMemoView(Page), u"Memo1");
  TfrxMemoView* Memo3 = Named(new TfrxMemoView(Page), u"Memo3");

  // Named sets the name and returns the object, so each member can be initialised in one
  // expression.
  template <class T>
  static T* Named(T* object, const String& name) {
    object->SetName(name);
    return object;
  }
};

// Gives the class name, ": " and the message of an Exception raised by action, or an empty string
// when nothing is raised; exceptions of other types are not caught.
String ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return String(e.ClassName()) + u": " + e.Message();
  }
  return {};
}

TEST(ReportTree, OwnershipParentsAndOrder) {
  TTree t;
  // The owner is the report even though the parent is the page, and a memo nested under Memo1 is
  // owned by the report too.
  EXPECT_EQ(t.Memo1->Owner(), &t.Report);
  EXPECT_EQ(t.Memo1->Parent(), t.Page);
  EXPECT_EQ(t.Memo1->Report(), &t.Report);
  auto nested = new TfrxMemoView(t.Memo1);
  EXPECT_EQ(nested->Owner(), &t.Report);
  // AllObjects lists the tree depth first: nested comes straight after its parent Memo1 and before
  // Memo3.
  EXPECT_EQ(t.Report.AllObjects(),
            (std::vector<TfrxComponent*>{t.Page, t.Memo1, nested, t.Memo3}));
  // SetParent moves nested from Memo1's list of objects to Memo3's.
  nested->SetParent(t.Memo3);
  EXPECT_EQ(t.Memo3->Objects(), std::vector<TfrxComponent*>{nested});
  EXPECT_TRUE(t.Memo1->Objects().empty());

  // Outside any report: under a framework owner the memo has no parent and no report, while under
  // another report object the owner is left null and that object becomes the parent.
  TComponent form(nullptr);
  TfrxMemoView loose(&form);  // a framework owner, no parent
  EXPECT_EQ(loose.Parent(), nullptr);
  EXPECT_EQ(loose.Report(), nullptr);
  TfrxMemoView orphan(&loose);  // a report object without a report: a parent, no owner
  EXPECT_EQ(orphan.Owner(), nullptr);
  EXPECT_EQ(orphan.Parent(), &loose);
}

TEST(ReportTree, AnObjectsReportFollowsEveryMoveOfItOrItsParents) {
  TTree t;
  TfrxReport other(nullptr);
  TComponent form(nullptr);
  TfrxMemoView loose(&form);
  struct TStep {
    const char* change;
    std::function<void()> make;
    TfrxReport* expected;
  };
  // Each step changes the tree and gives the report Memo1 must then answer with; moving any
  // ancestor moves Memo1's report with it.
  const TStep steps[] = {
      {"none", [] {}, &t.Report},
      {"page to another report", [&] { t.Page->SetParent(&other); }, &other},
      {"page out of any report", [&] { t.Page->SetParent(nullptr); }, nullptr},
      {"page back", [&] { t.Page->SetParent(&t.Report); }, &t.Report},
      {"memo under an object of no report", [&] { t.Memo1->SetParent(&loose); }, nullptr},
      {"that object into another report", [&] { loose.SetParent(&other); }, &other},
      {"memo back on its page", [&] { t.Memo1->SetParent(t.Page); }, &t.Report},
  };
  for (const TStep& step : steps) {
    step.make();
    // Asked twice: the second answer may come from what the first found.
    EXPECT_EQ(t.Memo1->Report(), step.expected) << step.change;
    EXPECT_EQ(t.Memo1->Report(), step.expected) << step.change;
  }
  loose.SetParent(nullptr);
}

TEST(ReportTree, UniqueNamesAndRenaming) {
  TTree t;
  auto memo = new TfrxMemoView(t.Page);
  // Memo1 and Memo3 already exist, so the first free number is 2; no MasterData exists, so it gets
  // 1.
  memo->CreateUniqueName();
  EXPECT_EQ(memo->Name(), u"Memo2");
  auto data = new TfrxMasterData(t.Page);
  data->CreateUniqueName();
  EXPECT_EQ(data->Name(), u"MasterData1");

  t.Memo1->SetName(u"MEMO1");  // its own name in another case changes nothing
  EXPECT_EQ(t.Memo1->Name(), u"Memo1");
  // Another object's name in another case counts as a duplicate: the message is the text prDupl,
  // and the old name stays.
  EXPECT_EQ(ErrorOf([&] { t.Memo3->SetName(u"memo1"); }), u"EDuplicateName: prDupl");
  EXPECT_EQ(t.Memo3->Name(), u"Memo3");

  // An object marked as coming from an ancestor report refuses any rename.
  t.Memo1->SetIsAncestor(true);
  EXPECT_EQ(ErrorOf([&] { t.Memo1->SetName(u"Other"); }),
            u"Exception: Could not rename Memo1, it was introduced in the ancestor report");

  // FindObject matches names regardless of case and searches only below the object it is called
  // on.
  EXPECT_EQ(t.Report.FindObject(u"MEMO3"), t.Memo3);
  EXPECT_EQ(t.Page->FindObject(u"memo2"), memo);
  EXPECT_EQ(t.Memo1->FindObject(u"Memo3"), nullptr);  // not below Memo1
  EXPECT_EQ(t.Report.FindObject(u"NoSuch"), nullptr);
  t.Memo3->SetName(u"Renamed");
  EXPECT_EQ(t.Report.FindObject(u"Memo3"), nullptr);
  EXPECT_EQ(t.Report.FindObject(u"renamed"), t.Memo3);
}

TEST(ReportTree, ChildrenFollowTheirParentsFontUntilGivenTheirOwn) {
  TTree t;
  // A page starts in black Arial 10; Memo1, having no font of its own, reads 14 once the page's
  // size changes.
  EXPECT_EQ(t.Page->Font()->Name(), u"Arial");
  EXPECT_EQ(t.Page->Font()->Size(), 10);
  EXPECT_EQ(t.Page->Font()->Color(), clBlack);
  t.Page->Font()->SetSize(14);
  EXPECT_EQ(t.Memo1->Font()->Size(), 14);
  EXPECT_TRUE(t.Memo1->ParentFont());

  TFont bold;
  bold.SetStyle({fsBold});
  // Setting a font clears ParentFont, so later changes to the page's font do not reach Memo3,
  // which keeps the name that bold had by default.
  t.Memo3->SetFont(&bold);
  EXPECT_FALSE(t.Memo3->ParentFont());
  t.Page->Font()->SetName(u"Courier New");
  EXPECT_EQ(t.Memo1->Font()->Name(), u"Courier New");
  EXPECT_EQ(t.Memo3->Font()->Name(), u"Tahoma");

  // A new child takes the parent's font when attached.
  TfrxReport other(nullptr);
  // loose first takes Arial from the other report, then takes Courier New when it is moved under
  // Memo1.
  auto loose = new TfrxMemoView(&other);
  EXPECT_EQ(loose->Font()->Name(), u"Arial");
  loose->SetParent(t.Memo1);
  EXPECT_EQ(loose->Font()->Name(), u"Courier New");
  EXPECT_TRUE(loose->ParentFont());
}

TEST(ReportTree, ClearKeepsInheritedChildrenAndEmptiesThem) {
  TTree t;
  auto own = new TfrxMemoView(t.Memo1);
  auto inheritedChild = new TfrxMemoView(t.Memo3);
  new TfrxMemoView(inheritedChild);
  t.Memo3->SetAncestor(true);  // the framework's flag, on Memo3 and what it owns... which is none
  inheritedChild->SetAncestor(true);
  (void)own;
  // Clear frees the children not marked by SetAncestor and empties the marked ones of their
  // unmarked children: Memo1, own and the grandchild go, leaving the page, Memo3 and
  // inheritedChild, three components in the report.
  t.Page->Clear();
  EXPECT_EQ(t.Page->Objects(), std::vector<TfrxComponent*>{t.Memo3});
  EXPECT_EQ(t.Memo3->Objects(), std::vector<TfrxComponent*>{inheritedChild});
  EXPECT_TRUE(inheritedChild->Objects().empty());
  EXPECT_EQ(t.Report.ComponentCount(), 3);
}

TEST(ReportTree, PrintingRestoresTheDesignBounds) {
  TTree t;
  t.Page->SetBounds(10, 20, 300, 400);
  t.Memo1->SetBounds(1, 2, 30, 40);
  // BeforePrint saves the design bounds, so the height and top changed while printing are undone
  // by AfterPrint.
  t.Memo1->BeforePrint();
  t.Memo1->SetHeight(90);
  t.Memo1->SetTop(5);
  t.Memo1->AfterPrint();
  EXPECT_EQ(t.Memo1->Top(), 2);
  EXPECT_EQ(t.Memo1->Height(), 40);
  // GetRealBounds adds the parent's left and top: Left 10 + 1 = 11, Top 20 + 2 = 22, Right 11 + 30
  // = 41, Bottom 22 + 40 = 62.
  TfrxRect bounds = t.Memo1->GetRealBounds();
  EXPECT_EQ(bounds.Left, 11);
  EXPECT_EQ(bounds.Top, 22);
  EXPECT_EQ(bounds.Right, 41);
  EXPECT_EQ(bounds.Bottom, 62);

  // In design mode rfDontMove keeps Left at 1, while the width still changes to 50.
  t.Memo1->SetIsDesigning(true);
  t.Memo1->SetRestrictions({rfDontMove});
  t.Memo1->SetBounds(100, 100, 50, 50);
  EXPECT_EQ(t.Memo1->Left(), 1);
  EXPECT_EQ(t.Memo1->Width(), 50);
}

TEST(ReportTree, DiffWritesOnlyWhatDiffers) {
  TTree t;
  TfrxMemoView reference(nullptr);
  // An object equal to the reference gives an empty Diff.
  EXPECT_EQ(t.Memo1->Diff(&reference), u"");
  // A left of 0.00005 is not written, so it counts as equal to the reference's 0; each written
  // value takes the form space, name, equals sign, quoted value.
  t.Memo1->SetBounds(0.00005, 2.5, 0, 0);
  t.Memo1->SetVisible(false);
  t.Memo1->SetTag(7);
  EXPECT_EQ(t.Memo1->Diff(&reference), u" t=\"2.5\" Visible=\"0\" Tag=\"7\"");

  TFont font;
  font.SetName(u"A&B");
  font.SetSize(12);
  font.SetStyle({fsBold, fsItalic});
  font.SetColor(clRed);
  font.SetCharset(178);
  t.Memo3->SetFont(&font);
  // The & in the font name is written as &#38;, and ParentFont appears because setting the font
  // cleared it.
  EXPECT_EQ(t.Memo3->Diff(&reference),
            u" Font.Name=\"A&#38;B\" Font.Size=\"12\" Font.Color=\"255\" Font.Style=\"3\""
            u" Font.Charset=\"178\" ParentFont=\"0\"");
}

TEST(ReportTree, PositionsAreWrittenAsTheirOwnTextsWithTheSeparatorInForce) {
  // Many positions, each met again, with the separator changed between the rounds: a text
  // kept for one value must never stand for another, nor outlive its separator.
  TTree t;
  TfrxMemoView reference(nullptr);
  for (Char separator : {u'.', u',', u'.'}) {
    TFormatSettings settings = UsFormatSettings();
    settings.DecimalSeparator = separator;
    // The scope puts these settings in force until the end of each pass, and FloatToStr under them
    // gives the expected text.
    TFormatSettingsScope scope(settings);
    for (int round = 0; round < 2; ++round)
      for (int i = 1; i <= 400; ++i) {
        // The second round shifts two of every three tops by 0.001 or 0.002, so values close to
        // those of the first round must still get texts of their own.
        const Extended top = i * 27.86L + (round == 0 ? 0 : 0.001L * (i % 3));
        t.Memo1->SetBounds(0, top, 0, 0);
        ASSERT_EQ(t.Memo1->Diff(&reference), u" t=\"" + FloatToStr(top) + u"\"") << top;
      }
  }
}

TEST(ReportTree, FreeingTheReportFreesEveryObject) {
  auto report = new TfrxReport(nullptr);
  TfrxComponent* parent = report;
  for (int i = 0; i < 200; ++i) {
    // Every tenth memo goes straight under the report and becomes the parent of the next nine; i =
    // 190 creates Memo191 under the report, and i = 199 creates Memo200 under Memo191.
    auto memo = new TfrxMemoView(i % 10 == 0 ? static_cast<TfrxComponent*>(report) : parent);
    memo->CreateUniqueName();
    if (i % 10 == 0) parent = memo;
  }
  EXPECT_EQ(report->ComponentCount(), 200);
  EXPECT_EQ(report->FindObject(u"Memo200")->Parent()->Name(), u"Memo191");
  // TMarkedWhenFreed is added last and its flag reset, so only its destructor, run during delete,
  // can set the flag.
  new TMarkedWhenFreed(report);
  TMarkedWhenFreed::Marked = false;
  delete report;  // the sanitizers watch the order of freeing
  EXPECT_TRUE(TMarkedWhenFreed::Marked) << "each object knows it is going before it goes";
}

TEST(ReportTree, AThreadSafeReportReadsUnderTheLoadLock) {
  TfrxReport source(nullptr);
  TMemoryStream xml;
  source.SaveToStream(xml);
  // Reads a report from the XML on another thread; `threadSafe` sets its engine option.
  auto readOnAThread = [&xml](bool threadSafe) {
    return std::async(std::launch::async, [&xml, threadSafe] {
      TfrxReport report(nullptr);
      report.EngineOptions().EnableThreadSafe = threadSafe;
      TMemoryStream copy;
      // Each thread reads its own copy of the XML, so the loads share no stream position.
      copy.CopyFrom(xml, 0);
      copy.SetPosition(0);
      report.LoadFromStream(copy);
      return report.Errors().Count();
    });
  };
  // While the test holds frxLoadLock, a plain load must finish and a thread-safe load must wait.
  std::unique_lock held(frxLoadLock());
  EXPECT_EQ(readOnAThread(false).get(), 0);  // reads without the lock
  auto waiting = readOnAThread(true);
  // The thread-safe load is still waiting after 50 ms; once the lock is released, it finishes with
  // no errors.
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  held.unlock();
  EXPECT_EQ(waiting.get(), 0);
}

}  // namespace report_tree_test
