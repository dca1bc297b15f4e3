// What a skinned program's windows show when the skin changes or goes: an edit inside a plain
// container takes a new skin as one placed on the form does, and freeing the manager leaves a
// skinned form painted as without a skin.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/controls/editwnd_win.h"
#include "skin/controls/painted_fixture.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/skinnedform_fixture.h"
#include "ui/extctrls.h"
#include "ui/stdctrls.h"

namespace {

// Pixels whose colours differ; -1 for bitmaps of different sizes.
std::int64_t Differences(TBitmap& a, TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  std::int64_t count = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Canvas()->Pixels(x, y) != b.Canvas()->Pixels(x, y)) ++count;
  return count;
}

// The form shown with its children skinned, as its first activation leaves it.
class SkinReach : public SkinnedFormTest {
 protected:
  void ShowSkinned() {
    manager->ThirdLists[0]->Add(u"TEdit");  // the edits' list, as a program names its classes
    form->Show();
    if (provider->Adapter == nullptr) provider->CreateAdapter();
    harness.ProcessMessages();
  }
};

}  // namespace

TEST_F(SkinReach, AnEditInsideAPlainPanelTakesTheNewSkin) {
  // A form of the program without a provider: a skin change reaches its controls only through
  // the broadcast to the application's forms and their children.
  auto* plainForm = new TForm(Application);
  plainForm->SetBorderStyle(bsNone);
  plainForm->SetBounds(360, 40, 220, 160);
  plainForm->Show();
  std::vector<std::unique_ptr<TacMainWnd>> handlers;
  // A plain panel holding a skinned edit.
  auto editInPanel = [&](int top) {
    auto* panel = new TPanel(plainForm);
    panel->SetParent(plainForm);
    panel->SetBounds(10, top, 180, 60);
    auto* edit = new TEdit(plainForm);
    edit->SetParent(panel);
    edit->SetBounds(10, 10, 120, 24);
    TacSkinParams params;
    params.Control = edit;
    params.SkinSection = u"EDIT";
    handlers.push_back(TacMainWnd::Create<TacEditWnd>(edit->Handle(), nullptr, manager.get(), params, true));
    harness.ProcessMessages();
    EXPECT_FALSE(IsWindowSkinned(panel->Handle()));
    return edit;
  };
  TEdit* changed = editInPanel(10);
  std::unique_ptr<TBitmap> before = PrintedWindow(changed->Handle());

  manager->SetSkinName(u"Flat");
  harness.ProcessMessages();
  // The same kind of edit skinned afresh under the new skin.
  TEdit* fresh = editInPanel(80);
  std::unique_ptr<TBitmap> after = PrintedWindow(changed->Handle());
  EXPECT_EQ(Differences(*after, *PrintedWindow(fresh->Handle())), 0) << "painted as an edit made under the new skin";
  EXPECT_GT(Differences(*after, *before), 0) << "and no longer as under the old skin";
  handlers.clear();
  delete plainForm;
}

TEST_F(SkinReach, FreeingAnActiveManagerLeavesTheFormPaintedWithoutSkin) {
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(20, 20, 120, 24);
  ShowSkinned();
  const TColor face = ColorToRGB(clBtnFace);
  std::unique_ptr<TBitmap> skinned = PrintedWindow(form->Handle());
  ASSERT_TRUE(IsWindowSkinned(edit->Handle()));

  manager.reset();
  harness.ProcessMessages();
  EXPECT_FALSE(IsWindowSkinned(edit->Handle()));
  std::unique_ptr<TBitmap> plain = harness.Snapshot(form.get());
  // The client area away from the edit shows the system's face colour.
  for (TPoint p : {TPoint{2, 2}, TPoint{200, 100}, TPoint{150, 10}})
    EXPECT_EQ(plain->Canvas()->Pixels(p.X, p.Y), face) << p.X << "," << p.Y;
  std::unique_ptr<TBitmap> unskinned = PrintedWindow(form->Handle());
  EXPECT_GT(Differences(*skinned, *unskinned), 0);
}
