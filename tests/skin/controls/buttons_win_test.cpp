// Push-button handlers: the logical state of default buttons with and without an owner control,
// the pressed shift only while pressed and only when the manager asks for it, an empty caption
// without text or focus frame, a push button's image by its state, the split button's arrow
// zone, the disabled fade toward a parent that answers only a colour, and the fade to the hot
// image when the mouse enters and back when it leaves.
#include "skin/controls/buttons_win.h"

#include "painted_fixture.h"
#include "skin/controls/buttonlayout.h"
#include "skin/engine/animtimer.h"
#include "ui/imagelist.h"
#include "ui/stdctrls.h"

namespace {

class Buttons : public PaintedControls {
 protected:
  void SetUp() override {
    PaintedControls::SetUp();
    button = Section(u"BUTTON", 0xC8C8C8, 0x000000, 4);
  }
  // Every pixel of the cache has the colour.
  static bool Uniform(TBitmap& cache, TColor color) {
    for (int y = 0; y < cache.Height(); ++y)
      for (int x = 0; x < cache.Width(); ++x)
        if (cache.Canvas()->Pixels(x, y) != color) return false;
    return true;
  }
  std::int32_t button = -1;
};

TEST_F(Buttons, ADefaultButtonIsDrawnDefaultAloneAndHotWithAnOwner) {
  HWND dialogButton = Native(L"BUTTON", BS_DEFPUSHBUTTON, L"OK", 10, 10, 75, 25);
  EXPECT_EQ(Attach<TacBtnWnd>(dialogButton).CurrentState(), ButtonStateDefault);
  auto* owned = new TButton(form.get());
  owned->SetParent(form.get());
  owned->SetBounds(10, 50, 75, 25);
  owned->SetDefault(true);
  ::SetFocus(form->Handle());
  auto& handler = Attach<TacButtonWnd>(owned->Handle(), u"", owned);
  ASSERT_NE(::GetWindowLongW(owned->Handle(), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
  EXPECT_EQ(handler.CurrentState(), 1);
}

TEST_F(Buttons, PressedContentShiftsOnlyWhilePressedAndWhenAskedFor) {
  HWND wnd = Native(L"BUTTON", BS_PUSHBUTTON, L"Save", 10, 10, 75, 25);
  auto& handler = Attach<TacBtnWnd>(wnd);
  handler.PrepareCache();
  const TRect up = handler.CaptionRect();
  ::SendMessageW(wnd, BM_SETSTATE, TRUE, 0);
  const TRect down = handler.CaptionRect();
  EXPECT_EQ(down.Left, up.Left + 1);
  EXPECT_EQ(down.Top, up.Top + 1);
  EXPECT_EQ(handler.CurrentState(), ButtonStatePressed);
  manager->ButtonsOptions()->ShiftContentOnClick = false;
  EXPECT_EQ(handler.CaptionRect(), up);
}

TEST_F(Buttons, AnEmptyCaptionShowsNeitherTextNorFocusFrame) {
  HWND wnd = Native(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, L"", 10, 10, 75, 25);
  auto& handler = Attach<TacBtnWnd>(wnd);
  ::SetFocus(wnd);
  ASSERT_NE(::SendMessageW(wnd, BM_GETSTATE, 0, 0) & BST_FOCUS, 0);
  EXPECT_EQ(handler.MaxCaptionWidth(), 0);
  handler.PrepareCache();
  EXPECT_TRUE(Uniform(*handler.SkinData->FCacheBmp, 0xC8C8C8));
  // The same button with a caption does show its focus frame and text.
  ::SetWindowTextW(wnd, L"Go");
  handler.PrepareCache();
  EXPECT_FALSE(Uniform(*handler.SkinData->FCacheBmp, 0xC8C8C8));
}

TEST_F(Buttons, APushButtonShowsTheImageOfItsState) {
  TImageList images(nullptr);
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(16, 16);
  for (int i = 0; i < 4; ++i) images.Add(&picture, nullptr);
  auto* owned = new TButton(form.get());
  owned->SetParent(form.get());
  owned->SetBounds(10, 50, 100, 30);
  owned->SetImages(&images);
  owned->SetImageIndex(0);
  owned->SetHotImageIndex(-1);
  owned->SetSelectedImageIndex(3);
  auto& handler = Attach<TacButtonWnd>(owned->Handle(), u"", owned);
  handler.SkinData->FMouseAbove = true;  // hot
  ASSERT_EQ(handler.CurrentState(), 1);
  EXPECT_EQ(handler.GlyphIndex(), 0);
  owned->SetFocus();
  EXPECT_EQ(handler.GlyphIndex(), 3);
  EXPECT_EQ(handler.GlyphRect(), (TRect{3, 7, 19, 23}));
}

TEST_F(Buttons, ASplitButtonKeepsTheArrowZoneAtItsRight) {
  HWND wnd = Native(L"BUTTON", 0xC /* split button */, L"More", 10, 10, 100, 24);
  auto& handler = Attach<TacSplitBtnWnd>(wnd);
  handler.PrepareCache();
  EXPECT_EQ(handler.ArrowRect(), (TRect{78, 0, 100, 24}));
  const TRect caption = handler.CaptionRect();
  EXPECT_EQ((caption.Left + 1 + caption.Right - 2) / 2, 50 - 8);
}

TEST_F(Buttons, ADisabledButtonFadesTowardAParentThatAnswersOnlyAColour) {
  manager->Palette[pcMainColor] = 0x000000;
  HWND wnd = Native(L"BUTTON", BS_PUSHBUTTON | WS_DISABLED, L"", 10, 10, 75, 25);
  auto& handler = Attach<TacBtnWnd>(wnd);
  handler.PrepareCache();
  // (200 x 100 + 0 x 155) div 256 in each channel.
  EXPECT_TRUE(Uniform(*handler.SkinData->FCacheBmp, 0x4E4E4E));
}

TEST_F(Buttons, HoverFadesToTheHotImageAndLeavingFadesBack) {
  manager->gd[button].Props[1].Color = 0x00FFFF;
  auto* owned = new TButton(form.get());
  owned->SetParent(form.get());
  owned->SetBounds(10, 50, 75, 25);
  auto& handler = Attach<TacButtonWnd>(owned->Handle(), u"", owned);
  handler.PrepareCache();
  RECT r{};
  ::GetWindowRect(owned->Handle(), &r);
  ::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  TsCommonData& data = *handler.SkinData;
  const auto runFade = [&data] {
    ASSERT_NE(data.AnimTimer, nullptr);
    for (int i = 0; i < 50 && data.AnimTimer->Enabled(); ++i) data.AnimTimer->Tick(nullptr);
    EXPECT_FALSE(data.AnimTimer->Enabled());
  };

  manager->SetActiveControl(owned->Handle());  // the manager's hot tracking: mouse entered
  EXPECT_TRUE(data.FMouseAbove);
  runFade();
  EXPECT_EQ(At(*data.FCacheBmp, 37, 12), TColor(0x00FFFF));
  ::SetCursorPos(r.right + 50, r.bottom + 50);
  manager->SetActiveControl(nullptr);
  EXPECT_FALSE(data.FMouseAbove);
  runFade();
  EXPECT_EQ(At(*data.FCacheBmp, 37, 2), TColor(0xC8C8C8));
}

}  // namespace
