// The scroll-bar control's handler on a TScrollBar: the track halves, arrows and thumb come from
// the skin where the layout puts them, a square bar is one colour, a dragged thumb moves the
// position, and a redraw "on" that came without an "off" never makes a click hang.
#include "skin/controls/scrollctl_win.h"

#include "painted_fixture.h"
#include "ui/scrollbar.h"

namespace {

class ScrollBarControls : public PaintedControls {
 protected:
  static constexpr TColor Track1 = 0x00C000, Track2 = 0xC00000, Arrows = 0x0000C0,
                          Thumb = 0x808080;
  void SetUp() override {
    PaintedControls::SetUp();
    for (const char16_t* name : {u"SCROLLBAR1V", u"SCROLLBAR1H"}) Section(name, Track1, 0, 3);
    for (const char16_t* name : {u"SCROLLBAR2V", u"SCROLLBAR2H"}) Section(name, Track2, 0, 3);
    for (const char16_t* name : {u"SCROLLBTNTOP", u"SCROLLBTNBOTTOM"})
      Section(name, Arrows, Arrows, 3);
    Section(u"SCROLLSLIDERV", Thumb, 0, 3);
    manager->InitConstantIndexes();
    manager->ScrollsOptions()->SetScrollSize(17);
    manager->ScrollsOptions()->SetButtonsSize(17);
  }
  TScrollBar* AddBar(int w, int h, int pos, int page) {
    auto* bar = new TScrollBar(form.get());
    bar->SetParent(form.get());
    bar->SetKind(sbVertical);
    bar->SetBounds(10, 10, w, h);
    bar->SetPageSize(page);
    bar->SetPosition(pos);
    return bar;
  }
};

TEST_F(ScrollBarControls, TheTrackHalvesArrowsAndThumbStandWhereTheLayoutPutsThem) {
  TScrollBar* bar = AddBar(17, 100, 0, 10);
  auto& handler = Attach<TacSBWnd>(bar->Handle(), u"", bar);
  EXPECT_FALSE(bar->TabStop());
  auto shot = Printed(bar->Handle());
  // Thumb 16 long right after the top arrow; the second track half below it.
  EXPECT_EQ(handler.Rects.Slider, (TRect{0, 17, 17, 33}));
  EXPECT_EQ(At(*shot, 1, 1), Arrows);
  EXPECT_EQ(At(*shot, 8, 25), Thumb);
  EXPECT_EQ(At(*shot, 8, 60), Track2);
  EXPECT_EQ(At(*shot, 1, 98), Arrows);

  // The last position: the thumb meets the second arrow, the first half fills above it.
  bar->SetPosition(90);
  shot = Printed(bar->Handle());
  EXPECT_EQ(handler.Rects.Slider.Bottom, 83);
  EXPECT_EQ(At(*shot, 8, 40), Track1);
  EXPECT_EQ(At(*shot, 8, 80), Thumb);
}

TEST_F(ScrollBarControls, ASquareBarIsFilledWithTheTrackColour) {
  TScrollBar* bar = AddBar(17, 17, 0, 0);
  Attach<TacSBWnd>(bar->Handle(), u"", bar);
  auto shot = Printed(bar->Handle());
  for (int y = 0; y < 17; y += 4)
    for (int x = 0; x < 17; x += 4) EXPECT_EQ(At(*shot, x, y), Track1) << x << "," << y;
}

TEST_F(ScrollBarControls, AThumbDraggedAlongTheBarMovesThePosition) {
  TScrollBar* bar = AddBar(17, 100, 0, 10);
  auto& handler = Attach<TacSBWnd>(bar->Handle(), u"", bar);
  handler.Layout();
  handler.LMouseDown({8, 25});
  EXPECT_EQ(handler.Mouse.States[scpSlider], 2);
  EXPECT_EQ(handler.Mouse.ScrollCode, 5);
  // The mouse 33 pixels further down: 91 units over 50 pixels of room.
  POINT p{8, 58};
  ::ClientToScreen(bar->Handle(), &p);
  ::SendMessageW(bar->Handle(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  EXPECT_EQ(bar->Position(), 60);
  // Released away from the thumb the bar shows: the thumb is no longer hot, tracking ended.
  handler.LMouseUp({8, 58});
  EXPECT_EQ(handler.Mouse.ScrollCode, 8);
  EXPECT_EQ(handler.Mouse.States[scpSlider], 0);
}

TEST_F(ScrollBarControls, ARedrawOnWithoutOffThenAClickReturnsAndTheLockStaysAtZero) {
  TScrollBar* bar = AddBar(17, 100, 0, 10);
  auto& handler = Attach<TacSBWnd>(bar->Handle(), u"", bar);
  ::SendMessageW(bar->Handle(), WM_SETREDRAW, TRUE, 0);
  EXPECT_EQ(handler.Lock.Count, 0);
  // The control's own tracking loop ends at the release waiting in the queue.
  ::PostMessageW(bar->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(8, 95));
  ::SendMessageW(bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 95));
  EXPECT_EQ(handler.Lock.Count, 0);
  EXPECT_EQ(bar->Position(), 1);  // one line down

  // A page above the range is stored as the range + 1, the position pulled back into it.
  SCROLLINFO si{sizeof(si), SIF_PAGE | SIF_POS, 0, 0, 500, 80, 0};
  ::SetScrollInfo(bar->Handle(), SB_CTL, &si, TRUE);
  EXPECT_EQ(handler.FSI.nPage, 101u);
  EXPECT_EQ(handler.FSI.nPos, 0);
  EXPECT_EQ(handler.Lock.Count, 0);
}

}  // namespace
