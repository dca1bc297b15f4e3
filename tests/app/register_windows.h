// The application's windows and data module built as the program builds them, over a scratch
// register made current, with the dialog harness answering every message box.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "app/scratch_register.h"
#include "app/startup.h"
#include "base/files.h"
#include "ui/extctrls.h"
#include "ui/harness.h"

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

  TScratchRegister Register;
  TUiHarness Harness;
  String SavedDir;
};
