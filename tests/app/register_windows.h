// The application's windows and data module built as the program builds them, over a scratch
// register made current, with the dialog harness answering every message box.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "data/scratch_register.h"
#include "app/startup.h"
#include "app/unit1_main_window.h"
#include "app/unit2_splash.h"
#include "base/datetime.h"
#include "base/files.h"
#include "base/formatsettings.h"
#include "base/numbers.h"
#include "report/frxClass.h"
#include "report/frxEngineBase.h"
#include "report/frxPreviewPages.h"
#include "report_output/frxPreviewForm_win.h"
#include "ui/application.h"
#include "ui/extctrls.h"
#include "ui/harness.h"
#include "ui/screen.h"

// The thread's top-level windows and all their descendants.
inline std::vector<HWND> AllThreadWindows() {
  std::vector<HWND> windows;
  const auto collect = [](HWND wnd, LPARAM list) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(wnd);
    return TRUE;
  };
  ::EnumThreadWindows(::GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&windows));
  const std::size_t topLevel = windows.size();
  for (std::size_t i = 0; i < topLevel; ++i)
    ::EnumChildWindows(windows[i], collect, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// The preview window that exists, shown or closing, or nullptr.
inline TfrxPreviewForm* AnyPreview() {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* form = dynamic_cast<TfrxPreviewForm*>(Screen->Forms(i))) return form;
  return nullptr;
}

// A shown preview of `report`'s pages, prepared: a modeless one, which no modal loop waits for.
inline bool ModelessPreviewPrepared(TfrxReport* report) {
  const TfrxPreviewForm* preview = AnyPreview();
  return preview != nullptr && preview->Visible() && !report->Engine()->Running &&
         report->PreviewPages()->Count() > 0;
}

class RegisterWindows : public ::testing::Test {
 protected:
  explicit RegisterWindows(const std::vector<TCarnetRow>& rows = {}) : Register(rows) {}

  void SetUp() override {
    static const bool registered = (RegisterApplicationClasses(), true);
    (void)registered;
    SavedDir = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(Register.Folder()));
    StartApplication();
  }
  void TearDown() override {
    DestroyApplicationForms();
    SetCurrentDir(SavedDir);
  }

  // What the timer does when its interval has passed.
  static void Fire(TTimer* timer) { timer->OnTimer()(timer); }

  // The main window's first show, its splash closed by its timer; nothing shown is kept.
  void ShowMainWindow() {
    Harness.WhenModal(Form2, [] { Fire(Form2->Timer1); });
    Form1->Show();
    Harness.Check();
    Harness.ClearDialogs();
  }

  // A column of one row as the database holds it, "<null>" for NULL, "<no row>" without one.
  String Carnet(int id, const char16_t* column) const {
    return Register.Value(u"SELECT " + String(column) + u" FROM carnet WHERE id = " +
                          IntToStr(id));
  }
  String Card(int id, const char16_t* column) const {
    return Register.Value(u"SELECT " + String(column) + u" FROM golden_cards WHERE N_Id = " +
                          IntToStr(id));
  }
  // A stored moment is the engine's own now.
  static bool IsNow(const String& dayCount) {
    TFormatSettingsScope pin(UsFormatSettings());  // the engine writes a decimal point
    return std::fabs(StrToFloat(dayCount) - Now()) < 1.0 / 24 / 60;
  }

  // Runs `step` with the modal preview of `report` once the report is prepared: the preview
  // prepares it from a timer inside its loop, a list of several pages in up to about a second
  // on 8 cores, longer on a loaded machine.
  void WhenPreviewPrepared(TfrxReport* report, std::function<void(TfrxPreviewForm&)> step) {
    Harness.PostWhen(
        u"the preview of " + report->Name() + u" prepared",
        [this, report] {
          return dynamic_cast<TfrxPreviewForm*>(Harness.ModalForm()) != nullptr &&
                 report->Engine() != nullptr && !report->Engine()->Running &&
                 report->PreviewPages() != nullptr && report->PreviewPages()->Count() > 0;
        },
        [this, step = std::move(step)] {
          step(*dynamic_cast<TfrxPreviewForm*>(Harness.ModalForm()));
        },
        kPreparedTimeoutMs);
  }
  static constexpr int kPreparedTimeoutMs = 15000;

  // Handles messages until `done` holds, where no modal loop runs the harness's waits; false
  // after `timeoutMs` without it.
  bool WaitFor(const std::function<bool()>& done, int timeoutMs = TUiHarness::kStepTimeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    while (!done()) {
      if (::GetTickCount64() > deadline) return false;
      Harness.ProcessMessages();
      ::Sleep(10);
    }
    return true;
  }

  TScratchRegister Register;
  TUiHarness Harness;
  String SavedDir;
};
