// Up-down and track-bar handlers on the system's controls: each half of an up-down in its own
// state (an odd height shares the middle row), plain sunken ticks where the layout puts them,
// none for a bar without ticks, a bar that reports a single tick, and a vertical channel
// reported upright or across.
#include "skin/controls/rangectl_win.h"

#include <commctrl.h>

#include "painted_fixture.h"
#include "skin/controls/rangecontrols.h"

namespace {

// Reports a single tick whatever the range. Every other message goes to the procedure that
// SubclassedBelow returns.
LRESULT CALLBACK OneTickTrackProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == TBM_GETNUMTICS) return 1;
  return ::CallWindowProcW(SubclassedBelow(), wnd, msg, wParam, lParam);
}

// Answers the channel with its axes swapped, as some systems report a vertical one.
LRESULT CALLBACK AcrossChannelTrackProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The lower procedure runs first so the rect is filled before its x and y are swapped.
  const LRESULT result = ::CallWindowProcW(SubclassedBelow(), wnd, msg, wParam, lParam);
  if (msg == TBM_GETCHANNELRECT) {
    RECT& r = *reinterpret_cast<RECT*>(lParam);
    r = {r.top, r.left, r.bottom, r.right};
  }
  return result;
}

// The up-down sections keep Normal, Hot and Pressed as their state 0, 1 and 2 colours.
// InitConstantIndexes is called only once all sections exist.
class RangeControls : public PaintedControls {
 protected:
  static constexpr TColor Normal = 0xA0A0A0, Hot = 0x00C0C0, Pressed = 0x004080;
  void SetUp() override {
    PaintedControls::SetUp();
    for (const char16_t* name : {u"UPDOWNBTN_TOP", u"UPDOWNBTN_BOTTOM"}) {
      const std::int32_t i = Section(name, Normal, 0, 3);
      manager->gd[static_cast<std::size_t>(i)].Props[1].Color = Hot;
      manager->gd[static_cast<std::size_t>(i)].Props[2].Color = Pressed;
    }
    Section(u"TRACKBAR", 0xE0E0E0);
    manager->InitConstantIndexes();
  }
  // Range 0..maxValue at tick frequency 1 gives maxValue + 1 ticks, so maxValue 10 gives eleven.
  HWND TrackBar(DWORD style, int maxValue) {
    HWND wnd = Native(TRACKBAR_CLASSW, style, L"", 10, 10, 230, 40);
    ::SendMessageW(wnd, TBM_SETRANGE, TRUE, MAKELPARAM(0, maxValue));
    ::SendMessageW(wnd, TBM_SETTICFREQ, 1, 0);
    return wnd;
  }
  struct TTrackParts {
    RECT Channel{}, Thumb{};
    // Where the first tick below the channel starts.
    TPoint FirstTickBelow() const {
      // d is the same offset TrackBarTickPoints uses: half the thumb's height over the channel,
      // plus 2. The x is half a thumb in from the channel's left, as in TrackBarTicks.
      const int d = ((Thumb.bottom - Thumb.top) - (Channel.bottom - Channel.top)) / 2 + 2;
      return {Channel.left + (Thumb.right - Thumb.left) / 2, Channel.bottom + d};
    }
  };
  // The rects are asked of the control itself, so the expected points follow whatever sizes the
  // system lays out.
  static TTrackParts Parts(HWND wnd) {
    TTrackParts parts;
    ::SendMessageW(wnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&parts.Channel));
    ::SendMessageW(wnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&parts.Thumb));
    return parts;
  }
};

// Rows 1 and 10 lie only in the top half. Row 11 is in both halves' rects yet must show the bottom
// half's colour, and row 21 lies only in the bottom half.
TEST_F(RangeControls, EachHalfOfAnUpDownShowsItsOwnStateAndTheSecondTakesTheMiddleRow) {
  HWND wnd = Native(UPDOWN_CLASSW, 0, L"", 10, 10, 17, 23);
  auto& handler = Attach<TacSpinWnd>(wnd);
  const struct {
    int First, Second;
    TColor Top, Bottom;
  } cases[] = {{1, 0, Hot, Normal}, {0, 2, Normal, Pressed}, {2, 0, Pressed, Normal}};
  for (const auto& c : cases) {
    // The states are set directly and the cache is rebuilt for each case.
    handler.Btn1State = c.First;
    handler.Btn2State = c.Second;
    handler.PrepareCache();
    TBitmap& cache = *handler.SkinData->FCacheBmp;
    EXPECT_EQ(At(cache, 1, 1), c.Top) << c.First;
    EXPECT_EQ(At(cache, 1, 10), c.Top) << c.First;
    EXPECT_EQ(At(cache, 1, 11), c.Bottom) << c.Second;
    EXPECT_EQ(At(cache, 1, 21), c.Bottom) << c.Second;
  }
}

TEST_F(RangeControls, TicksWithoutAnElementAreSunkenAndATicklessBarHasNone) {
  HWND ticked = TrackBar(TBS_AUTOTICKS, 10);
  HWND plain = TrackBar(TBS_NOTICKS, 10);
  auto& handler = Attach<TacTrackWnd>(ticked);
  Attach<TacTrackWnd>(plain);
  auto shot = Printed(ticked);
  const TTrackParts parts = Parts(ticked);
  // Eleven ticks share the channel less the thumb.
  EXPECT_DOUBLE_EQ(handler.iStep, ((parts.Channel.right - parts.Channel.left) -
                                   (parts.Thumb.right - parts.Thumb.left)) /
                                      10.0);
  // A plain tick is 2 wide and 4 long. Shadow shows at its first pixel, and white shows at its
  // second column three rows down, which gives the sunken look.
  const TPoint p = parts.FirstTickBelow();
  EXPECT_EQ(At(*shot, p.X, p.Y), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(*shot, p.X + 1, p.Y + 3), clWhite);
  auto plainShot = Printed(plain);
  const TPoint q = Parts(plain).FirstTickBelow();
  // With TBS_NOTICKS the same place shows only the TRACKBAR section.
  EXPECT_EQ(At(*plainShot, q.X, q.Y), TColor(0xE0E0E0));
}

// Only the one reported tick is drawn. Twenty pixels right of it shows the section's colour.
TEST_F(RangeControls, ABarReportingOneTickDrawsItAtTheChannelStartPlusHalfTheThumb) {
  HWND wnd = TrackBar(TBS_AUTOTICKS, 10);
  SubclassForTest(wnd, &OneTickTrackProc);
  Attach<TacTrackWnd>(wnd);
  auto shot = Printed(wnd);
  const TPoint p = Parts(wnd).FirstTickBelow();
  EXPECT_EQ(At(*shot, p.X, p.Y), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(*shot, p.X + 20, p.Y), TColor(0xE0E0E0));
}

TEST_F(RangeControls, AVerticalBarPaintsTheSameWhicheverWayItsChannelIsReported) {
  HWND upright = Native(TRACKBAR_CLASSW, TBS_VERT | TBS_AUTOTICKS, L"", 10, 10, 40, 150);
  HWND across = Native(TRACKBAR_CLASSW, TBS_VERT | TBS_AUTOTICKS, L"", 60, 10, 40, 150);
  for (HWND wnd : {upright, across}) {
    ::SendMessageW(wnd, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    ::SendMessageW(wnd, TBM_SETTICFREQ, 1, 0);
  }
  SubclassForTest(across, &AcrossChannelTrackProc);
  Attach<TacTrackWnd>(upright);
  Attach<TacTrackWnd>(across);
  RECT channel{}, thumb{};
  ::SendMessageW(upright, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  ::SendMessageW(upright, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  // The upright bar must really answer upright, or both bars would report their channels the same
  // way and the comparison would prove nothing.
  ASSERT_GT(channel.bottom - channel.top, channel.right - channel.left) << "Wine answers upright";
  auto first = Printed(upright);
  auto second = Printed(across);
  // The first tick right of the channel, clear of the thumb.
  const int d = ((thumb.right - thumb.left) - (channel.right - channel.left)) / 2 + 2;
  // For a vertical bar, d uses the widths and the tick x lies d right of the channel. The y lies
  // half a thumb below the channel's top.
  const TPoint tick{channel.right + d, channel.top + (thumb.bottom - thumb.top) / 2};
  EXPECT_EQ(At(*first, tick.X, tick.Y), ColorToRGB(clBtnShadow));
  // Every pixel must match, so the handler of the across bar must turn its channel upright before
  // laying out ticks and thumb.
  for (int y = 0; y < first->Height(); ++y)
    for (int x = 0; x < first->Width(); ++x)
      ASSERT_EQ(At(*first, x, y), At(*second, x, y)) << x << "," << y;
}

}  // namespace
