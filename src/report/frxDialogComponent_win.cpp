// The design-time icon of a non-visual report object.
#include <cmath>

#include "report/frxDialogComponent.h"
#include "ui/canvas.h"

void TfrxDialogComponent::Draw(TCanvas& canvas) {
  SetWidth(28);
  SetHeight(28);
  int left = static_cast<int>(std::nearbyint(Left()));
  int top = static_cast<int>(std::nearbyint(Top()));
  RECT box{left, top, left + 28, top + 28};
  canvas.Brush()->SetColor(clBtnFace);
  canvas.FillRect(TRect{box.left, box.top, box.right, box.bottom});
  DrawEdge(canvas.Handle(), &box, EDGE_RAISED, BF_RECT);
  // The object image list of the registry's entries is not part of this system yet, so the
  // class's image is not drawn.
  canvas.Font()->SetName(u"Tahoma");
  canvas.Font()->SetSize(8);
  canvas.Font()->SetColor(clBlack);
  canvas.Font()->SetStyle({});
  canvas.Brush()->SetColor(clWindow);
  int textWidth = canvas.TextWidth(Name());
  canvas.TextOut(box.left - (textWidth - 28) / 2, box.bottom + 4, Name());
}
