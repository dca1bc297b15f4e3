// The splitter resizes its neighbour as the pointer moves, on the parent's coordinates.
#include "ui/splitter.h"

#include <algorithm>

#include "ui/wincontrol.h"

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  FAlign = alLeft;
  FWidth = 3;
  FHeight = 100;
  FCursor = crSizeWE;
}

void TSplitter::Paint() {
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
}

// A sibling matches when it is visible, aligned to the same side, and its edge meets the
// splitter's. For alLeft its right edge must equal the splitter's left; for alRight its left must
// equal the splitter's right; top and bottom work the same way. The first match in the parent's
// order wins.
TControl* TSplitter::FindControl() const {
  if (FParent == nullptr) return nullptr;
  for (int i = 0; i < FParent->ControlCount(); ++i) {
    TControl* c = FParent->Controls(i);
    if (c == this || !c->Visible() || c->Align() != FAlign) continue;
    const bool touches = FAlign == alLeft    ? c->Left() + c->Width() == FLeft
                         : FAlign == alRight ? c->Left() == FLeft + FWidth
                         : FAlign == alTop   ? c->Top() + c->Height() == FTop
                                             : c->Top() == FTop + FHeight;
    if (touches) return c;
  }
  return nullptr;
}

// The press point and the starting size are stored in screen coordinates, which do not shift when
// the splitter moves with its neighbour's new size.
void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  FControl = FindControl();
  if (FControl == nullptr) return;
  const TPoint p = ClientToScreen({x, y});
  FDownPos = Vertical() ? p.X : p.Y;
  FStartSize = Vertical() ? FControl->Width() : FControl->Height();
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  if (FControl == nullptr) return;
  const TPoint p = ClientToScreen({x, y});
  int delta = (Vertical() ? p.X : p.Y) - FDownPos;
  // With right or bottom alignment the control lies after the splitter, so pointer movement is
  // reversed: dragging 20 pixels left grows a right-aligned control by 20.
  if (FAlign == alRight || FAlign == alBottom) delta = -delta;
  // The size never drops below FMinSize: a start width of 100 with a drag of -90 and a minimum of
  // 30 gives 30.
  const int size = std::max(FMinSize, FStartSize + delta);
  if (Vertical())
    FControl->SetWidth(size);
  else
    FControl->SetHeight(size);
}

// Clearing FControl ends the drag. OnMoved fires only if a drag had started on a found control.
void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  if (FControl == nullptr) return;
  FControl = nullptr;
  OnMoved(this);
}
