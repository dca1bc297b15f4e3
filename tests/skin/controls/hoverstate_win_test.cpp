// The hot look under the real mouse: an edit lights up by the focus alone, so the pointer over
// an unfocused edit leaves it as it was, while a button under the pointer turns hot.
#include <gtest/gtest.h>

#include "user_input.h"
#include "painted_fixture.h"
#include "screen_capture.h"
#include "skin/controls/buttons_win.h"
#include "skin/controls/editwnd_win.h"
#include "skin/engine/windowroutines.h"
#include "ui/stdctrls.h"

namespace {

constexpr TColor kNormal = 0xC8C8C8, kHot = 0x0000FF;

class HoverStates : public PaintedControls {
 protected:
  void SetUp() override {
    PaintedControls::SetUp();
    for (const char16_t* name : {u"EDIT", u"BUTTON"})
      manager->gd[Section(name, kNormal, 0, 4)].Props[1].Color = kHot;
    RECT r{};
    ::GetWindowRect(form->Handle(), &r);
    SendMouseMove(r.right + 40, r.bottom + 40);
  }
  // The frame pixel the screen shows at (1, 1) of the window once the pointer came over it and
  // the window painted itself again.
  TColor ShownUnderThePointer(HWND wnd) {
    const POINT centre = WindowCentre(wnd);
    SendMouseMove(centre.x - 3, centre.y);
    SendMouseMove(centre.x, centre.y);
    PumpFor(400);  // a hover fade runs to its end
    if (TsCommonData* data = GetWindowSkinData(wnd)) data->BGChanged = true;
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
    return At(*CaptureWholeWindow(wnd), 1, 1);
  }
};

TEST_F(HoverStates, AnUnfocusedEditUnderTheMouseIsNotHotAButtonIs) {
  auto* edit = AddControl<TEdit>(form.get(), 10, 10, 120, 24);
  auto* button = AddControl<TButton>(form.get(), 10, 60, 120, 30);
  auto* other = AddControl<TButton>(form.get(), 10, 120, 120, 30);
  Attach<TacEditWnd>(edit->Handle(), u"EDIT", edit);
  Attach<TacButtonWnd>(button->Handle(), u"BUTTON", button);
  other->SetFocus();
  ASSERT_NE(::GetFocus(), edit->Handle());

  EXPECT_EQ(ShownUnderThePointer(edit->Handle()), kNormal);
  EXPECT_EQ(ShownUnderThePointer(button->Handle()), kHot);
}

}  // namespace
