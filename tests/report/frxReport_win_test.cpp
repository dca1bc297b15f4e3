// Showing a report: the start timer fires inside the modal preview's loop, is disarmed when that
// loop ends before it fired or showing raises, a second ShowReport while the engine runs is
// ignored, a failed run closes the preview, and with OldStyleProgress the pages come first and a
// failed preparation opens no preview. The preview window is a fake through the seam to the
// report output; the test drives its modal loop.
#include <gtest/gtest.h>

#include <functional>

#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxEngineBase.h"
#include "report/frxOutputServices.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewControl_win.h"
#include "base/streams.h"
#include "ui/controls.h"
#include "ui/application.h"
#include "ui/extctrls.h"

namespace {

// Processes messages until `done` holds or `ms` milliseconds have passed.
void PumpMessages(int ms, const std::function<bool()>& done = [] { return false; }) {
  struct TStop : TObject {
    bool Expired = false;
    void OnTimer(TObject*) { Expired = true; }
  } stop;
  TTimer timer(nullptr);
  timer.SetInterval(ms);
  timer.SetOnTimer(TNotifyEvent(&stop, &TStop::OnTimer));
  while (!stop.Expired && !done()) Application->HandleMessage();
}

class THost : public TObject {
 public:
  void BeginDoc(TObject*) { Log += u"begin;"; }
  void EndDoc(TObject*) { Log += u"end;"; }
  String Log;
};

// A modal preview whose loop the test gives and whose steps are logged.
class TFakePreviewWindow : public TfrxPreviewWindow {
 public:
  using TLoop = std::function<void(TFakePreviewWindow& window)>;
  TFakePreviewWindow(String& log, TLoop loop) : FLog(log), FLoop(std::move(loop)) {}
  ~TFakePreviewWindow() override { FLog += u"freed;"; }
  TfrxCustomPreview* Preview() override { return nullptr; }
  void Init() override { FLog += u"init;"; }
  void ShowModal() override {
    FLog += u"modal;";
    FLoop(*this);
    FLog += u"returned;";
  }
  void Show(std::unique_ptr<TfrxPreviewWindow>) override { FLog += u"shown;"; }
  void SetMessageText(const String&, bool) override {}
  void Close() override {
    FLog += u"closed;";
    Closed = true;
  }
  bool Closed = false;

 private:
  String& FLog;
  TLoop FLoop;
};

struct ShowingReport : ::testing::Test {
  ShowingReport() {
    Report.OnBeginDoc = TNotifyEvent(&Host, &THost::BeginDoc);
    Report.OnEndDoc = TNotifyEvent(&Host, &THost::EndDoc);
    auto* page = new TfrxReportPage(&Report);
    page->SetName(u"Page1");
    Report.EngineOptions().NewSilentMode = simSilent;
    Report.EngineOptions().DestroyForms = false;
  }
  ~ShowingReport() override { OutputServices().CreatePreviewWindow = nullptr; }

  // A header without a data band: the engine refuses the page.
  void BreakTheBandTree() {
    auto* header = new TfrxHeader(Report.FindObject(u"Page1"));
    header->SetName(u"Header1");
  }

  // Each preview window made runs `loop` as its modal loop.
  void Previews(const TFakePreviewWindow::TLoop& loop) {
    OutputServices().CreatePreviewWindow = [this, loop](TfrxReport*) {
      return std::unique_ptr<TfrxPreviewWindow>(new TFakePreviewWindow(Host.Log, loop));
    };
  }

  TfrxReport Report{nullptr};
  THost Host;
};

TEST_F(ShowingReport, TheTimerFiresInsideTheModalPreview) {
  Previews([this](TFakePreviewWindow&) {
    PumpMessages(5000, [this] { return Host.Log.find(u"end;") != String::npos; });
  });
  Report.ShowReport();
  EXPECT_EQ(Host.Log, u"init;modal;begin;end;returned;freed;");
  EXPECT_EQ(Report.PreviewWindow(), nullptr);
  EXPECT_EQ(Report.PreviewPages()->Count(), 1);
  // Again: the pages are built anew.
  Host.Log.clear();
  Report.ShowReport();
  EXPECT_EQ(Host.Log, u"init;modal;begin;end;returned;freed;");
  EXPECT_EQ(Report.PreviewPages()->Count(), 1);
}

TEST_F(ShowingReport, AFailedRunClosesThePreview) {
  BreakTheBandTree();
  Previews([](TFakePreviewWindow& window) {
    PumpMessages(5000, [&window] { return window.Closed; });
  });
  Report.ShowReport();
  EXPECT_EQ(Host.Log, u"init;modal;begin;closed;returned;freed;");
  EXPECT_EQ(Report.Errors().Text(), u"Unconnected header/footer Header1\r\n");
}

TEST_F(ShowingReport, APreviewClosedBeforeTheTimerFiredLeavesNoPreparation) {
  Previews([](TFakePreviewWindow&) {});
  Report.ShowReport();
  PumpMessages(200);
  EXPECT_EQ(Host.Log, u"init;modal;returned;freed;");

  Previews([](TFakePreviewWindow&) { throw Exception(u"no preview"); });
  EXPECT_THROW(Report.ShowReport(), Exception);
  PumpMessages(200);
  EXPECT_EQ(Host.Log.find(u"begin;"), String::npos);
}

TEST_F(ShowingReport, IgnoredWhileTheEngineRunsAndOldStyleFailuresShowNoPreview) {
  Previews([](TFakePreviewWindow&) {});
  Report.Engine()->Running = true;
  Report.ShowReport();
  Report.Engine()->Running = false;
  EXPECT_EQ(Host.Log, u"");
  Report.OldStyleProgress = true;
  Report.ShowReport();
  EXPECT_EQ(Host.Log, u"begin;end;init;modal;returned;freed;");
  Host.Log.clear();
  BreakTheBandTree();
  Report.ShowReport();
  EXPECT_EQ(Host.Log, u"begin;");
}

// An embedded preview control that notes what the report tells it.
class TNotingPreview : public TfrxCustomPreview {
 public:
  TNotingPreview(TComponent* owner, String& log) : TfrxCustomPreview(owner), FLog(log) {}
  bool Init(TfrxReport* report, TfrxCustomPreviewPages* pages) override {
    FLog += u"init " + report->Name() + (pages == report->PreviewPages() ? u" pages;" : u";");
    return true;
  }
  void UnInit(TfrxCustomPreviewPages* pages) override {
    FLog += u"uninit" + String(pages != nullptr ? u" pages;" : u";");
  }

 private:
  String& FLog;
};

TEST(ReportPreviewLink, TheStoredPreviewIsInitializedWhenLinkedAndLetGoWhenUnlinked) {
  String log;
  TComponent form(nullptr);
  auto* report = new TfrxReport(&form);
  report->SetName(u"Report1");
  auto* preview = new TNotingPreview(&form, log);
  preview->SetName(u"Preview1");
  report->WritePreview(preview);
  EXPECT_EQ(log, u"init Report1 pages;");
  EXPECT_EQ(report->Preview(), preview);
  // Window descriptions store the link; report XML never does, and keeps it.
  TMemoryStream xml;
  report->SaveToStream(xml);
  const std::string text(reinterpret_cast<const char*>(xml.Memory()), static_cast<size_t>(xml.Size()));
  EXPECT_EQ(text.find("Preview="), std::string::npos) << text;
  EXPECT_EQ(report->Preview(), preview);
  EXPECT_EQ(log, u"init Report1 pages;");

  report->WritePreview(nullptr);
  EXPECT_EQ(log, u"init Report1 pages;uninit pages;");
  EXPECT_EQ(report->Preview(), nullptr);

  // A preview freed while linked is only forgotten: it has nothing left to be told.
  report->WritePreview(preview);
  log.clear();
  delete preview;
  EXPECT_EQ(report->Preview(), nullptr);
  EXPECT_EQ(log, u"");
}

TEST(ReportMouse, ScriptEventsOfViewsSeeTheObjectAndGiveBackWhatTheyChange) {
  struct TClicks : TObject {
    String Log;
    void Click(TfrxView* sender, TMouseButton, const TShiftState&, bool& modified) {
      Log += sender->Name() + (modified ? u" modified;" : u" same;");
    }
  } clicks;
  TfrxReport report(nullptr);
  report.OnClickObject = TfrxClickObjectEvent(&clicks, &TClicks::Click);
  auto* page = new TfrxReportPage(&report);
  auto* memo = new TfrxMemoView(page);
  memo->SetName(u"Memo1");
  memo->SetOnPreviewClick(u"Clicked");
  memo->SetOnMouseUp(u"Released");
  memo->SetOnMouseEnter(u"Entered");
  report.ScriptText().SetText(
      u"procedure Clicked(Sender: TfrxView; Button: Integer; Shift: Integer; var Modified: Boolean);\r\n"
      u"begin\r\n  Modified := (Button = 1) and (Shift = 1);\r\nend;\r\n"
      u"procedure Released(Sender: TfrxView; X, Y: Integer; Button: Integer; Shift: Integer;"
      u" var Modified: Boolean);\r\n"
      u"begin\r\n  Modified := X + Y = 30;\r\nend;\r\n"
      u"procedure Entered(Sender: TfrxView; var Refresh: Boolean);\r\n"
      u"begin\r\n  Refresh := Sender = Memo1;\r\nend;\r\n"
      u"begin\r\nend.");
  ASSERT_TRUE(report.PrepareScript()) << StringToUtf8(report.Errors().Text());
  bool modified = false;
  report.DoPreviewClick(memo, mbRight, TShiftState{ssShift}, modified, false);
  EXPECT_TRUE(modified);
  EXPECT_EQ(clicks.Log, u"Memo1 modified;");
  bool refresh = false;
  report.DoMouseUp(memo, 10, 20, mbLeft, TShiftState{}, refresh);
  EXPECT_TRUE(refresh);
  refresh = false;
  report.DoMouseEnter(memo, refresh);
  EXPECT_TRUE(refresh);
}

}  // namespace
