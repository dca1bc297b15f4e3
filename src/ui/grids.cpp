// The grid base: fixed-cell colours and look, and the scroll-bar styles of the window.
#include "ui/grids.h"

#include "base/colors.h"
#include "ui/canvas.h"

void TCustomGrid::SetFixedColor(TColor value) {
  if (FFixedColor == value) return;
  FFixedColor = value;
  Invalidate();
}

void TCustomGrid::SetDrawingStyle(TGridDrawingStyle value) {
  if (FDrawingStyle == value) return;
  FDrawingStyle = value;
  Invalidate();
}

void TCustomGrid::SetGradientStartColor(TColor value) {
  if (FGradientStartColor == value) return;
  FGradientStartColor = value;
  Invalidate();
}

void TCustomGrid::SetGradientEndColor(TColor value) {
  if (FGradientEndColor == value) return;
  FGradientEndColor = value;
  Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle value) {
  if (FScrollBars == value) return;
  FScrollBars = value;
  // The style bits are read only in CreateParams, so the window must be remade for the change to
  // show.
  RecreateWnd();
}

bool TCustomGrid::HasScrollBar(bool vertical) const {
  return FScrollBars == ssBoth || FScrollBars == (vertical ? ssVertical : ssHorizontal);
}

void TCustomGrid::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  if (HasScrollBar(true)) params.Style |= WS_VSCROLL;
  if (HasScrollBar(false)) params.Style |= WS_HSCROLL;
}

TColor GradientRowColor(TColor from, TColor to, int y, int height) {
  const std::uint32_t a = static_cast<std::uint32_t>(ColorToRGB(from));
  const std::uint32_t b = static_cast<std::uint32_t>(ColorToRGB(to));
  // A height of 0 or 1 returns the start colour, which also avoids dividing by height - 1 = 0.
  if (height <= 1) return TColor(a);
  std::uint32_t result = 0;
  // Only the low three bytes are interpolated, each channel on its own; the fourth byte of the
  // result stays 0. Row 0 gives `from` and row height - 1 gives `to`. For example, a channel going
  // from 255 to 0 over height 5 is 255 + (-255 * 2) / 4 = 128 at y = 2.
  for (int shift = 0; shift < 24; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    result |= static_cast<std::uint32_t>(ca + (cb - ca) * y / (height - 1)) << shift;
  }
  return TColor(result);
}

void TCustomGrid::FillFixedCell(TCanvas& canvas, const TRect& rect, TColor color) const {
  if (FDrawingStyle != gdsGradient) {
    canvas.Brush()->SetColor(color);
    canvas.FillRect(rect);
    return;
  }
  const int height = rect.Bottom - rect.Top;
  // The gradient is painted as one-pixel rows, and it ignores `color`.
  for (int y = 0; y < height; ++y) {
    canvas.Brush()->SetColor(GradientRowColor(FGradientStartColor, FGradientEndColor, y, height));
    canvas.FillRect(Rect(rect.Left, rect.Top + y, rect.Right, rect.Top + y + 1));
  }
  // The brush is left at `color` afterwards, so later fills see the same brush as in the
  // non-gradient style.
  canvas.Brush()->SetColor(color);
}

void TCustomGrid::Published(TPublished<TCustomGrid>& p) {
  p.Property(u"FixedColor", &TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor)
      .Type(ColorTypeInfo())
      .Default(clBtnFace);
  p.Property(u"DrawingStyle", &TCustomGrid::DrawingStyle, &TCustomGrid::SetDrawingStyle)
      .Default(gdsClassic);
  p.Property(u"GradientStartColor", &TCustomGrid::GradientStartColor,
             &TCustomGrid::SetGradientStartColor)
      .Type(ColorTypeInfo())
      .Default(clWhite);
  p.Property(u"GradientEndColor", &TCustomGrid::GradientEndColor,
             &TCustomGrid::SetGradientEndColor)
      .Type(ColorTypeInfo())
      .Default(clBtnFace);
  p.Property(u"ScrollBars", &TCustomGrid::ScrollBars, &TCustomGrid::SetScrollBars)
      .Default(ssBoth);
}
