// The hint's arrow corner and the show animation's arithmetic.
#include "skin/engine/hintgeometry.h"

#include <algorithm>
#include <cmath>

#include "skin/engine/skindata.h"

// The body is the rectangle inside the margins m. It moves up by its own height when the preferred
// corner is a bottom one, and left by its own width when it is a right one, so that the preferred
// corner lands where the body's top-left was. For example, rect (100,100,300,200), m 10 on each
// side and mpRightBottom give a 180x80 body at (110,110). It moves to (-70,30)-(110,110), and
// without a monitor rect comes back as (-80,20)-(120,120).
TacMousePosition GetArrowPos(TRect& rect, TPoint mPos, const TRect& m, TacMousePosition preferred,
                             const std::optional<TRect>& monitor, TacHintPicture picture) {
  TacMousePosition answer = preferred;
  rect.Left += m.Left;
  rect.Top += m.Top;
  rect.Right -= m.Right;
  rect.Bottom -= m.Bottom;
  const std::int32_t w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
  // The two flags start from the preferred corner. Each monitor correction below overwrites them,
  // and the answer is built from them.
  bool bottom = preferred == mpLeftBottom || preferred == mpRightBottom;
  bool left = preferred == mpLeftTop || preferred == mpLeftBottom;
  if (bottom) rect.Top -= h, rect.Bottom -= h;
  if (!left) rect.Left -= w, rect.Right -= w;
  if (monitor.has_value()) {
    const TRect& mon = *monitor;
    bool corrected = false;
    // Bottom is checked before top and right before left. A body taller or wider than the monitor
    // therefore ends against the top or left edge, and the flag set last is the one that counts.
    if (rect.Bottom > mon.Bottom) {
      rect.Top = picture == TacHintPicture::Skinned       ? mon.Bottom - h
                 : picture == TacHintPicture::SingleImage ? mPos.Y + mon.Bottom - rect.Bottom
                                                          : mPos.Y - h;
      bottom = true;
      corrected = true;
    }
    if (rect.Top < mon.Top) {
      rect.Top = mon.Top;
      bottom = false;
      corrected = true;
    }
    if (rect.Right > mon.Right) {
      rect.Left = picture == TacHintPicture::Skinned       ? mon.Right - w
                  : picture == TacHintPicture::SingleImage ? mPos.X + mon.Right - rect.Right
                                                           : mPos.X - w;
      left = false;
      corrected = true;
    }
    if (rect.Left < mon.Left) {
      rect.Left = mon.Left;
      left = true;
      corrected = true;
    }
    if (corrected) {
      // The index adds 1 for left and 2 for top. For example, left and not bottom gives index 3,
      // which is mpLeftTop, so the answer names the side each flag ended on.
      static constexpr TacMousePosition ArrowCornerTable[4] = {mpRightBottom, mpLeftBottom, mpRightTop,
                                                               mpLeftTop};
      answer = ArrowCornerTable[(left ? 1 : 0) + 2 * (bottom ? 0 : 1)];
    }
  }
  // Only the top-left corner counts from here on: callers take the size from elsewhere.
  rect.Left -= m.Left;
  rect.Top -= m.Top;
  // Right and Bottom are rebuilt from the body size plus the margins, so the rectangle keeps its
  // full outer size wherever it was moved.
  rect.Right = rect.Left + w + m.Left + m.Right;
  rect.Bottom = rect.Top + h + m.Top + m.Bottom;
  return answer;
}

// side & 3 picks the margin. side % 2 picks the frame's X size for left and right and its Y size
// for top and bottom. With WL 0 and a frame width of 30, side 0 gives 10.
std::int32_t SkinBorderWidth(const TsMaskData* border, std::int32_t side) {
  if (border == nullptr) return 0;
  const std::int32_t margins[4] = {border->WL, border->WT, border->WR, border->WB};
  if (margins[side & 3] > 0) return margins[side & 3];
  // The frame's size follows the element's frame rule, which also covers elements without
  // frames or masks: no division by a zero count.
  const TPoint frame = GetMaskSize(*border);
  return (side % 2 == 0 ? frame.X : frame.Y) / 3;
}

// A transparency of 50 percent gives lround(127.5) = 128. The final opacity is then 127, and
// FStepB is 127 / 20 = 6.35 per step. The first tick moves a fifth of the distance, with its sign
// flipped for right or bottom corners. After that, Tick recomputes the offsets from the distance
// still remaining.
TacShowAnimation::TacShowAnimation(const TRect& srcRect, const TRect& newBounds, TacMousePosition corner,
                                   bool skinned, std::int32_t transparencyPercent)
    : FNewBounds(newBounds), FX(srcRect.Left), FY(srcRect.Top) {
  if (skinned && transparencyPercent != 100)
    FTransparency = std::clamp(static_cast<std::int32_t>(std::lround(transparencyPercent * 2.55)), 0, 255);
  FStepB = (255.0 - FTransparency) / StepCount;
  FDX = (newBounds.Left - srcRect.Left) / 5.0;
  FDY = (newBounds.Top - srcRect.Top) / 5.0;
  if (corner == mpRightTop || corner == mpRightBottom) FDX = -FDX;
  if (corner == mpLeftBottom || corner == mpRightBottom) FDY = -FDY;
}

TacShowStep TacShowAnimation::Tick() {
  TacShowStep step;
  // The tolerance keeps rounding in the summed steps from cutting the last one.
  if (FStep < StepCount && 255 - FTransparency - FStepB >= FBlend - 1e-9) {
    ++FStep;
    FBlend += FStepB;
    step.Opacity = static_cast<std::uint8_t>(std::lround(FBlend));
    if (FDX == 0 && FDY == 0) {
      step.X = static_cast<std::int32_t>(FX);
      step.Y = static_cast<std::int32_t>(FY);
      return step;
    }
    // Each move covers a fifth of the remaining distance. From 100 px away the moves are 20, 16,
    // 12.8 and so on, so the window slows down and the closing tick snaps it to NewBounds.
    FX += FDX;
    FY += FDY;
    FDX = (FNewBounds.Left - FX) / 5.0;
    FDY = (FNewBounds.Top - FY) / 5.0;
    step.Moving = true;
    step.X = static_cast<std::int32_t>(std::lround(FX));
    step.Y = static_cast<std::int32_t>(std::lround(FY));
    // The outgoing picture fades by as much as the new one gains, so the two opacities always sum
    // to about 255.
    step.OldOpacity = static_cast<std::uint8_t>(std::lround(255 - FBlend));
    return step;
  }
  // Once the steps run out, every later call returns Done again, because FStep stays at StepCount.
  step.Done = true;
  step.X = FNewBounds.Left;
  step.Y = FNewBounds.Top;
  step.Opacity = static_cast<std::uint8_t>(255 - FTransparency);
  FBlend = 0;
  return step;
}
