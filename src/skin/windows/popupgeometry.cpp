// The pop-up's placement and reveal frames.
#include "skin/windows/popupgeometry.h"

#include <algorithm>
#include <cmath>

namespace {
// Halves go to the even neighbour, as every conversion of the reveal's geometry.
std::int32_t RoundRevealValue(double value) {
  // std::nearbyint follows the current rounding mode, so the halves-to-even rule holds only while
  // the default round-to-nearest mode is in force: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<std::int32_t>(std::nearbyint(value));
}
}  // namespace

TPopupPlacement PlacePopup(const TRect& anchor, const TRect& workArea, TSize size, TSize client,
                           TPoint requested, bool atPoint) {
  TPopupPlacement result;
  std::int32_t left = anchor.Left, top = anchor.Bottom - 2;
  // Either coordinate other than -1 takes both from requested, so (-1, 50) opens at x = -1, not at
  // the anchor's left.
  if (requested.X != -1 || requested.Y != -1) {
    left = requested.X;
    top = requested.Y;
  }
  const std::int32_t bottom = top + size.cy;
  const std::int32_t right = left + size.cx;
  // Both overflow tests use the position before any move, and the moves use the client size, while
  // Bounds keeps the full size.
  if (bottom > workArea.Bottom) {
    top = std::max(anchor.Top - 1 - client.cy, workArea.Top);
    result.AnimDirection = PopupAbove;
  }
  if (right > workArea.Right) {
    left = workArea.Right - client.cx - (atPoint ? 1 : 0);
    result.AnimDirection |= PopupPushedLeft;
  }
  result.Bounds = {left, top, left + size.cx, top + size.cy};
  return result;
}

std::vector<TRevealFrame> RevealFrames(std::int32_t width, std::int32_t height,
                                       std::int32_t anchorWidth, std::int32_t animDirection,
                                       std::uint32_t animTime, Byte finalAlpha) {
  std::vector<TRevealFrame> frames;
  // With animTime 100 there are 8 steps and 9 frames; alphaStep for a final alpha of 255 is
  // 31.875, so the first frame's alpha is 32 and the last is clamped to 255.
  const std::uint32_t steps = animTime / 12;
  if (steps == 0) return frames;
  const double w = width, h = height;
  const double alphaStep = double(finalAlpha) / steps;
  double alpha = 0;
  const bool above = (animDirection & PopupAbove) != 0;
  const bool pushedLeft = (animDirection & PopupPushedLeft) != 0;
  // The first frame is zero high and anchorWidth wide, at the anchor's edge.
  double top = above ? h : 0, bottom = top;
  double dv = h / 3.5;
  double left, right, dh;
  if (pushedLeft) {
    left = w - anchorWidth;
    right = w;
    dh = w / 3.5;
  } else {
    left = 0;
    right = anchorWidth;
    dh = (w - right) / 3.5;
  }
  for (std::uint32_t i = 0; i <= steps; ++i) {
    alpha = std::min<double>(finalAlpha, alpha + alphaStep);
    const std::int32_t x = RoundRevealValue(left), y = RoundRevealValue(top);
    frames.push_back({{x, y, x + RoundRevealValue(right - left), y + RoundRevealValue(bottom - top)},
                      static_cast<Byte>(RoundRevealValue(alpha))});
    // From the second frame on, the shown part is the whole form less the remaining distance: for
    // h = 140, dv is 40 and the height becomes 100, then 128.57, which rounds to 129.
    if (above) {
      top = dv;
      bottom = h;
    } else {
      top = 0;
      bottom = h - dv;
    }
    if (pushedLeft) {
      left = dh;
      right = w;
    } else {
      left = 0;
      right = w - dh;
    }
    // Dividing never reaches zero, so the last frame still hides h / 3.5^steps pixels.
    dv /= 3.5;
    dh /= 3.5;
  }
  return frames;
}
