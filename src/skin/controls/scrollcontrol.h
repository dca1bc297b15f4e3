// Where the parts of a skinned stand-alone scroll bar lie and which state each shows: the
// arrow buttons, the two track parts and the thumb from the bar's own copy of its scroll
// values, the states the mouse gives them, and the scroll values a program sets, kept in
// range. Plain numbers, so the window-bound handler and the host tests share them.
#pragma once

#include <array>
#include <cstdint>

#include "base/graphtypes.h"
#include "skin/controls/scrollgeometry.h"

// The control's own properties (its Min, Max, Position and PageSize).
struct TacScrollBarProps {
  std::int32_t Min = 0;
  std::int32_t Max = 0;
  std::int32_t Position = 0;
  std::int32_t PageSize = 0;
};

// One stand-alone bar: Length along the bar, Thickness across it, ButtonSize the skin's arrow
// length, Info the handler's copy of the scroll values and CurrPos the position the thumb shows.
struct TacScrollControl {
  bool Vertical = false;
  bool Enabled = true;
  std::int32_t Length = 0;
  std::int32_t Thickness = 0;
  std::int32_t ButtonSize = 0;
  TacScrollValues Info;
  std::int32_t CurrPos = 0;
  TacScrollBarProps Props;
};

constexpr std::int32_t ScrollControlMinThumb = 16;

std::int32_t ScrollControlThumbSize(const TacScrollControl& bar);
// The thumb's centre along the bar.
std::int32_t ScrollControlPositionToCoord(const TacScrollControl& bar);
// The position a point `along` the bar stands for.
std::int32_t ScrollControlCoordToPosition(const TacScrollControl& bar, std::int32_t along);

// The parts' rectangles in control coordinates.
struct TacScrollControlRects {
  TRect Btn1, Btn2, Bar1, Bar2, Slider;
};
TacScrollControlRects ScrollControlRects(const TacScrollControl& bar);
// The thumb is drawn only when the room between the buttons holds it.
bool ScrollControlThumbFits(const TacScrollControl& bar, const TacScrollControlRects& rects);

// The part numbers of the states below.
enum TacScrollCtlPart : std::int32_t {
  scpBtn1 = 0,
  scpBtn2 = 1,
  scpBar1 = 2,
  scpBar2 = 3,
  scpSlider = 4,
};
// 0 normal, 1 hot, 2 pressed, by part number.
using TacScrollCtlStates = std::array<std::int32_t, 5>;

// A part takes a state; a hot or pressed part resets the others, and the track parts not
// pressed then show hot (the mouse is over the bar).
void SetScrollCtlPartState(TacScrollCtlStates& states, std::int32_t part, std::int32_t state);
void ScrollCtlMouseEnter(TacScrollCtlStates& states);
void ScrollCtlMouseLeave(TacScrollCtlStates& states);

// What a left-button press or release does to the states, the scroll code in action and the
// offset a thumb drag keeps. `barHot` is the track's hot state the skin data reports.
struct TacScrollCtlMouse {
  TacScrollCtlStates States{};
  std::int32_t ScrollCode = 0;
  std::int32_t MouseOffset = 0;
};
void ScrollCtlMouseDown(TacScrollCtlMouse& m, const TacScrollControl& bar,
                        const TacScrollControlRects& rects, TPoint p, std::int32_t barHot);
void ScrollCtlMouseUp(TacScrollCtlMouse& m, const TacScrollControl& bar,
                      const TacScrollControlRects& rects, TPoint p, std::int32_t barHot);

// Scroll values a program sets (SCROLLINFO mask bits SIF_RANGE 1, SIF_PAGE 2, SIF_POS 4) taken
// into the handler's copy, then kept in range: the page at most the range + 1, the position
// inside the range less the page. Answers whether the range changed.
bool ApplyScrollControlInfo(TacScrollValues& info, std::uint32_t mask,
                            const TacScrollValues& given);
void NormaliseScrollControlInfo(TacScrollValues& info);

// The rectangle an arrow button of side (0 left, 1 top, 2 right, 3 bottom) is painted in: a
// skin whose button element is taller (wider) than 17 grows the button on its inner side.
TRect ScrollButtonRect(const TRect& r, std::int32_t side, bool grows, TPoint element);

// The bar's count of redraw locks (WM_SETREDRAW off minus on). An "on" without an "off" before
// it leaves the count at 0, so the unlocking loop it drives always ends.
struct TacRedrawLock {
  std::int32_t Count = 0;
  void SetRedraw(bool on) {
    if (!on)
      ++Count;
    else if (Count > 0)
      --Count;
  }
};
