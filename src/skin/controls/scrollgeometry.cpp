// Scroll-bar geometry. Scroll information is 32-bit and may be anything a program set, so sums
// of it wrap as the system's own 32-bit arithmetic does instead of overflowing.
#include "skin/controls/scrollgeometry.h"

#include <algorithm>

#include "base/muldiv.h"

namespace {

// Keeps the low 32 bits and reads them as signed: 2^31 becomes INT32_MIN, as 32-bit arithmetic
// would give.
std::int32_t Wrap32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::int32_t BarStart(const TacBarGeometry& bar, const TRect& r) {
  return bar.Vertical ? r.Top : r.Left;
}

std::int32_t BarEnd(const TacBarGeometry& bar, const TRect& r) {
  return bar.Vertical ? r.Bottom : r.Right;
}

}  // namespace

// nMax is compared unsigned against the page, so a negative nMax passes that test: nMin -10, nMax
// -1, page 5 counts as a range. A zero nMax never does.
bool HasScrollRange(const TacScrollValues& info) {
  return static_cast<std::uint32_t>(info.nMax) >= info.nPage && info.nMax > info.nMin &&
         info.nMax != 0;
}

// The thumb takes page/range of the room between the arrows, then at least the minimum (19 when
// there are no arrows). Length 234, arrows 17, range 0..99, page 25: work 200, size 50. With nPos
// 30 the offset is 30·150/75 = 60, so Start = 17 + 60 = 77.
TacThumb GetThumbGeometry(const TacBarGeometry& bar, const TRect& barRect) {
  const std::int32_t btn = bar.ArrowLength;
  const std::int32_t length = BarEnd(bar, barRect) - BarStart(bar, barRect);
  const std::int32_t range = Wrap32(std::int64_t{bar.Info.nMax} - bar.Info.nMin + 1);
  const std::int32_t work = length - 2 * btn;
  const std::int32_t page = Wrap32(bar.Info.nPage);
  TacThumb thumb;
  if (bar.Info.nPage == 0)
    thumb.Size = std::max(btn, bar.MinThumbSize);
  else
    thumb.Size = range > 0 ? SysMulDiv(page, work, range) : 0;
  if (btn == 0 && thumb.Size < 19)
    thumb.Size = 19;
  else
    thumb.Size = std::max(thumb.Size, bar.MinThumbSize);
  std::int32_t offset = 0;
  if (range > 0) {
    // A range equal to the page divides by zero: the system's -1 ends at the track's start.
    offset = SysMulDiv(Wrap32(std::int64_t{bar.Info.nPos} - bar.Info.nMin), work - thumb.Size,
                       Wrap32(std::int64_t{range} - std::max<std::uint32_t>(1, bar.Info.nPage)));
    // The clamp keeps the thumb inside the track; max(0, …) stops a thumb longer than the track
    // from giving an inverted clamp range.
    offset = std::clamp(offset, 0, std::max(0, work - thumb.Size));
  }
  thumb.Start = BarStart(bar, barRect) + btn + offset;
  return thumb;
}

// Points outside the bar's thickness hit nothing. Arrows that would overlap are each cut to half
// the length: 30 with arrows of 17 gives 15. The thumb is still placed with the full arrow length.
TacScrollPart ScrollBarHitTest(const TacBarGeometry& bar, const TRect& barRect, TPoint p,
                               bool shiftDown) {
  const std::int32_t across = bar.Vertical ? p.X : p.Y;
  const std::int32_t acrossStart = bar.Vertical ? barRect.Left : barRect.Top;
  const std::int32_t acrossEnd = bar.Vertical ? barRect.Right : barRect.Bottom;
  if (across < acrossStart || across >= acrossEnd) return spNone;
  const std::int32_t along = bar.Vertical ? p.Y : p.X;
  const std::int32_t start = BarStart(bar, barRect);
  const std::int32_t end = BarEnd(bar, barRect);
  const std::int32_t length = end - start;
  std::int32_t btn = bar.ArrowLength;
  const std::int32_t work = length - 2 * btn;
  const TacThumb thumb = GetThumbGeometry(bar, barRect);
  if (2 * btn >= length) btn = length / 2;
  if (along >= start && along < start + btn) return spFirstArrow;
  if (along >= end - btn && along < end) return spSecondArrow;
  // A thumb filling the whole track leaves no thumb or track parts to hit.
  if (thumb.Size >= work) return spNone;
  if (along >= thumb.Start && along < thumb.Start + thumb.Size) return spThumb;
  // With Shift down, a click on either track part is a jump instead of a page step.
  if (along >= start + btn && along < thumb.Start) return shiftDown ? spJump : spTrackBefore;
  if (along >= thumb.Start + thumb.Size && along < end - btn)
    return shiftDown ? spJump : spTrackAfter;
  return spNone;
}

// Unlike GetThumbGeometry, the reference size divides by nMax − nMin without the + 1. Out-of-range
// results fall back to the minimum, capped at one pixel under the track.
bool ScrollThumbDrawn(const TacBarGeometry& bar, std::int32_t barLength) {
  const std::int32_t work = barLength - 2 * bar.ArrowLength;
  std::int32_t reference = SysMulDiv(Wrap32(bar.Info.nPage), work,
                                     Wrap32(std::int64_t{bar.Info.nMax} - bar.Info.nMin));
  if (reference < bar.MinThumbSize || reference >= work - 1)
    reference = std::min(bar.MinThumbSize, work - 1);
  // The vertical painter asks for a thumb of some size where the horizontal one asks for a
  // reference above zero; the thumb is never shorter than the minimum, so only the upper bound
  // tells them apart.
  const bool sized = bar.Vertical ? GetThumbGeometry(bar, Rect(0, 0, 0, barLength)).Size > 0
                                  : reference > 0;
  return sized && reference <= work;
}

// In 64 bits, so nMax − page cannot overflow. Range 0..99 with page 10 gives highest 90, and 95
// becomes 90. A zero page allows up to nMax; a page larger than the range pins the position at
// nMin.
std::int32_t ClampThumbPosition(const TacScrollValues& info, std::int64_t position) {
  const std::int64_t pageLess =
      std::max<std::int64_t>(std::int64_t{info.nPage} - 1, 0);
  const std::int64_t highest = std::max<std::int64_t>(info.nMin, info.nMax - pageLess);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(position, info.nMin, highest));
}

TacThumbDrag ThumbDragStep(const TacBarGeometry& bar, const TRect& barRect,
                           std::int32_t thumbSize, std::int32_t mouse,
                           std::int32_t mouseOffset) {
  const std::int32_t trackStart = BarStart(bar, barRect) + bar.ArrowLength;
  const std::int32_t trackEnd = BarEnd(bar, barRect) - bar.ArrowLength;
  TacThumbDrag drag;
  // The thumb's leading edge stays inside the track; if the track is shorter than the thumb,
  // trackStart wins because max is applied last.
  drag.Pixel = std::max(trackStart, std::min(mouse - mouseOffset, trackEnd - thumbSize));
  const std::int32_t moved = drag.Pixel - trackStart;
  std::int32_t position = moved;
  // Track 17..217, thumb 50, mouse 107 with offset 10: pixel 97, moved 80, position 80·75/150 =
  // 40. Below a range of 1 the raw pixel distance is used.
  if (std::int64_t{bar.Info.nMax} - bar.Info.nMin >= 1)
    position = SysMulDiv(
        moved, Wrap32(std::int64_t{bar.Info.nMax} - bar.Info.nMin - bar.Info.nPage + 1),
        trackEnd - trackStart - thumbSize);
  drag.Position = ClampThumbPosition(bar.Info, std::int64_t{bar.Info.nMin} + position);
  return drag;
}

// Spans the width between the side edges, less the vertical bar on whichever side it sits, and
// rests on the bottom edge.
TRect HorzScrollBarRect(const TacScrollFrame& frame, const TRect& windowRect) {
  TRect r = windowRect;
  if (frame.LeftScrollbar) {
    r.Left += frame.VertThickness + frame.cxLeftEdge;
    r.Right -= frame.cxRightEdge;
  } else {
    r.Left += frame.cxLeftEdge;
    r.Right -= frame.VertThickness + frame.cxRightEdge;
  }
  r.Bottom -= frame.cyBottomEdge;
  r.Top = r.Bottom - frame.HorzThickness;
  return r;
}

// Runs from the top edge down to the horizontal bar, against the left or right edge.
TRect VertScrollBarRect(const TacScrollFrame& frame, const TRect& windowRect) {
  TRect r = windowRect;
  r.Top += frame.cyTopEdge;
  r.Bottom -= frame.HorzThickness + frame.cyBottomEdge;
  if (frame.LeftScrollbar) {
    r.Left += frame.cxLeftEdge;
    r.Right = r.Left + frame.VertThickness;
  } else {
    r.Right -= frame.cxRightEdge;
    r.Left = r.Right - frame.VertThickness;
  }
  return r;
}

// The square where the two bars' rectangles would meet, sized by both thicknesses.
TRect ScrollCornerRect(const TacScrollFrame& frame, const TRect& windowRect) {
  TRect r;
  r.Bottom = windowRect.Bottom - frame.cyBottomEdge;
  r.Top = r.Bottom - frame.HorzThickness;
  if (frame.LeftScrollbar) {
    r.Left = windowRect.Left + frame.cxLeftEdge;
    r.Right = r.Left + frame.VertThickness;
  } else {
    r.Right = windowRect.Right - frame.cxRightEdge;
    r.Left = r.Right - frame.VertThickness;
  }
  return r;
}

// The edges are the proposed window rect less the client rect. Each bar is shown only if the
// client has at least its thickness; a hidden bar's stored thickness is 0, so the rect functions
// above lay out without it. Client height 10 with a horizontal bar of 17 shows no horizontal bar.
TacBarsVisible FitScrollBars(TacScrollFrame& frame, const TRect& proposed, TRect& client,
                             bool hasHorz, bool hasVert, std::int32_t horzThickness,
                             std::int32_t vertThickness) {
  frame.cxLeftEdge = client.Left - proposed.Left;
  frame.cxRightEdge = proposed.Right - client.Right;
  frame.cyTopEdge = client.Top - proposed.Top;
  frame.cyBottomEdge = proposed.Bottom - client.Bottom;
  TacBarsVisible visible;
  if (hasHorz && client.Bottom - client.Top >= horzThickness) {
    client.Bottom -= horzThickness;
    visible.Horz = true;
  }
  if (hasVert && client.Right - client.Left >= vertThickness) {
    if (frame.LeftScrollbar)
      client.Left += vertThickness;
    else
      client.Right -= vertThickness;
    visible.Vert = true;
  }
  frame.HorzThickness = visible.Horz ? horzThickness : 0;
  frame.VertThickness = visible.Vert ? vertThickness : 0;
  return visible;
}
