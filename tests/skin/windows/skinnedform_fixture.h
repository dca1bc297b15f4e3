// What the skinned windows' tests share: the test skins' "Counter" skin in a manager with the
// class lists at their defaults (as a manager placed on a form has them), a 300 x 200 form
// with a provider under it, and an MDI child form.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/numbers.h"
#include "skin/engine/skinmanager.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/harness.h"

// The system commands that reach a form's own procedure: made before the provider, it lies
// behind it in the form's chain.
class TCommandsSeen : public TObject {
 public:
  explicit TCommandsSeen(TControl* c) : Hook(c, TWndMethod(this, &TCommandsSeen::See)) {}
  void See(TMessage& m) {
    if (m.Msg == WM_SYSCOMMAND) {
      Commands.push_back(m.WParam & 0xFFF0);
      if (Swallow(m.WParam & 0xFFF0)) return;
    }
    Hook.CallPrevious(m);
  }
  int Count(WPARAM command) const {
    return static_cast<int>(std::count(Commands.begin(), Commands.end(), command));
  }
  std::vector<WPARAM> Commands;
  // Commands the form's own procedure does not carry out (none unless set).
  std::function<bool(WPARAM command)> Swallow = [](WPARAM) { return false; };
  TWindowProcHook Hook;
};

inline std::unique_ptr<TsSkinManager> CounterSkinManager() {
  auto manager = std::make_unique<TsSkinManager>(nullptr);
  manager->AfterConstruction();
  manager->SetSkinDirectory(ExpandFileName(AsciiToString(std::string(VELMORA_TEST_SKINS))));
  manager->SetSkinName(u"Counter");
  // A skin loaded while no skinned form is shown leaves the engine's skin-change animation
  // marked as running: nothing ends it when there is no form to animate.
  FormAnimationRunning = false;
  return manager;
}

// An MDI child as the register's documents are: made from its description.
class TSkinnedDocument : public TForm {
  VELMORA_CLASS(TSkinnedDocument, TForm)

 public:
  explicit TSkinnedDocument(TComponent* owner) : TForm(owner) {}
  static void Published(TPublished<TSkinnedDocument>&) {}
};

inline const char16_t* const kSkinnedDocument = uR"(object SkinnedDocument: TSkinnedDocument
  Left = 10
  Top = 10
  Width = 200
  Height = 150
  Caption = 'Document'
  FormStyle = fsMDIChild
end
)";

// An MDI parent form at the given bounds, not yet shown.
inline std::unique_ptr<TForm> NewMDIParentForm(int left, int top, int width, int height) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetFormStyle(fsMDIForm);
  form->SetBounds(left, top, width, height);
  return form;
}

class SkinnedFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = CounterSkinManager();
    ASSERT_TRUE(manager->CommonSkinData.Active);
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(40, 40, 300, 200);
    form->HandleNeeded();
    provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
  }
  void TearDown() override {
    form.reset();
    manager.reset();
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  TsSkinProvider* provider = nullptr;  // the form's
};
