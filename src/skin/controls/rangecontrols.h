// Layout rules of skinned up-down buttons and track bars: the two halves of an up-down and the
// state each shows, and a track bar's channel, tick positions, tick marks and the way its
// thumb image is drawn. Plain numbers, so the window-bound handlers and the host tests share
// them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "base/graphtypes.h"

// The halves of an up-down W x H: for an odd size both take the middle row (column).
std::pair<TRect, TRect> UpDownButtonRects(TPoint size, bool vertical, std::int32_t leftOffset);
// The states of the halves for the cursor at `cursor` (window coordinates): outside both 0;
// inside, the half under it hot (1) or pressed (2) and the other 0. The first half's area
// is the window less its last H div 2 rows (W div 2 columns).
std::pair<std::int32_t, std::int32_t> UpDownButtonStates(TPoint size, bool vertical,
                                                         TPoint cursor, bool mousePressed);
// Where an element of size stands centred in r.
TPoint CentredInRect(const TRect& r, TPoint element);

// Track-bar style bits the layout reads.
constexpr std::uint32_t TrackBarVertStyle = 0x2;
constexpr std::uint32_t TrackBarTopStyle = 0x4;
constexpr std::uint32_t TrackBarBothStyle = 0x8;
constexpr std::uint32_t TrackBarNoTicksStyle = 0x10;

// Where the ticks stand: 0 bottom (right), 1 top (left), 2 both sides.
std::int32_t TrackBarTickMarks(std::uint32_t style);
// The channel of a vertical track bar upright: a reported channel that lies across the track
// has its axes swapped.
TRect TrackBarChannelRect(const TRect& reported, bool vertical);
// The channel narrowed to the skin's channel element, centred across the track.
TRect SliderChannelRect(const TRect& channel, bool vertical, TPoint element);

// Tick positions along the track for `count` ticks, and the distance between two of them.
// One tick stands at the channel's start plus half the thumb; none gives none.
struct TacTickLayout {
  double Step = 0;
  std::vector<std::int32_t> Positions;
};
TacTickLayout TrackBarTicks(const TRect& channel, const TRect& thumb, std::int32_t count,
                            bool vertical);
// The points at which ticks are drawn, for each position and each side the tick marks ask for,
// tickHeight long, clear of the thumb.
std::vector<TPoint> TrackBarTickPoints(const TRect& channel, const TRect& thumb, bool vertical,
                                       std::int32_t tickMarks, std::int32_t tickHeight,
                                       const std::vector<std::int32_t>& positions);
// The rectangle a tick without a skin element is framed in: 2 x tickHeight across a
// horizontal track, tickHeight x 2 across a vertical one.
TRect PlainTickRect(TPoint p, bool horizontal, std::int32_t tickHeight);

// How the thumb element is drawn: straight into the cache, or through a work bitmap of the
// element's size, mirrored across the track when the ticks stand on the top (left) only.
enum class TacThumbDrawing : std::int32_t { Direct, Resampled, ResampledMirrored };
TacThumbDrawing TrackBarThumbDrawing(const TRect& thumb, bool vertical, std::int32_t tickMarks,
                                     TPoint element);
