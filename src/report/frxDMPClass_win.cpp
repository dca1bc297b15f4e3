// Dot-matrix texts draw their frame in the cells around the text.
#include "report/frxDMPClass.h"

void TfrxDMPMemoView::PaintFrame() {
  auto R = [](Extended x) { return static_cast<std::int32_t>(Round(x)); };
  // The drawing corners are saved, widened by half a cell on each side (4.8 by 8.5 pixels before
  // scale and offset) for the base's drawing, then restored.
  const std::int32_t x = FX, y = FY, x1 = FX1, y1 = FY1;
  const Extended halfWidth = frxCharWidth / 2, halfHeight = frxCharHeight / 2.0L;
  FX = R((AbsLeft() - halfWidth) * FScaleX + FOffsetX);
  FY = R((AbsTop() - halfHeight) * FScaleY + FOffsetY);
  FX1 = R((AbsLeft() + Width() + halfWidth) * FScaleX + FOffsetX);
  FY1 = R((AbsTop() + Height() + halfHeight) * FScaleY + FOffsetY);
  inherited::PaintFrame();
  FX = x;
  FY = y;
  FX1 = x1;
  FY1 = y1;
}
