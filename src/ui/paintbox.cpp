// The paint box hands its painting to OnPaint.
#include "ui/paintbox.h"

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {
  FWidth = 105;
  FHeight = 105;
}

void TPaintBox::Paint() { OnPaint(this); }

void TPaintBox::Published(TPublished<TPaintBox>& p) { p.Property(u"OnPaint", &TPaintBox::OnPaint); }
