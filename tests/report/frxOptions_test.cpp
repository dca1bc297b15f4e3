/*
 * Checks the report's option groups (preview, engine, print and report options): their defaults,
 * what each Clear keeps or resets, Assign between option classes, and the silent mode read through
 * NewSilentMode. A fixture catches error boxes and answers the password prompt through the output
 * services, so ReportError and CheckPassword can be followed for each mode and answer. A last test
 * saves a report to a memory stream and loads it into another report, checking which options come
 * back from the XML and which the loading report keeps as its own.
 */
#include "report/frxOptions.h"

#include <gtest/gtest.h>

#include <optional>

#include "report/frxClass.h"
#include "report/frxOutputServices.h"
#include "report/frxUtils.h"

namespace {

TEST(ReportOptions, PreviewDefaultsSurviveClear) {
  TfrxPreviewOptions options;
  EXPECT_EQ(options.Buttons.Mask(), 0xFFFu) << "pbPrint to pbExportQuick";
  EXPECT_FALSE(options.Buttons.Contains(pbNoClose));
  EXPECT_EQ(options.Zoom, 1);
  EXPECT_EQ(options.PagesInCache, 50);
  options.Zoom = 2;
  options.Buttons = {pbPrint};
  options.OutlineWidth = 10;
  // Clear resets OutlineWidth to 120 but leaves Zoom and Buttons as set, so 2 and {pbPrint}
  // survive it.
  options.Clear();
  EXPECT_EQ(options.Zoom, 2);
  EXPECT_EQ(options.Buttons, TfrxPreviewButtons{pbPrint});
  EXPECT_EQ(options.OutlineWidth, 120);
}

TEST(ReportOptions, EngineAndPrintDefaults) {
  TfrxEngineOptions engine;
  EXPECT_EQ(engine.MaxMemSize, 10);
  EXPECT_TRUE(engine.ConvertNulls);
  EXPECT_TRUE(engine.UseGlobalDataSetList);
  TfrxPrintOptions print;
  EXPECT_EQ(print.Printer, u"Default");
  EXPECT_EQ(print.SplicingLine, 3);
  EXPECT_EQ(print.Copies, 1);
  print.SwapPageSize = true;
  print.Copies = 4;
  // Copies goes from 4 back to its default of 1.
  print.Clear();
  EXPECT_EQ(print.Copies, 1);
  EXPECT_TRUE(print.SwapPageSize) << "Clear keeps SwapPageSize";
}

TEST(ReportOptions, SilentModeIsAViewOfTheNewSilentMode) {
  TfrxEngineOptions options;
  // SilentMode has no storage of its own: the setter writes NewSilentMode, and the getter is true
  // only for simSilent, so simReThrow reads as false.
  options.SetSilentMode(true);
  EXPECT_EQ(options.NewSilentMode, simSilent);
  options.NewSilentMode = simReThrow;
  EXPECT_FALSE(options.SilentMode());
  // Turning silence off picks simMessageBoxes whatever mode was set before, here simReThrow.
  options.SetSilentMode(false);
  EXPECT_EQ(options.NewSilentMode, simMessageBoxes);
}

TEST(ReportOptions, AssignCopiesStoredOptionsOnlyFromItsOwnClass) {
  TfrxEngineOptions source, target;
  source.DoublePass = true;
  source.EnableThreadSafe = true;
  // Assign copies DoublePass but not EnableThreadSafe, so the target keeps its own false.
  target.Assign(&source);
  EXPECT_TRUE(target.DoublePass);
  EXPECT_FALSE(target.EnableThreadSafe);
  TfrxPrintOptions other;
  other.Copies = 7;
  target.Assign(&other);  // ignored

  TfrxPrintOptions print;
  // Between two print option objects the copy does happen, carrying Copies = 7.
  print.Assign(&other);
  EXPECT_EQ(print.Copies, 7);
}

TEST(ReportOptions, ClearOfInfoReportOptionsKeepsTheDescription) {
  TfrxReportOptions options;
  // With Info on, Clear keeps the descriptive fields (author, compression, description, major
  // version, creation date) and empties only the connection name, init string, name and password.
  options.SetInfo(true);
  options.Author = u"Me";
  options.Compressed = true;
  options.Description().Add(u"About");
  options.VersionMajor = u"2";
  TDateTime created = options.CreateDate;
  options.SetConnectionName(u"Main");
  options.InitString = u"init";
  options.Name = u"List";
  options.Password = u"secret";
  options.Clear();
  EXPECT_EQ(options.Author, u"Me");
  EXPECT_TRUE(options.Compressed);
  EXPECT_EQ(options.Description().Count(), 1);
  EXPECT_EQ(options.VersionMajor, u"2");
  EXPECT_EQ(options.CreateDate, created);
  EXPECT_EQ(options.ConnectionName(), u"");
  EXPECT_EQ(options.InitString, u"");
  EXPECT_EQ(options.Name, u"");
  EXPECT_EQ(options.Password, u"");

  // With Info off, the same Clear also drops Author and the description lines.
  options.SetInfo(false);
  options.Clear();
  EXPECT_EQ(options.Author, u"");
  EXPECT_EQ(options.Description().Count(), 0);
}

// Error boxes and the password prompt answered by the test.
struct ReportErrorFixture : ::testing::Test {
  // Every text passed to the error box handler, in order.
  std::vector<String> Boxes;
  // What the password prompt returns; while unset, the prompt returns a default-constructed
  // answer.
  std::optional<TfrxPasswordAnswer> Answer;
  // How many times the prompt was shown.
  int Asked = 0;

  void SetUp() override {
    SetErrorBoxHandler([this](const String& text) { Boxes.push_back(text); });
    OutputServices().AskPassword = [this] {
      ++Asked;
      return Answer.value_or(TfrxPasswordAnswer{});
    };
  }
  // The handlers go back to a no-op and null, so later tests do not call into this destroyed
  // fixture.
  void TearDown() override {
    SetErrorBoxHandler([](const String&) {});
    OutputServices().AskPassword = nullptr;
  }
};

TEST_F(ReportErrorFixture, ReportErrorFollowsTheSilentMode) {
  TfrxReport report(nullptr);
  // In the default mode the text goes to the error box unchanged; simSilent then drops it, and
  // simReThrow raises an Exception carrying it instead of showing a box.
  ReportError(&report, u"boom");
  EXPECT_EQ(Boxes, std::vector<String>{u"boom"});
  report.EngineOptions().NewSilentMode = simSilent;
  ReportError(&report, u"quiet");
  EXPECT_EQ(Boxes.size(), 1u);
  report.EngineOptions().NewSilentMode = simReThrow;
  try {
    ReportError(&report, u"thrown");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"thrown");
  }
}

TEST_F(ReportErrorFixture, PasswordIsAskedUntilEnteredCorrectly) {
  TfrxReport report(nullptr);
  TfrxReportOptions& options = report.ReportOptions();
  // An empty password passes at once and the prompt is never called.
  EXPECT_TRUE(options.CheckPassword());
  EXPECT_EQ(Asked, 0) << "no password, no prompt";

  options.Password = u"secret";
  Answer = TfrxPasswordAnswer{true, u"wrong"};
  // A confirmed but wrong answer fails, adds one line to the report's error list and shows the
  // whole list under a heading in a single box.
  EXPECT_FALSE(options.CheckPassword());
  EXPECT_EQ(report.Errors().Text(), u"Invalid password\r\n");
  EXPECT_EQ(Boxes,
            std::vector<String>{u"The following error(s) have occured:\r\nInvalid password\r\n"});

  Answer = TfrxPasswordAnswer{false, u"secret"};
  // A first answer field of false refuses even the right text.
  EXPECT_FALSE(options.CheckPassword()) << "cancelled";

  Answer = TfrxPasswordAnswer{true, u"secret"};
  EXPECT_TRUE(options.CheckPassword());
  int asked = Asked;
  // Once the right password has been given, a second check succeeds without prompting again.
  EXPECT_TRUE(options.CheckPassword());
  EXPECT_EQ(Asked, asked) << "the same password is not asked again";
}

TEST(ReportOptions, ConnectionNameWithoutHandlerIsOnlyStored) {
  TfrxReport report(nullptr);
  // No OnSetConnection handler is set, so the name is only kept and read back.
  report.ReportOptions().SetConnectionName(u"Main");
  EXPECT_EQ(report.ReportOptions().ConnectionName(), u"Main");
}

}  // namespace

namespace {

TEST(ReportOptions, OptionsTravelWithTheReportXML) {
  TfrxReport report(nullptr);
  report.PreviewOptions().Zoom = 1.5L;
  report.PreviewOptions().Buttons = {pbPrint, pbZoom};
  report.EngineOptions().DoublePass = true;
  report.PrintOptions().Copies = 3;
  report.ReportOptions().Author = u"Counter";
  report.ReportOptions().Description().Add(u"Daily list");
  TMemoryStream stream;
  // The stream is rewound after saving because loading reads from the current position, which is
  // at the end.
  report.SaveToStream(stream);
  stream.SetPosition(0);
  TfrxReport copy(nullptr);
  copy.LoadFromStream(stream);
  // Loading must record no errors; any that do appear are printed with the failure.
  EXPECT_EQ(copy.Errors().Count(), 0) << StringToUtf8(copy.Errors().Text());
  // The zoom and the buttons are the host's: the loading report keeps its own.
  EXPECT_EQ(copy.PreviewOptions().Zoom, 1);
  EXPECT_EQ(copy.PreviewOptions().Buttons, TfrxPreviewOptions().Buttons);
  // Engine, print and report options are read back from the XML, the description as one CRLF-ended
  // line.
  EXPECT_TRUE(copy.EngineOptions().DoublePass);
  EXPECT_EQ(copy.PrintOptions().Copies, 3);
  EXPECT_EQ(copy.ReportOptions().Author, u"Counter");
  EXPECT_EQ(copy.ReportOptions().Description().Text(), u"Daily list\r\n");
}

}  // namespace
