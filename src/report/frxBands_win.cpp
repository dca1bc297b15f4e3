// Bands on Windows: while designed, a band shows its fill over its rectangle.
#include "report/frxBands.h"
#include "ui/canvas.h"

void TfrxBand::Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                    Extended offsetY) {
  if (!IsDesigning()) return;
  auto R = [](Extended x) { return static_cast<int>(Round(x)); };
  const int x = R(offsetX + AbsLeft() * scaleX), y = R(offsetY + AbsTop() * scaleY);
  FFill->Draw(canvas, x, y, x + R(Width() * scaleX), y + R(Height() * scaleY), scaleX, scaleY);
}
