// The report component: preparing (datasets checked, script compiled and run, the report read
// back around the run, errors reported once by the silent mode), user functions, the script
// events of objects, progress through the seam to the report output and the stored properties.
#include <gtest/gtest.h>

#include "base/files.h"
#include "base/inifiles.h"
#include "base/scratch_dir.h"
#include "base/streams.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxDBSet.h"
#include "report/frxDataSet.h"
#include "report/frxEngineBase.h"
#include "report/frxMemoView.h"
#include "report/frxOutputServices.h"
#include "report/frxPages.h"
#include "report/frxPreviewBase.h"
#include "report/frxUtils.h"
#include "script/fs_script.h"

namespace {

// Records the order of report events and user function calls in Log, so tests can compare whole
// sequences.
class THost : public TObject {
 public:
  void BeginDoc(TObject*) { Log += u"begin;"; }
  void AfterCompile(TObject*) { Log += u"compiled;"; }
  void EndDoc(TObject*) { Log += u"end;"; }
  void BeforePrint(TfrxReportComponent* sender) { Log += u"before " + sender->Name() + u";"; }
  void ProgressStart(TfrxReport*, TfrxProgressType type, int) {
    Log += u"start " + IntToStr(type) + u";";
  }
  // "Twice(X)" doubles; "Stop" ends the run; "Touch(Name)" changes that memo's text.
  Variant UserFunction(const String& name, Variant& params) {
    Log += u"call " + name + u";";
    const Variant first = VarArrayGet(params, {VarArrayLowBound(params, 1)});
    if (name == u"TWICE") return first.AsInteger() * 2;
    if (name == u"STOP") Report->SetTerminated(true);
    if (name == u"TOUCH")
      static_cast<TfrxMemoView*>(Report->FindObject(VarToStr(first)))->SetText(u"changed");
    return Unassigned();
  }

  TfrxReport* Report = nullptr;
  String Log;
};

struct ReportRun : ::testing::Test {
  // Wires the host's handlers to the report and chooses silent mode so errors are collected in the
  // list. It builds Page1 with a memo reading "design" and declares the three user functions.
  ReportRun() {
    Host.Report = &Report;
    Report.OnBeginDoc = TNotifyEvent(&Host, &THost::BeginDoc);
    Report.OnAfterScriptCompile = TNotifyEvent(&Host, &THost::AfterCompile);
    Report.OnEndDoc = TNotifyEvent(&Host, &THost::EndDoc);
    Report.OnUserFunction = TfrxUserFunctionEvent(&Host, &THost::UserFunction);
    Report.EngineOptions().NewSilentMode = simSilent;
    auto* page = new TfrxReportPage(&Report);
    page->SetName(u"Page1");
    auto* memo = new TfrxMemoView(page);
    memo->SetName(u"Memo1");
    memo->SetText(u"design");
    Report.AddFunction(u"function Twice(X: Integer): Integer");
    Report.AddFunction(u"procedure Stop(X: Integer)");
    Report.AddFunction(u"procedure Touch(Name: String)");
  }

  void SetScript(const String& text) { Report.ScriptText().SetText(text); }

  TfrxReport Report{nullptr};
  THost Host;
};

TEST_F(ReportRun, AMissingDatasetStopsBeforeTheScript) {
  // A dataset item names "X", which no dataset matches.
  auto* item = static_cast<TfrxDataSetItem*>(Report.DataSets().TCollection::Add());
  item->SetDataSetName(u"X");
  EXPECT_FALSE(Report.PrepareReport());
  EXPECT_EQ(Report.Errors().Text(), u"Dataset \"X\" does not exist\r\n");
  // The check fails before BeginDoc, so no event fires at all.
  EXPECT_EQ(Host.Log, u"");
}

TEST_F(ReportRun, AScriptThatDoesNotCompileNamesItsPosition) {
  SetScript(u"begin\r\n  Twice(;\r\nend.");
  EXPECT_FALSE(Report.PrepareReport());
  ASSERT_EQ(Report.Errors().Count(), 1);
  EXPECT_TRUE(Report.Errors()[0].starts_with(u"Script error at 2:")) << StringToUtf8(Report.Errors()[0]);
  // BeginDoc fired before compiling, and the failed compile stops the run before the compiled and
  // end events.
  EXPECT_EQ(Host.Log, u"begin;");
}

TEST_F(ReportRun, TheMainBlockRunsAndATerminatedRunSkipsTheEngine) {
  // Twice(2) runs first, then Stop sets Terminated. The run returns false without listing any
  // error, and EndDoc never fires.
  SetScript(u"begin\r\n  Stop(Twice(2));\r\nend.");
  EXPECT_FALSE(Report.PrepareReport());
  EXPECT_EQ(Host.Log, u"begin;compiled;call TWICE;call STOP;");
  EXPECT_EQ(Report.Errors().Count(), 0);
}

TEST_F(ReportRun, ARunThatSucceedsEndsTheDocumentAndARefusedPageReportsItsMessage) {
  EXPECT_TRUE(Report.PrepareReport());
  EXPECT_EQ(Host.Log, u"begin;compiled;end;");
  EXPECT_EQ(Report.PreviewPages()->Count(), 1);
  // A second run replaces the prepared pages instead of adding to them, so the count stays 1.
  EXPECT_TRUE(Report.PrepareReport());
  EXPECT_EQ(Report.PreviewPages()->Count(), 1);
  Host.Log.clear();
  // A header with no band to attach to makes the run fail after compiling. Only its message is
  // listed.
  auto* header = new TfrxHeader(Report.FindObject(u"Page1"));
  header->SetName(u"Header1");
  EXPECT_FALSE(Report.PrepareReport());
  EXPECT_EQ(Host.Log, u"begin;compiled;");
  EXPECT_EQ(Report.Errors().Text(), u"Unconnected header/footer Header1\r\n");
}

TEST_F(ReportRun, UserFunctionsOutliveTheScriptSetUp) {
  ASSERT_TRUE(Report.PrepareScript());
  // Preparing twice must keep the user functions bound.
  ASSERT_TRUE(Report.PrepareScript());
  EXPECT_EQ(Report.Calc(u"Twice(21)"), Variant(42));
  Report.OnUserFunction = nullptr;
  // With the handler removed, the declared function still compiles but yields an empty Variant.
  EXPECT_TRUE(VarIsEmpty(Report.Calc(u"Twice(1)")));
  // The engine and the outline are the script's too.
  EXPECT_NE(Report.Script()->FindLocal(u"Engine"), nullptr);
  EXPECT_NE(Report.Script()->FindLocal(u"Outline"), nullptr);
}

TEST_F(ReportRun, TheReportIsReadBackAfterTheRunWithItsPasswordAndSplicingLine) {
  TScratchDir scratch;
  const String folder = scratch.Path();
  // The file cache and the temp folder put the report's temporary copy in the scratch folder,
  // where it can be checked.
  Report.EngineOptions().UseFileCache = true;
  Report.EngineOptions().TempDir = folder;
  Report.ReportOptions().Password = u"secret";
  Report.PrintOptions().SplicingLine = 7;
  // The script changes Memo1 and stops the run. The report is then read back from its copy.
  SetScript(u"begin\r\n  Touch('Memo1');\r\n  Stop(0);\r\nend.");
  EXPECT_FALSE(Report.PrepareReport());
  auto* memo = dynamic_cast<TfrxMemoView*>(Report.FindObject(u"Memo1"));
  ASSERT_NE(memo, nullptr);
  // The read-back restored the design text, and the password and splicing line survived it.
  EXPECT_EQ(memo->Text(), u"design\r\n");
  EXPECT_EQ(Report.ReportOptions().Password, u"secret");
  EXPECT_EQ(Report.PrintOptions().SplicingLine, 7);
  EXPECT_FALSE(Report.Reloading);
  // The temporary copy is gone.
  EXPECT_TRUE(ListDirectory(folder, u"*").empty());

  // With DestroyForms off, the report is not read back, so the script's change to Memo1 stays.
  Report.EngineOptions().DestroyForms = false;
  EXPECT_FALSE(Report.PrepareReport());
  EXPECT_EQ(static_cast<TfrxMemoView*>(Report.FindObject(u"Memo1"))->Text(), u"changed\r\n");
}

TEST_F(ReportRun, ErrorsAreReportedOnceByTheSilentMode) {
  auto* item = static_cast<TfrxDataSetItem*>(Report.DataSets().TCollection::Add());
  item->SetDataSetName(u"X");
  const String text = u"The following error(s) have occured:\r\nDataset \"X\" does not exist\r\n";
  std::vector<String> boxes;
  {
    // The override lasts only for this block, so the rethrow part below runs without it.
    TErrorBoxOverride errorBoxes([&boxes](const String& box) { boxes.push_back(box); });
    Report.EngineOptions().NewSilentMode = simMessageBoxes;
    EXPECT_FALSE(Report.PrepareReport());
  }
  ASSERT_EQ(boxes.size(), 1u);
  // The single box holds a heading line followed by every listed error.
  EXPECT_EQ(boxes[0], text);
  Report.EngineOptions().NewSilentMode = simReThrow;
  try {
    Report.PrepareReport();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    // Rethrow mode raises an Exception whose message is that same text.
    EXPECT_EQ(e.Message(), text);
  }
}

TEST_F(ReportRun, ObjectEventsRunWhileTheEngineRunsOrWhenAskedTo) {
  Report.OnBeforePrint = [this](TfrxReportComponent* sender) { Host.BeforePrint(sender); };
  auto* memo = static_cast<TfrxMemoView*>(Report.FindObject(u"Memo1"));
  memo->SetOnBeforePrint(u"MemoBefore");
  SetScript(
      u"procedure MemoBefore(Sender: TObject);\r\nbegin\r\n  Twice(1);\r\nend;\r\n"
      u"procedure Named(Sender: TObject);\r\nbegin\r\n  Twice(2);\r\nend;\r\n"
      u"begin\r\nend.");
  ASSERT_TRUE(Report.PrepareScript());
  // With the engine idle, only the C++ OnBeforePrint handler runs, not the memo's script event.
  Report.DoBeforePrint(memo);
  EXPECT_EQ(Host.Log, u"before Memo1;");
  // DoNotifyEvent with true runs the named script procedure at once.
  Report.DoNotifyEvent(memo, u"Named", true);
  EXPECT_EQ(Host.Log, u"before Memo1;call TWICE;");
  Host.Log.clear();
  // While Running is set, DoBeforePrint also runs the memo's MemoBefore, which calls Twice.
  Report.Engine()->Running = true;
  Report.DoBeforePrint(memo);
  Report.Engine()->Running = false;
  EXPECT_EQ(Host.Log, u"before Memo1;call TWICE;");
}

// A progress window that writes to a shared log instead of showing anything.
class TFakeProgress : public TfrxProgressWindow {
 public:
  explicit TFakeProgress(String& log) : FLog(log) {}
  ~TFakeProgress() override { FLog += u"freed;"; }
  void Execute(int, const String&, bool showCancel, bool showBar) override {
    // "shown;" is logged only when a Cancel button is asked for and the bar is not.
    FLog += showCancel && !showBar ? u"shown;" : u"shown badly;";
  }
  void SetMessage(const String& value) override { FLog += value + u";"; }
  // Reports being cancelled as soon as a message containing "page 3" has been logged.
  bool Terminated() const override { return FLog.find(u"page 3") != String::npos; }

 private:
  String& FLog;
};

TEST_F(ReportRun, ProgressWindowsForExportingAndForOldStylePreparing) {
  String log;
  OutputServices().CreateProgress = [&log](TfrxReport*) {
    return std::make_unique<TFakeProgress>(log);
  };
  Report.OnProgressStart = TfrxProgressEvent(&Host, &THost::ProgressStart);
  // OnProgressStart fires even though no window is created here: "start 0" in the host's log.
  Report.InternalOnProgressStart(ptRunning);  // the preview shows it
  Report.InternalOnProgress(ptRunning, 1);
  Report.InternalOnProgressStop(ptRunning);
  EXPECT_EQ(log, u"");
  Report.InternalOnProgressStart(ptExporting);
  Report.InternalOnProgress(ptExporting, 2);
  Report.InternalOnProgressStop(ptExporting);
  // An export opens a window, shows each page message and frees the window on stop.
  EXPECT_EQ(log, u"shown;Exporting page 2;freed;");
  log.clear();
  Report.OldStyleProgress = true;
  Report.InternalOnProgressStart(ptRunning);
  Report.InternalOnProgress(ptRunning, 1);
  // With OldStyleProgress set, running opens a window. Before the final pass, the message is
  // "First pass: page 1".
  EXPECT_EQ(log, u"shown;First pass: page 1;");
  Report.Engine()->FinalPass = true;
  Report.InternalOnProgress(ptPrinting, 3);  // "page 3" stands for the Cancel button
  // The fake window's cancel state became the report's Terminated flag.
  EXPECT_TRUE(Report.Terminated);
  Report.InternalOnProgressStop(ptRunning);
  // The progress types log as numbers, and the three starts were running, exporting and running
  // again.
  EXPECT_EQ(Host.Log, u"start 0;start 1;start 0;");
  log.clear();
  Report.EngineOptions().EnableThreadSafe = true;
  Report.InternalOnProgressStart(ptExporting);
  // With EnableThreadSafe set, no window is created for an export.
  EXPECT_EQ(log, u"");
  OutputServices().CreateProgress = nullptr;
}

TEST(ReportComponent, StoredPropertiesAndTheFixedVersion) {
  TfrxReport report(nullptr);
  report.SetVersion(u"1");
  // SetVersion is ignored, and Version always returns the same fixed text.
  EXPECT_EQ(report.Version(), u"5.4.6");
  report.SetScriptLanguage(u"JScript");
  report.ScriptText().SetText(u"var a = 1;\r\nfunction f() {}");
  report.OnStartReport = u"Started";
  TMemoryStream stream;
  report.SaveToStream(stream);
  stream.SetPosition(0);
  TfrxReport copy(nullptr);
  // The script language, script text and OnStartReport survive a round trip through a stream.
  copy.LoadFromStream(stream);
  EXPECT_EQ(copy.ScriptLanguage(), u"JScript");
  EXPECT_EQ(copy.ScriptText().Text(), u"var a = 1;\r\nfunction f() {}\r\n");
  EXPECT_EQ(copy.OnStartReport, u"Started");
  // IniFile keeps its default path, shown here.
  EXPECT_EQ(copy.IniFile, u"\\Software\\Kestrel Reports");
}

TEST(ReportComponent, DatasetAliasesAndLists) {
  TfrxReport report(nullptr);
  TfrxUserDataSet user(nullptr);
  user.SetUserName(u"Users");
  TfrxDBDataset db(nullptr);
  db.SetUserName(u"Rows");
  TfrxUserDataSet outside(nullptr);
  report.DataSets().Add(&user);
  report.DataSets().Add(&db);
  // A listed dataset's alias is its user name. An unlisted one gives a fixed message, and null
  // gives an empty text.
  EXPECT_EQ(report.GetAlias(&db), u"Rows");
  EXPECT_EQ(report.GetAlias(&outside), u"(dataset is not included in Report.DataSets)");
  EXPECT_EQ(report.GetAlias(nullptr), u"");
  TStringList list;
  // The list holds the user names in order, each with its dataset as the object.
  report.GetDataSetList(list);
  EXPECT_EQ(list.Text(), u"Users\r\nRows\r\n");
  EXPECT_EQ(list.Objects(1), &db);
  report.GetDataSetList(list, true);
  // With the flag set, only Rows, the TfrxDBDataset, remains.
  EXPECT_EQ(list.Text(), u"Rows\r\n");
  EXPECT_FALSE(report.DesignPreviewPage());
}

TEST(ReportComponent, TheMainDatasetIsStoredByReferenceAndByName) {
  TfrxReport report(nullptr);
  auto* data = new TfrxDataPage(&report);
  data->SetName(u"Data");
  auto* users = new TfrxUserDataSet(data);
  users->SetName(u"Users");
  users->SetUserName(u"People");
  // Setting the main dataset also takes its user name as DataSetName.
  report.SetDataSet(users);
  EXPECT_EQ(report.DataSetName(), u"People");
  TMemoryStream xml;
  report.SaveToStream(xml);
  const std::string text(reinterpret_cast<const char*>(xml.Memory()), static_cast<size_t>(xml.Size()));
  // The file stores the component name as DataSet and the user name as DataSetName.
  EXPECT_NE(text.find("DataSet=\"Users\" DataSetName=\"People\""), std::string::npos) << text;

  TfrxReport copy(nullptr);
  xml.SetPosition(0);
  copy.LoadFromStream(xml);
  ASSERT_NE(copy.DataSet(), nullptr);
  // After loading, the link points to the copy's own Users object, not the original's.
  EXPECT_EQ(copy.DataSet(), copy.FindObject(u"Users")) << "the copy's own dataset";
  EXPECT_EQ(copy.DataSetName(), u"People");

  // A name that matches no dataset is kept as it is.
  TfrxReport unbound(nullptr);
  unbound.SetDataSetName(u"Nobody");
  EXPECT_EQ(unbound.DataSet(), nullptr);
  EXPECT_EQ(unbound.DataSetName(), u"Nobody");
}

TEST(ReportComponent, ClearForgetsTheMainDatasetAndTheReportsOwnScriptEvents) {
  TfrxReport report(nullptr);
  TfrxUserDataSet users(nullptr);
  users.SetUserName(u"People");
  report.SetDataSet(&users);
  report.OnRunDialogs = u"Dialogs";
  report.OnStartReport = u"Started";
  report.OnStopReport = u"Stopped";
  report.OnReportPrint = u"Printed";
  // Clear drops the main dataset link and the three script events checked next.
  report.Clear();
  EXPECT_EQ(report.DataSet(), nullptr);
  EXPECT_EQ(report.DataSetName(), u"");
  EXPECT_EQ(report.OnRunDialogs + report.OnStartReport + report.OnStopReport, u"");
  EXPECT_EQ(report.OnReportPrint, u"Printed") << "not one of the three Clear forgets";
  // After Clear, the system variables are exactly this list.
  EXPECT_EQ(report.SysVariables().Text(),
            u"Date\r\nTime\r\nPage\r\nPage#\r\nTotalPages\r\nTotalPages#\r\nLine\r\nLine#\r\n"
            u"CopyName#\r\n");
}

TEST(ReportComponent, DatasetsFreedLeaveTheMainLinkAndTheListAlike) {
  TfrxReport report(nullptr);
  auto* listed = new TfrxUserDataSet(nullptr);
  listed->SetUserName(u"Listed");
  auto* main = new TfrxUserDataSet(nullptr);
  main->SetUserName(u"Main");
  report.DataSets().Add(listed);
  // Moving the main link off a listed dataset must not stop the report hearing of it.
  report.SetDataSet(listed);
  report.SetDataSet(main);
  // Freeing the listed dataset removes it from the list.
  delete listed;
  EXPECT_EQ(report.DataSets().Count(), 0);
  // Freeing the main dataset clears both the link and its name.
  delete main;
  EXPECT_EQ(report.DataSet(), nullptr);
  EXPECT_EQ(report.DataSetName(), u"");
}

TEST(ReportComponent, ScriptNamesMayHoldAccentedLetters) {
  TfrxReport report(nullptr);
  // An accented letter in an identifier compiles. The main block stores the value through Set.
  report.ScriptText().SetText(
      u"var Pr\u00E9nom: Integer;\r\nbegin\r\n  Pr\u00E9nom := 2;\r\n  Set('Seen', Pr\u00E9nom);\r\nend.");
  ASSERT_TRUE(report.PrepareScript()) << StringToUtf8(report.Errors().Text());
  report.Script()->Execute();
  EXPECT_EQ(report.Variables().Get(u"Seen"), Variant(2));
}

TEST(ReportComponent, TheIniFileOfAFileNameIsThatFile) {
  TScratchDir scratch;
  const String fileName = scratch / u"report-settings.ini";
  TfrxReport report(nullptr);
  report.IniFile = fileName;
  // A file name in IniFile makes GetIniFile write to that file, so the value reads back and the
  // file now exists.
  report.GetIniFile()->WriteString(u"Page", u"Unit", u"mm");
  EXPECT_EQ(report.GetIniFile()->ReadString(u"Page", u"Unit", u""), u"mm");
  EXPECT_TRUE(FileExists(fileName));
}

}  // namespace
