// Glow windows under the "Counter" skin: their ids, where they lie, that the mouse goes through
// them, and that none outlives the skin data that showed it.
#include "skin/windows/glowwindows_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "skin/engine/commondata.h"
#include "skin/engine/glowform.h"
#include "skin/engine/seam.h"
#include "skin/engine/skinmanager.h"
#include "skin/windows/counterskin_win.h"
#include "ui/forms.h"
#include "ui/harness.h"

namespace {

// One counter-skin manager and one shown form serve as owner and skin source for the glows of each
// test.
class GlowWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = NewCounterSkinManager();
    ASSERT_TRUE(manager->CommonSkinData.Active);
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(60, 60, 300, 200);
    form->Show();
  }
  // Glows are cleared first, while the manager and form they use still live. The final message
  // loop lets pending window destruction finish.
  void TearDown() override {
    ClearGlowEffects(true);
    form.reset();
    manager.reset();
    harness.ProcessMessages();
  }
  std::unique_ptr<TsCommonData> NewData() {
    // Skin data for the form, tied to this test's manager so glows can find their skin.
    auto data = std::make_unique<TsCommonData>(form.get(), false);
    data->FSkinManager = manager.get();
    return data;
  }
  std::int32_t Show(TsCommonData& data, const TRect& r = {100, 100, 180, 125}) {
    // The 3 is the glow's margin inside the rectangle, as the geometry test below traces.
    return ShowGlowWindow(r, u"BUTTON", u"GLOW", 3, 255, form->Handle(), &data);
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
};

}  // namespace

TEST_F(GlowWindows, IdsGoOnAndAStaleIdTouchesNoNewerGlow) {
  auto a = NewData(), b = NewData(), c = NewData(), d = NewData(), e = NewData();
  const std::int32_t first = Show(*a);
  ASSERT_GE(first, 0);
  EXPECT_EQ(Show(*b), first + 1);
  EXPECT_EQ(Show(*c), first + 2);
  std::int32_t hidden = first + 1;
  // Hiding frees that id's slot and sets the caller's variable to -1.
  HideGlowWindow(hidden, false);
  EXPECT_EQ(hidden, -1);
  EXPECT_EQ(GlowEffectOf(first + 1), nullptr);
  // Ids go on counting; the freed one is not given again.
  EXPECT_EQ(Show(*d), first + 3);
  a->GlowID = first;
  ClearGlowEffects(true);
  // Clearing all glows also sets the GlowID of skin data that held one back to -1.
  EXPECT_EQ(a->GlowID, -1) << "the skin data forget their glows";
  const std::int32_t after = Show(*e);
  EXPECT_EQ(after, first + 4);
  // A caption button still holding the id of a glow from before the clear.
  std::int32_t stale = first;
  // Hiding by a stale id must not touch the glow that now holds a newer id.
  HideGlowWindow(stale, false);
  EXPECT_NE(GlowEffectOf(after), nullptr);
  ASSERT_NE(GlowEffectOf(after)->Wnd, nullptr);
  EXPECT_TRUE(::IsWindowVisible(GlowEffectOf(after)->Wnd->Handle()));
}

TEST_F(GlowWindows, TheElementLiesAroundTheRectangleAndLetsTheMouseThrough) {
  auto data = NewData();
  const std::int32_t id = Show(*data);
  TacGlowEffect* glow = GlowEffectOf(id);
  ASSERT_NE(glow, nullptr);
  const std::int32_t button = manager->GetSkinIndex(u"BUTTON");
  EXPECT_EQ(glow->MaskIndex, manager->GetMaskIndex(button, u"BUTTON", u"GLOW0"));
  const TsMaskData& mask = manager->ma[static_cast<std::size_t>(glow->MaskIndex)];
  ASSERT_NE(glow->Wnd, nullptr);
  const HWND wnd = glow->Wnd->Handle();
  RECT r{};
  ::GetWindowRect(wnd, &r);
  // The window starts the margin inside the rectangle, less the mask's left and top borders. Its
  // width is 80 + WL + WR - 2 x 3.
  EXPECT_EQ(r.left, 100 + 3 - mask.WL);
  EXPECT_EQ(r.top, 100 + 3 - mask.WT);
  EXPECT_EQ(r.right - r.left, 80 + mask.WL + mask.WR - 6);
  // The glow reports itself transparent to hit tests and carries the transparent and layered
  // styles, so clicks reach the windows beneath it.
  EXPECT_EQ(::SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(r.left + 1, r.top + 1)),
            HTTRANSPARENT);
  EXPECT_NE(::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
  EXPECT_NE(::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

TEST_F(GlowWindows, NoneWithoutElementDataOrWhileTheMouseIsCaptured) {
  auto data = NewData();
  // An element the skin lacks, null skin data, mouse capture, an index of -1 and an empty index
  // list each give -1 and no glow.
  EXPECT_EQ(ShowGlowWindow({0, 0, 10, 10}, u"BUTTON", u"NOSUCHGLOW", 0, 255, nullptr, data.get()),
            -1);
  EXPECT_EQ(ShowGlowWindow({0, 0, 10, 10}, u"BUTTON", u"GLOW", 0, 255, nullptr, nullptr), -1);
  ::SetCapture(form->Handle());
  EXPECT_EQ(Show(*data), -1);
  ::ReleaseCapture();
  const std::int32_t none[] = {-1};
  EXPECT_EQ(ShowGlowWindowByIndex({0, 0, 10, 10}, none, 0, 255, nullptr, data.get()), -1);
  EXPECT_EQ(ShowGlowWindowByIndex({0, 0, 10, 10}, {}, 0, 255, nullptr, data.get()), -1);
}

TEST_F(GlowWindows, FreeingTheSkinDataRemovesItsGlow) {
  auto data = NewData();
  // The seam's version of the call takes the same values in another order.
  data->GlowID = SkinLayerRoutines().ShowGlowWindow({100, 100, 180, 125}, u"BUTTON", u"GLOW",
                                                    data.get(), form->Handle(), 255, 3);
  const std::int32_t id = data->GlowID;
  ASSERT_NE(GlowEffectOf(id), nullptr);
  const HWND wnd = GlowEffectOf(id)->Wnd->Handle();
  // Freeing the skin data drops its glow from the table at once. The window itself is gone only
  // after the queue is processed.
  data.reset();
  EXPECT_EQ(GlowEffectOf(id), nullptr);
  harness.ProcessMessages();
  EXPECT_FALSE(::IsWindow(wnd));
  // A clear afterwards reaches no freed data.
  ClearGlowEffects(true);
}
