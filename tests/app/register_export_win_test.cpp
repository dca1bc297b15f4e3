// The export button driven as the clerk drives it, with our spreadsheet server registered and
// writing its workbooks into a folder of the test's own. What the sheets hold is read back
// outside the program by exported_workbooks_check.py (see src/app/CMakeLists.txt).
#include "app/register_windows.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/register_export.h"
#include "app/spreadsheet_server.h"
#include "app/unit1_main_window.h"
#include "app/unit2_splash.h"
#include "app/unit3_data_module.h"
#include "base/datetime.h"
#include "base/scratch_dir.h"
#include "base/win_text.h"
#include "test_util.h"
#include "ui/real_input_win.h"

namespace {

// ids 1 to 3; the second checkbook was never delivered. The workbook check expects these.
std::vector<TCarnetRow> ThreeRows() {
  return {
      Delivered(1111111, u"O'BRIEN ANNE", 45000.5),
      Pending(2222222, u"B\u00C9NALI & FILS <A>", 45123.25),
      {3333333, u"HADDAD SAMIRA", u"0661 00 00 00", 2, 45200.75, 45210.0, String(u"LIVR\u00C9")},
  };
}

// Where the server writes its workbooks: the folder the build's workbook check reads, when the
// build runs the test for it (one subfolder per test), else a scratch folder. The system's open
// of a workbook is granted, or refused as where no program opens .xlsx, and starts nothing.
class TWorkbookFolder {
 public:
  explicit TWorkbookFolder(const char* name, bool opens = true) : FOpen(opens) {
    if (const char* kept = std::getenv("VELMORA_EXPORT_CHECK_DIR")) {
      FPath = WinePath(std::string(kept) + "/" + name);
      std::filesystem::remove_all(FPath);
      std::filesystem::create_directories(FPath);
    } else {
      FScratch.emplace();
      FPath = std::filesystem::path(FScratch->Path());
    }
    SetEnvironmentVariableW(L"VELMORA_SPREADSHEET_DIR", FPath.c_str());
  }

  std::vector<std::filesystem::path> Workbooks() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(FPath))
      if (entry.path().extension() == ".xlsx") found.push_back(entry.path());
    return found;
  }

  const std::filesystem::path& Path() const { return FPath; }
  // The files the server asked the system to open.
  const std::vector<std::wstring>& Opened() const { return FOpen.Opened(); }
  // Runs as the server asks the system to open the workbook: the export has written it, and the
  // program reads no input until its box shows.
  void WhenAsked(std::function<void()> action) { FOpen.WhenAsked(std::move(action)); }

 private:
  TShellOpenStandIn FOpen;
  std::optional<TScratchDir> FScratch;
  std::filesystem::path FPath;
};

// A message box of this thread while it shows (an answered box is hidden until its loop returns),
// titled `caption` when one is given, or nullptr.
HWND ShownBox(const wchar_t* caption = nullptr) {
  struct TLookFor {
    const wchar_t* Caption;
    HWND Found;
  } lookFor{caption, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM param) {
        auto& look = *reinterpret_cast<TLookFor*>(param);
        wchar_t className[16] = {}, title[32] = {};
        GetClassNameW(window, className, 16);
        GetWindowTextW(window, title, 32);
        if (lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(window) ||
            (look.Caption != nullptr && lstrcmpW(title, look.Caption) != 0))
          return TRUE;
        look.Found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&lookFor));
  return lookFor.Found;
}

// The box titled as the export titles the spreadsheet application, while it shows, or nullptr.
HWND WorkbookBox() { return ShownBox(L"Orvane to Excel"); }

// What the clerk sees while the box shows.
struct TSeenBox {
  String Caption;
  String Text;
  bool MainWindowEnabled;
  int Progress;
};

// Keys given to the program that nothing has read yet.
bool KeysWaiting() {
  MSG message;
  return PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) != FALSE;
}

// What the box shows, read from inside its loop.
TSeenBox SeenBox(HWND box) {
  wchar_t caption[64] = {}, text[1024] = {};
  GetWindowTextW(box, caption, 64);
  GetDlgItemTextW(box, 0xFFFF, text, 1024);
  return {FromWide(caption), FromWide(text), IsWindowEnabled(Form1->Handle()) != FALSE,
          Form1->ProgressBar1->Position()};
}

class RegisterExport : public RegisterWindows {
 protected:
  explicit RegisterExport(const std::vector<TCarnetRow>& rows = ThreeRows())
      : RegisterWindows(rows) {}

  void SetUp() override {
    RegisterWindows::SetUp();
    ASSERT_EQ(RegisterSpreadsheetServer(), S_OK);
    ShowMainWindow();
  }
  void TearDown() override {
    SpreadsheetApplicationClass = u"Excel.Application";
    RegisterWindows::TearDown();
  }

  void ClickExport() { Harness.Click(FindComponentAs<TControl>(Form1, u"SpeedButton4")); }
  static TProgressBar* Progress() { return Form1->ProgressBar1; }
  // Once a box shows, reads what it shows into `seen` and answers it with its button. Any box of
  // this thread: one under another title than the workbook's (a fault) would otherwise wait for
  // an answer for ever, where now the test fails on its title. Returns the wait's key.
  int AnswerTheBoxOnceShown(std::optional<TSeenBox>& seen) {
    return Harness.PostWhen(u"the box naming the workbook", [] { return ShownBox() != nullptr; }, [&seen] {
      seen = SeenBox(ShownBox());
      PostMessageW(ShownBox(), WM_COMMAND, IDOK, 0);
    });
  }
  // The export's query is open again and lets its controls follow it.
  static void ExpectQueryReleased() {
    EXPECT_TRUE(DataModule3->Export_TO_Excel->Active());
    EXPECT_FALSE(DataModule3->Export_TO_Excel->ControlsDisabled());
  }
};

class EmptyRegisterExport : public RegisterExport {
 protected:
  EmptyRegisterExport() : RegisterExport({}) {}
};

}  // namespace

TEST_F(RegisterExport, WorkbookHoldsTheHeaderAndEveryRecord) {
  TWorkbookFolder folder("three_rows");
  ClickExport();
  EXPECT_TRUE(Harness.Dialogs().empty());
  EXPECT_EQ(folder.Workbooks().size(), 1u);
  EXPECT_EQ(Progress()->Max(), 3);
  EXPECT_EQ(Progress()->Position(), 0);
  ExpectQueryReleased();
}

TEST_F(EmptyRegisterExport, WorkbookHoldsTheHeaderOnly) {
  TWorkbookFolder folder("empty_register");
  ClickExport();
  EXPECT_TRUE(Harness.Dialogs().empty());
  EXPECT_EQ(folder.Workbooks().size(), 1u);
  EXPECT_EQ(Progress()->Max(), 0);
  EXPECT_EQ(Progress()->Position(), 0);
}

TEST_F(RegisterExport, WithoutASpreadsheetApplicationOnlyTheErrorIsShown) {
  TWorkbookFolder folder("no_application");
  SpreadsheetApplicationClass = u"Velmora.NoSuchApplication";
  ClickExport();
  ASSERT_EQ(Harness.Dialogs().size(), 1u);
  EXPECT_EQ(Harness.Dialogs()[0].Caption, u"VELMORA");
  EXPECT_EQ(Harness.Dialogs()[0].Text, u"Invalid class string.");
  EXPECT_TRUE(folder.Workbooks().empty());
  EXPECT_EQ(Progress()->Position(), 0);
  ExpectQueryReleased();
}

TEST_F(RegisterExport, AnErrorInTheWalkIsShownWithTheProgressWhereItStopped) {
  {
    auto db = TSQLiteDatabase::Open(Register.Path(), TScratchRegister::kPassword);
    TSQLiteStatement(*db, u"UPDATE carnet SET date_livrer_carnet = 'soon' WHERE id = 2").Execute();
  }
  TWorkbookFolder folder("broken_row");
  ClickExport();
  ASSERT_EQ(Harness.Dialogs().size(), 1u);
  EXPECT_EQ(Harness.Dialogs()[0].Text,
            MessageOf<Exception>([] { StrToDateTime(u"soon"); }) + u".");
  EXPECT_TRUE(folder.Workbooks().empty());  // never made visible
  EXPECT_EQ(Progress()->Max(), 3);
  EXPECT_EQ(Progress()->Position(), 1);
  ExpectQueryReleased();
}

// The export shows its workbook as the spreadsheet application would. Where the system opens no
// program for it, the server's box names the file; once the clerk answers it the export ends as
// any finished one. Where a program opens the workbook, nothing else shows.
TEST_F(RegisterExport, WhereNoProgramOpensTheWorkbookABoxSaysWhereItIs) {
  for (const bool opens : {false, true}) {
    SCOPED_TRACE(opens ? "a program opens .xlsx" : "no program opens .xlsx");
    TWorkbookFolder folder("shown", opens);
    std::optional<TSeenBox> seen;
    const int wait = AnswerTheBoxOnceShown(seen);
    ClickExport();
    Harness.ProcessMessages();
    Harness.CancelWait(wait);
    ASSERT_EQ(folder.Workbooks().size(), 1u);
    const std::wstring workbook = folder.Workbooks()[0].wstring();
    EXPECT_EQ(folder.Opened(), std::vector<std::wstring>{workbook});
    if (opens) {
      EXPECT_FALSE(seen.has_value()) << StringToUtf8(seen->Text);
    } else {
      ASSERT_TRUE(seen.has_value()) << "no box named the workbook";
      EXPECT_EQ(seen->Caption, u"Orvane to Excel");
      EXPECT_EQ(seen->Text, u"Le classeur est enregistr\u00E9 sous :\n" + FromWide(workbook.c_str()) +
                                u"\n\nAucun programme de ce poste n'a pu l'ouvrir.");
      EXPECT_FALSE(seen->MainWindowEnabled) << "a second export could start under the box";
      EXPECT_EQ(seen->Progress, 3);
    }
    EXPECT_EQ(WorkbookBox(), nullptr);
    EXPECT_TRUE(Harness.Dialogs().empty());
    EXPECT_EQ(Progress()->Position(), 0);
    ExpectQueryReleased();
  }
}

// The clerk presses Escape (to stop the export) and Enter while it runs, before the box shows:
// the keys wait in the queue until the program reads input again. The box that names the
// workbook is answered only by a key given while it shows.
TEST_F(RegisterExport, KeysPressedWhileTheExportRunsDoNotAnswerTheBox) {
  TWorkbookFolder folder("keys_before_the_box", false);
  folder.WhenAsked([] {
    SendChord({VK_ESCAPE});
    SendChord({VK_RETURN});
  });
  std::optional<TSeenBox> seen;
  bool enterIgnored = false;
  int answered = 0;
  const int shown = Harness.PostWhen(
      u"the box naming the workbook, no key waiting", [] { return WorkbookBox() != nullptr && !KeysWaiting(); },
      [&] {
        seen = SeenBox(WorkbookBox());
        // Read by the box's own loop once this step returns.
        SendChord({VK_RETURN});
        const ULONGLONG deadline = GetTickCount64() + 3000;
        answered = Harness.PostWhen(
            u"the box answered", [deadline] { return WorkbookBox() == nullptr || GetTickCount64() > deadline; },
            [&] {
              enterIgnored = WorkbookBox() != nullptr;
              if (enterIgnored) PostMessageW(WorkbookBox(), WM_COMMAND, IDOK, 0);
            });
      });
  ClickExport();
  Harness.CancelWait(shown);
  Harness.CancelWait(answered);
  ASSERT_TRUE(seen.has_value()) << "the keys pressed before the box showed answered it";
  ASSERT_EQ(folder.Workbooks().size(), 1u);
  EXPECT_EQ(seen->Text, u"Le classeur est enregistr\u00E9 sous :\n" + FromWide(folder.Workbooks()[0].c_str()) +
                            u"\n\nAucun programme de ce poste n'a pu l'ouvrir.");
  EXPECT_FALSE(enterIgnored) << "Enter given while the box showed did not answer it";
  EXPECT_EQ(Progress()->Position(), 0);
  ExpectQueryReleased();
}

// A documents folder that cannot take the workbook: one box in the export's voice names the
// workbook's file (never the temporary one it is written under first) with the system's reason;
// once answered, the export ends as a finished one. Nothing is left.
TEST_F(RegisterExport, AWorkbookThatCannotBeWrittenIsNamedWithTheReasonAndTheExportEnds) {
  TWorkbookFolder folder("not_written");
  const std::wstring missing = folder.Path().wstring() + L"\\missing";
  SetEnvironmentVariableW(L"VELMORA_SPREADSHEET_DIR", missing.c_str());
  std::optional<TSeenBox> seen;
  const int wait = AnswerTheBoxOnceShown(seen);
  ClickExport();
  Harness.CancelWait(wait);
  ASSERT_TRUE(seen.has_value()) << "no box named the workbook";
  EXPECT_EQ(seen->Caption, u"Orvane to Excel");
  const String start = u"Le classeur n'a pas pu \u00EAtre enregistr\u00E9 sous :\n" +
                       FromWide(missing.c_str()) + u"\\Orvane to Excel ";
  EXPECT_TRUE(seen->Text.starts_with(start)) << StringToUtf8(seen->Text);
  // No temporary file can be made in a missing folder: the system's reason says so.
  EXPECT_TRUE(seen->Text.ends_with(u".xlsx\n\n" + SystemErrorMessage(ERROR_DIRECTORY) + u"."))
      << StringToUtf8(seen->Text);
  EXPECT_FALSE(seen->MainWindowEnabled);
  EXPECT_EQ(seen->Progress, 3);
  EXPECT_TRUE(Harness.Dialogs().empty()) << StringToUtf8(Harness.Dialogs()[0].Text);
  EXPECT_EQ(Progress()->Position(), 0);
  EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(folder.Workbooks().empty());
  ExpectQueryReleased();
}
