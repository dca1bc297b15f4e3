// TCustomFrame: construction from the class's stored description.
#include "ui/frames.h"

#include "ui/storeddesc.h"

// Sets a frame's default style and a size of 320 by 240; AfterConstruction then reads the stored
// description of a derived class.
TCustomFrame::TCustomFrame(TComponent* owner) : TScrollingWinControl(owner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
  FWidth = 320;
  FHeight = 240;
}

void TCustomFrame::AfterConstruction() {
  // A plain TFrame has no description to read, so it stays empty.
  if (ClassType() == TFrame::StaticClass()) return;
  if (!InitInheritedComponent(this, TFrame::StaticClass()))
    throw EResNotFound(u"Resource " + ClassName() + u" not found");
}

void TFrame::Published(TPublished<TFrame>& p) {
  p.Property(u"AutoScroll", &TFrame::AutoScroll, &TFrame::SetAutoScroll).Default(true);
  p.Property(u"HorzScrollBar", &TFrame::HorzScrollBar, &TFrame::SetHorzScrollBar);
  p.Property(u"VertScrollBar", &TFrame::VertScrollBar, &TFrame::SetVertScrollBar);
}
