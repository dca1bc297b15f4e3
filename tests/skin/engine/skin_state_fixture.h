// The test form of the skin-state tests: a button, an edit, a panel, a combo box and a group box
// under a default manager whose skin, built in memory, has the sections BUTTON, EDIT and PANEL.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

// Joins a control's WindowProc chain and records the library commands it sees.
class TCommandCounter : public TObject {
 public:
  TCommandCounter(TControl* control, std::vector<std::uint32_t>& commands)
      : FCommands(commands), FHook(control, TWndMethod(this, &TCommandCounter::See)) {}

 private:
  void See(TMessage& message) {
    if (message.Msg == SM_SKINCMD) FCommands.push_back(HIWORD(message.WParam));
    FHook.CallPrevious(message);
  }
  std::vector<std::uint32_t>& FCommands;
  TWindowProcHook FHook;
};

// A form with a button, an edit, a panel, a combo box and a group box in a row; a default
// manager whose skin has the sections BUTTON, EDIT and PANEL. Each control's WindowProc is
// hooked first, so that the saved procedure of its skin data is the hook, which counts the
// library commands it sees.
class SkinState : public testing::Test {
 protected:
  void SetUp() override {
    manager = std::make_unique<TsSkinManager>(nullptr);
    ASSERT_TRUE(manager->IsDefault());
    button = manager->AddNewSection(u"BUTTON", -1, 0x000010, 0x101010, 0, 3);
    edit = manager->AddNewSection(u"EDIT", -1, 0x000020, 0x202020, 0, 3);
    manager->gd[edit].Props[1].Color = 0x212121;
    manager->AddNewSection(u"PANEL", -1, 0x000030, 0x303030, 0, 3);
    manager->CommonSkinData.Active = true;
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(10, 10, 480, 200);
    for (TWinControl* c : std::initializer_list<TWinControl*>{
             buttonControl = new TButton(form.get()), editControl = new TEdit(form.get()),
             panelControl = new TPanel(form.get()), comboControl = new TComboBox(form.get()),
             groupControl = new TGroupBox(form.get())}) {
      c->SetParent(form.get());
      c->SetBounds(10 + 90 * static_cast<int>(hooks.size()), 10, 80, 24);
      c->HandleNeeded();
      hooks.push_back(std::make_unique<TCommandCounter>(c, commands));
    }
  }
  void TearDown() override {
    hooks.clear();
    form.reset();
    manager.reset();
  }

  int CountOf(std::uint32_t command) const {
    return static_cast<int>(std::count(commands.begin(), commands.end(), command));
  }

  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  TWinControl* buttonControl = nullptr;
  TWinControl* editControl = nullptr;
  TWinControl* panelControl = nullptr;
  TWinControl* comboControl = nullptr;
  TWinControl* groupControl = nullptr;
  std::vector<std::unique_ptr<TCommandCounter>> hooks;
  std::vector<std::uint32_t> commands;
  std::int32_t button = -1, edit = -1;
};

