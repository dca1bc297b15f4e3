// Geometry and part states of a skinned stand-alone scroll bar.
#include "skin/controls/scrollcontrol.h"

#include <algorithm>
#include <cmath>

namespace {

// Halves go to the even neighbour, as the bar's arithmetic rounds.
std::int32_t ScrollCtlNearest(double value) {
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return static_cast<std::int32_t>(std::nearbyint(value));
}

// The page less one, never negative.
std::int64_t ScrollCtlPageRest(const TacScrollValues& info) {
  // The 64-bit arithmetic keeps a zero page from wrapping to a huge value.
  return std::max<std::int64_t>(std::int64_t{info.nPage} - 1, 0);
}

// A rectangle from `from` to `to` along the bar, over its whole thickness.
TRect ScrollCtlSpan(const TacScrollControl& bar, std::int32_t from, std::int32_t to) {
  // Thickness always spans the whole bar across its axis.
  return bar.Vertical ? TRect{0, from, bar.Thickness, to} : TRect{from, 0, to, bar.Thickness};
}

std::int32_t ScrollCtlSpanLength(const TacScrollControl& bar, const TRect& r) {
  return bar.Vertical ? r.Bottom - r.Top : r.Right - r.Left;
}

bool ScrollCtlContains(const TRect& r, TPoint p) {
  // Right and bottom are exclusive.
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

}  // namespace

std::int32_t ScrollControlThumbSize(const TacScrollControl& bar) {
  const TacScrollValues& info = bar.Info;
  // A zero page gives the minimum thumb.
  if (info.nPage == 0) return ScrollControlMinThumb;
  // For nPage of at least 1 this equals nMax - nMin + 1. For min 0, max 99, page 10, Length 200
  // and ButtonSize 17: units 100, and 166 / 100 * 10 = 16.6 rounds to 17 unless the minimum is
  // larger.
  const std::int64_t units =
      std::int64_t{info.nMax} - ScrollCtlPageRest(info) + info.nPage - info.nMin;
  // Values a program set and the bar has not yet normalised may leave no units at all.
  if (units <= 0) return ScrollControlMinThumb;
  const double work = bar.Length - 2 * bar.ButtonSize;
  return std::max(ScrollControlMinThumb,
                  ScrollCtlNearest(work / static_cast<double>(units) * info.nPage));
}

std::int32_t ScrollControlPositionToCoord(const TacScrollControl& bar) {
  const std::int64_t span = std::int64_t{bar.Info.nMax} - bar.Info.nMin -
                            ScrollCtlPageRest(bar.Info);
  // An empty span puts the thumb centre in the middle of the bar.
  if (span <= 0) return bar.Length / 2;
  const std::int32_t s = ScrollControlThumbSize(bar);
  const double room = bar.Length - 2 * bar.ButtonSize - s;
  // Continuing the example with s = 17: span 90 and room 149, so CurrPos 30 gives 17 + 8 +
  // round(49.7) = 75. The result is the thumb's centre, not its start.
  return bar.ButtonSize + s / 2 +
         ScrollCtlNearest(room / static_cast<double>(span) *
                          static_cast<double>(std::int64_t{bar.CurrPos} - bar.Info.nMin));
}

std::int32_t ScrollControlCoordToPosition(const TacScrollControl& bar, std::int32_t along) {
  const std::int32_t s = ScrollControlThumbSize(bar);
  const std::int32_t room = bar.Length - 2 * bar.ButtonSize - s;
  // Disabled bars and bars with no travel return 0, not nMin.
  if (!bar.Enabled || room == 0) return 0;
  const double span = static_cast<double>(std::int64_t{bar.Info.nMax} - bar.Info.nMin -
                                          ScrollCtlPageRest(bar.Info));
  // This inverts the previous step with a fractional half thumb: along 75 gives 90 * 49.5 / 149 =
  // 29.9, rounded to 30.
  return bar.Info.nMin +
         ScrollCtlNearest(span * (along - bar.ButtonSize - s / 2.0) / room);
}

TacScrollControlRects ScrollControlRects(const TacScrollControl& bar) {
  const std::int32_t half = bar.Length / 2;
  const std::int32_t centre = ScrollControlPositionToCoord(bar);
  const std::int32_t s = ScrollControlThumbSize(bar);
  TacScrollControlRects r;
  // Both buttons are cut at half the length, so on a short bar they meet and never overlap.
  r.Btn1 = ScrollCtlSpan(bar, 0, std::min(bar.ButtonSize, half));
  r.Btn2 = ScrollCtlSpan(bar, std::max(bar.Length - bar.ButtonSize, half), bar.Length);
  // The two bar parts split at the thumb's centre, not at its edges.
  r.Bar1 = ScrollCtlSpan(bar, 0, centre);
  r.Bar2 = ScrollCtlSpan(bar, centre, bar.Length);
  // Centre 75 and s = 17 give 66.5, which rounds to 66, so the slider spans 66 to 83.
  std::int32_t start = ScrollCtlNearest(centre - s / 2.0);
  if (bar.Props.Max == bar.Props.Min)
    start = bar.Vertical ? r.Btn1.Bottom : r.Btn1.Right;
  // At the last position a vertical thumb meets the second button exactly, whatever rounding
  // the centre went through.
  else if (bar.Vertical && bar.Props.Max - bar.Props.PageSize == bar.Props.Position)
    start = r.Btn2.Top - s;
  r.Slider = ScrollCtlSpan(bar, start, start + s);
  return r;
}

bool ScrollControlThumbFits(const TacScrollControl& bar, const TacScrollControlRects& rects) {
  // The button spans come from the rects, so the check uses the buttons as cut at half the length.
  return bar.Length - ScrollCtlSpanLength(bar, rects.Btn1) -
             ScrollCtlSpanLength(bar, rects.Btn2) >=
         ScrollControlThumbSize(bar);
}

void SetScrollCtlPartState(TacScrollCtlStates& states, std::int32_t part, std::int32_t state) {
  // Parts out of range or already in the state are left alone.
  if (part < scpBtn1 || part > scpSlider || states[part] == state) return;
  states[part] = state;
  if (state != 1 && state != 2) return;
  const TacScrollCtlStates keep = states;
  // A hot or pressed part resets every other index to the pattern {0, 0, 1, 1, 0} and keeps its
  // own state.
  states = {0, 0, 1, 1, 0};
  states[part] = keep[part];
}

void ScrollCtlMouseEnter(TacScrollCtlStates& states) {
  states[scpBar1] = 1;
  states[scpBar2] = 1;
}

void ScrollCtlMouseLeave(TacScrollCtlStates& states) {
  states[scpBtn1] = 0;
  states[scpBtn2] = 0;
  // While the thumb is pressed, a leave keeps the thumb and both bar parts as they are.
  if (states[scpSlider] == 2) return;
  states[scpSlider] = 0;
  states[scpBar1] = 0;
  states[scpBar2] = 0;
}

void ScrollCtlMouseDown(TacScrollCtlMouse& m, const TacScrollControl& bar,
                        const TacScrollControlRects& rects, TPoint p, std::int32_t barHot) {
  if (!bar.Enabled) return;
  m.MouseOffset = 0;
  TacScrollCtlStates& st = m.States;
  // Parts are tested in order: buttons, slider, first bar part, and the rest counts as the second
  // bar part.
  if (ScrollCtlContains(rects.Btn1, p)) {
    if (st[scpBtn1] != 2) {
      // The button codes are set only on a fresh press.
      m.ScrollCode = 0;
      SetScrollCtlPartState(st, scpBtn1, 2);
    }
  } else if (ScrollCtlContains(rects.Btn2, p)) {
    if (st[scpBtn2] != 2) {
      SetScrollCtlPartState(st, scpBtn2, 2);
      m.ScrollCode = 1;
    }
  } else if (ScrollCtlContains(rects.Slider, p)) {
    m.ScrollCode = 5;
    if (st[scpSlider] != 2) {
      // The offset between the position under the cursor and the current position keeps the grab
      // point during a drag.
      m.MouseOffset =
          ScrollControlCoordToPosition(bar, bar.Vertical ? p.Y : p.X) - bar.Props.Position;
      SetScrollCtlPartState(st, scpSlider, 2);
    }
  } else if (ScrollCtlContains(rects.Bar1, p)) {
    m.ScrollCode = 2;
    if (st[scpBar1] != 2) {
      SetScrollCtlPartState(st, scpBar1, 2);
      // The other bar part takes barHot.
      SetScrollCtlPartState(st, scpBar2, barHot);
    }
  } else {
    m.ScrollCode = 3;
    if (st[scpBar2] != 2) {
      SetScrollCtlPartState(st, scpBar2, 2);
      SetScrollCtlPartState(st, scpBar1, barHot);
    }
  }
}

void ScrollCtlMouseUp(TacScrollCtlMouse& m, const TacScrollControl& bar,
                      const TacScrollControlRects& rects, TPoint p, std::int32_t barHot) {
  if (!bar.Enabled) return;
  TacScrollCtlStates& st = m.States;
  const bool onThumb = ScrollCtlContains(rects.Slider, p);
  // Releasing over the thumb, or after a thumb drag anywhere, sets both bar parts to barHot; a
  // pressed thumb becomes hot only if the cursor is still over it.
  if (onThumb || st[scpSlider] == 2) {
    const bool thumbPressed = st[scpSlider] == 2;
    st[scpBar1] = barHot;
    st[scpBar2] = st[scpBar1];
    if (thumbPressed) st[scpSlider] = onThumb ? 1 : 0;
  } else if (ScrollCtlContains(rects.Btn1, p) && st[scpBtn1] == 2) {
    SetScrollCtlPartState(st, scpBtn1, 1);
  } else if (ScrollCtlContains(rects.Btn2, p) && st[scpBtn2] == 2) {
    SetScrollCtlPartState(st, scpBtn2, 1);
  } else if (st[scpBar1] == 2) {
    SetScrollCtlPartState(st, scpBar1, barHot);
  } else if (st[scpBar2] == 2) {
    SetScrollCtlPartState(st, scpBar2, barHot);
  }
  // Code 8 is set on every enabled release, even when no part matched.
  m.ScrollCode = 8;
}

bool ApplyScrollControlInfo(TacScrollValues& info, std::uint32_t mask,
                            const TacScrollValues& given) {
  constexpr std::uint32_t rangeBit = 1, pageBit = 2, posBit = 4;
  const TacScrollValues before = info;
  if (mask & pageBit) info.nPage = given.nPage;
  if (mask & posBit) info.nPos = given.nPos;
  if (mask & rangeBit) {
    const bool valid = given.nMax >= given.nMin;
    // A reversed range becomes 0 to 0.
    info.nMin = valid ? given.nMin : 0;
    info.nMax = valid ? given.nMax : 0;
  }
  // Only a changed range reports true; page and position changes never do.
  return (mask & rangeBit) && (info.nMin != before.nMin || info.nMax != before.nMax);
}

void NormaliseScrollControlInfo(TacScrollValues& info) {
  // For min 0, max 99 and page 150, the page becomes 100 and the last position is 99 - 99 = 0, so
  // position 120 becomes 0.
  const std::int64_t range = std::int64_t{info.nMax} - info.nMin + 1;
  if (std::int64_t{info.nPage} > range)
    info.nPage = static_cast<std::uint32_t>(std::max<std::int64_t>(range, 0));
  const std::int64_t last = std::int64_t{info.nMax} - ScrollCtlPageRest(info);
  info.nPos = static_cast<std::int32_t>(
      std::max<std::int64_t>(std::min<std::int64_t>(info.nPos, last), info.nMin));
}

TRect ScrollButtonRect(const TRect& r, std::int32_t side, bool grows, TPoint element) {
  // Side 0 extends right, 1 down, 2 left and 3 up by the element's size less 17; other sides and
  // non-growing buttons are unchanged.
  if (!grows) return r;
  TRect out = r;
  switch (side) {
    case 0: out.Right += element.X - 17; break;
    case 1: out.Bottom += element.Y - 17; break;
    case 2: out.Left -= element.X - 17; break;
    case 3: out.Top -= element.Y - 17; break;
    default: break;
  }
  return out;
}
