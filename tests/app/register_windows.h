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
    Harness.Post([] { Fire(Form2->Timer1); });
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

  // Runs `action` and answers the first modal window it opens by closing it; that window, or
  // nullptr when none opened. Input that `action` posts is handled before the answer looks.
  template <class F>
  TCustomForm* ModalShownBy(F&& action) {
    TCustomForm* shown = nullptr;
    int looks = 0;
    std::function<void()> answer = [&] {
      shown = Harness.ModalForm();
      if (shown != nullptr)
        shown->SetModalResult(mrCancel);
      else if (++looks < 3)
        Harness.Post(answer);
    };
    Harness.Post(answer);
    action();
    Harness.ProcessMessages();
    return shown;
  }

  // Runs `action` from the modal loop of `form` once it is the modal window on top. Post it
  // right before the input that opens the window: handling other input uses up its looks.
  void WhenModal(TCustomForm* form, std::function<void()> action, int looks = 0) {
    Harness.Post([=, this] {
      if (Harness.ModalForm() == form)
        action();
      else if (looks < 20)
        WhenModal(form, action, looks + 1);
      else
        throw EInvalidOperation(u"The expected modal window did not open");
    });
  }

  // Waits, inside the modal preview's loop, for the report to be prepared; the preview then.
  TfrxPreviewForm* PreparedPreview(TfrxReport* report) {
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, nullptr);
    const DWORD start = ::GetTickCount();
    auto prepared = [&] {
      return report->Engine() != nullptr && !report->Engine()->Running &&
             report->PreviewPages() != nullptr && report->PreviewPages()->Count() > 0;
    };
    while (!prepared() && ::GetTickCount() - start < 30000) Application->HandleMessage();
    ::KillTimer(nullptr, timer);
    return dynamic_cast<TfrxPreviewForm*>(Harness.ModalForm());
  }

  TScratchRegister Register;
  TUiHarness Harness;
  String SavedDir;
};
