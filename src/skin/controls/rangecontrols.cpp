// Layout of skinned up-down buttons and track bars.
#include "skin/controls/rangecontrols.h"

#include <cmath>

// For an odd size both halves include the middle row (column); for H = 5 the first is rows 0 to 3
// and the second rows 2 to 5, while for H = 4 they meet at row 2. Only vertical halves start at
// leftOffset; horizontal ones ignore it.
std::pair<TRect, TRect> UpDownButtonRects(TPoint size, bool vertical, std::int32_t leftOffset) {
  const std::int32_t w = size.X, h = size.Y;
  if (vertical)
    return {{leftOffset, 0, w, h / 2 + h % 2}, {leftOffset, h / 2, w, h}};
  return {{0, 0, w / 2 + w % 2, h}, {w / 2, 0, w, h}};
}

std::pair<std::int32_t, std::int32_t> UpDownButtonStates(TPoint size, bool vertical,
                                                         TPoint cursor, bool mousePressed) {
  // The right and bottom edges are exclusive, so a cursor at X = size.X counts as outside and both
  // halves show state 0.
  if (cursor.X < 0 || cursor.Y < 0 || cursor.X >= size.X || cursor.Y >= size.Y) return {0, 0};
  const std::int32_t state = mousePressed ? 2 : 1;
  // The row (column) shared by both rectangles counts as the first half's; for H = 5 rows 0 to 2
  // belong to the first and rows 3 and 4 to the second.
  const bool first = vertical ? cursor.Y < size.Y - size.Y / 2 : cursor.X < size.X - size.X / 2;
  return first ? std::pair{state, 0} : std::pair{0, state};
}

TPoint CentredInRect(const TRect& r, TPoint element) {
  // Integer division rounds the offset toward zero; a 4-wide element in a 10-wide rect stands at
  // Left + 3, and an element larger than r gets a negative offset.
  return {(r.Right - r.Left - element.X) / 2 + r.Left, (r.Bottom - r.Top - element.Y) / 2 + r.Top};
}

std::int32_t TrackBarTickMarks(std::uint32_t style) {
  // The both-sides bit wins over the top bit; with neither set the result is 0, ticks on the
  // bottom (right).
  if (style & TrackBarBothStyle) return 2;
  return (style & TrackBarTopStyle) ? 1 : 0;
}

TRect TrackBarChannelRect(const TRect& reported, bool vertical) {
  // Some systems already answer a vertical channel upright; only one lying across is turned.
  const bool across = reported.Right - reported.Left > reported.Bottom - reported.Top;
  if (!vertical || !across) return reported;
  // Left and Top trade places, as do Right and Bottom: {5, 20, 100, 30} becomes {20, 5, 30, 100}.
  return {reported.Top, reported.Left, reported.Bottom, reported.Right};
}

TRect SliderChannelRect(const TRect& channel, bool vertical, TPoint element) {
  TRect r = channel;
  if (vertical) {
    // For a 20-wide channel and a 6-wide element, Left moves in by (20 - 6 + 1) / 2 = 7 and Right
    // lies element.X - 1 = 5 beyond it.
    r.Left = channel.Left + (channel.Right - channel.Left - element.X + 1) / 2;
    r.Right = r.Left + element.X - 1;
  } else {
    r.Top = channel.Top + (channel.Bottom - channel.Top - element.Y + 1) / 2;
    r.Bottom = r.Top + element.Y - 1;
  }
  return r;
}

TacTickLayout TrackBarTicks(const TRect& channel, const TRect& thumb, std::int32_t count,
                            bool vertical) {
  // Only the axis along the track is read from both rectangles here.
  const std::int32_t chStart = vertical ? channel.Top : channel.Left;
  const std::int32_t chLength = vertical ? channel.Bottom - channel.Top : channel.Right - channel.Left;
  const std::int32_t thLength = vertical ? thumb.Bottom - thumb.Top : thumb.Right - thumb.Left;
  TacTickLayout layout;
  if (count <= 0) return layout;
  // One tick has no distance to the next: dividing by count - 1 would be by zero.
  if (count > 1) layout.Step = static_cast<double>(chLength - thLength) / (count - 1);
  // Continuing the example: i * 20 + 10 + 10 gives 20, 40, 60, 80, 100. thLength / 2 is integer
  // division before the double sum, and nearbyint rounds under the current rounding mode.
  for (std::int32_t i = 0; i < count; ++i)
    layout.Positions.push_back(static_cast<std::int32_t>(
        std::nearbyint(i * layout.Step + chStart + thLength / 2)));
  return layout;
}

std::vector<TPoint> TrackBarTickPoints(const TRect& channel, const TRect& thumb, bool vertical,
                                       std::int32_t tickMarks, std::int32_t tickHeight,
                                       const std::vector<std::int32_t>& positions) {
  const std::int32_t thumbThick = vertical ? thumb.Right - thumb.Left : thumb.Bottom - thumb.Top;
  const std::int32_t chThick = vertical ? channel.Right - channel.Left : channel.Bottom - channel.Top;
  // d puts the ticks past the thumb's overhang beyond the channel plus 2; a 20-thick thumb over a
  // 4-thick channel gives d = 10.
  const std::int32_t d = (thumbThick - chThick) / 2 + 2;
  std::vector<TPoint> points;
  for (const std::int32_t pos : positions) {
    // Value 1 gives top (left) only, 0 bottom (right) only, 2 both, top first for each position;
    // any other value yields no points.
    if (tickMarks == 1 || tickMarks == 2)
      points.push_back(vertical ? TPoint{channel.Left - d - tickHeight, pos}
                                : TPoint{pos, channel.Top - d - tickHeight});
    if (tickMarks == 0 || tickMarks == 2)
      points.push_back(vertical ? TPoint{channel.Right + d, pos} : TPoint{pos, channel.Bottom + d});
  }
  return points;
}

TRect PlainTickRect(TPoint p, bool horizontal, std::int32_t tickHeight) {
  return horizontal ? Bounds(p.X, p.Y, 2, tickHeight) : Bounds(p.X, p.Y, tickHeight, 2);
}

TacThumbDrawing TrackBarThumbDrawing(const TRect& thumb, bool vertical, std::int32_t tickMarks,
                                     TPoint element) {
  const std::int32_t w = thumb.Right - thumb.Left, h = thumb.Bottom - thumb.Top;
  const bool topOnly = tickMarks == 1;
  // The thumb is drawn directly only when the ticks are not top-only and either its thickness
  // across the track is 23 or it already matches the element's size. Top-only ticks always take
  // the mirrored path.
  if (!topOnly && ((vertical ? w : h) == 23 || (w == element.X && h == element.Y)))
    return TacThumbDrawing::Direct;
  return topOnly ? TacThumbDrawing::ResampledMirrored : TacThumbDrawing::Resampled;
}
