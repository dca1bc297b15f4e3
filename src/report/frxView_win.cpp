// Drawing views on a device canvas: background under the frame lines, then the frame.
#include "report/frxView.h"
#include "ui/canvas.h"

void TfrxView::Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                    Extended offsetY) {
  SetupDrawArea(canvas, scaleX, scaleY, offsetX, offsetY);
  PaintBackground();
  PaintFrame();
}

void TfrxView::PaintBackground() {
  const TRect rect = BackgroundRect();
  Fill()->Draw(FCanvas, rect.Left, rect.Top, rect.Right, rect.Bottom, FScaleX, FScaleY);
}

void TfrxView::PaintFrame() { Frame()->Draw(FCanvas, FX, FY, FX1, FY1, FScaleX, FScaleY); }

void TfrxView::DrawLine(int x, int y, int x1, int y1, int width) {
  frxDrawThickLine(FCanvas, x, y, x1, y1, width);
}
