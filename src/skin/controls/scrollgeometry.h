// Where the parts of a skinned scroll bar lie: the thumb, the part under a point, the position a
// dragged thumb stands for, and the bars' rectangles in a window's non-client area. Plain
// numbers in, plain numbers out, so the window-bound handlers and the host tests share them.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"

// The parts of a bar, numbered as the scroll codes they send.
enum TacScrollPart : std::int32_t {
  spNone = -1,
  spFirstArrow = 0,  // SB_LINEUP
  spSecondArrow = 1,  // SB_LINEDOWN
  spTrackBefore = 2,  // SB_PAGEUP
  spTrackAfter = 3,  // SB_PAGEDOWN
  spJump = 4,  // the track with Shift held
  spThumb = 5,  // SB_THUMBTRACK
};

// The system's scroll information of one bar (SCROLLINFO without its header).
struct TacScrollValues {
  std::int32_t nMin = 0;
  std::int32_t nMax = 0;
  std::uint32_t nPage = 0;
  std::int32_t nPos = 0;
  std::int32_t nTrackPos = 0;
};

// What the geometry needs of one bar.
struct TacBarGeometry {
  bool Vertical = false;
  std::int32_t ArrowLength = 0;
  std::int32_t MinThumbSize = 16;
  TacScrollValues Info;
};

struct TacThumb {
  std::int32_t Size = 0;
  std::int32_t Start = 0;  // in the coordinates of the bar rectangle given
};

// A range the bar can scroll through: nMax not below nPage (unsigned), nMax above nMin and not 0.
bool HasScrollRange(const TacScrollValues& info);

// The thumb's length and where it starts along the bar. A range equal to the page puts the
// thumb at the track's start.
TacThumb GetThumbGeometry(const TacBarGeometry& bar, const TRect& barRect);

// The part under a point, or spNone. A bar shorter than its two arrows is two half-length
// arrows and no thumb.
TacScrollPart ScrollBarHitTest(const TacBarGeometry& bar, const TRect& barRect, TPoint p,
                               bool shiftDown);

// Whether the painter draws the thumb of a bar `barLength` pixels long.
bool ScrollThumbDrawn(const TacBarGeometry& bar, std::int32_t barLength);

// A position the bar can report: nMin .. nMax - max(nPage - 1, 0), as the system's bar does.
std::int32_t ClampThumbPosition(const TacScrollValues& info, std::int64_t position);

// One step of a thumb drag along a bar whose rectangle was `barRect` at the press: the thumb's
// pixel (kept inside the track) and the position it stands for.
struct TacThumbDrag {
  std::int32_t Pixel = 0;
  std::int32_t Position = 0;
};
TacThumbDrag ThumbDragStep(const TacBarGeometry& bar, const TRect& barRect,
                           std::int32_t thumbSize, std::int32_t mouse,
                           std::int32_t mouseOffset);

// A window's non-client frame around its client area and skinned bars. A bar not shown counts
// with thickness 0.
struct TacScrollFrame {
  std::int32_t cxLeftEdge = -1;  // -1 until the frame has been measured
  std::int32_t cxRightEdge = 0;
  std::int32_t cyTopEdge = 0;
  std::int32_t cyBottomEdge = 0;
  bool LeftScrollbar = false;
  std::int32_t HorzThickness = 0;
  std::int32_t VertThickness = 0;
};

// The bars' and their corner's rectangles inside a window rectangle (any coordinates).
TRect HorzScrollBarRect(const TacScrollFrame& frame, const TRect& windowRect);
TRect VertScrollBarRect(const TacScrollFrame& frame, const TRect& windowRect);
TRect ScrollCornerRect(const TacScrollFrame& frame, const TRect& windowRect);

// The client rectangle the system computed without bars (`client`, inside `proposed`) gives
// up room for the bars the style asks for, when there is room for them. Measures the frame's
// edges and answers which bars occupy room. Thicknesses are those the bars have when shown.
struct TacBarsVisible {
  bool Horz = false;
  bool Vert = false;
};
TacBarsVisible FitScrollBars(TacScrollFrame& frame, const TRect& proposed, TRect& client,
                             bool hasHorz, bool hasVert, std::int32_t horzThickness,
                             std::int32_t vertThickness);
