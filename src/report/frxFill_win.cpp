// Drawing fills on a device canvas: brush and hatch, the six gradients, and glass.
#include "ui/win32.h"

#include <algorithm>
#include <cmath>

#include "base/colors.h"
#include "report/frxFill.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/gdi_handles.h"

namespace {

// Hatch styles map to the window system's hatch indices; every other style, bsSolid among them,
// gives -1, meaning no hatch.
int HatchOf(TBrushStyle style) {
  switch (style) {
    case bsHorizontal: return HS_HORIZONTAL;
    case bsVertical: return HS_VERTICAL;
    case bsFDiagonal: return HS_FDIAGONAL;
    case bsBDiagonal: return HS_BDIAGONAL;
    case bsCross: return HS_CROSS;
    case bsDiagCross: return HS_DIAGCROSS;
    default: return -1;
  }
}

// A hatch in `color` over the rectangle; the gaps keep what lies below.
void DrawHatch(TCanvas* canvas, const RECT& rect, int hatch, TColor color) {
  TBrushHandle brush(GdiCheck(::CreateHatchBrush(hatch, ColorToRGB(color))));
  // The raw calls below need a valid device context on the canvas.
  canvas->RequiredState(csHandleValid);
  HDC dc = canvas->Handle();
  // A transparent background mode keeps the gaps of the hatch unpainted; the old mode is put back
  // afterwards.
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  ::FillRect(dc, &rect, brush.Get());
  ::SetBkMode(dc, oldMode);
}

// Colour step i of n from `start` to `end`, per component.
struct TColorSteps {
  // Start components and the differences to the end, negative where the end component is smaller.
  int R, G, B, DR, DG, DB;
  TColorSteps(TColor start, TColor end) {
    const TColor s = ColorToRGB(start), e = ColorToRGB(end);
    R = s & 0xFF;
    G = (s >> 8) & 0xFF;
    B = (s >> 16) & 0xFF;
    DR = static_cast<int>(e & 0xFF) - R;
    DG = static_cast<int>((e >> 8) & 0xFF) - G;
    DB = static_cast<int>((e >> 16) & 0xFF) - B;
  }
  TColor Step(int i, int n) const {
    // A rectangle too small to have steps keeps the start colour.
    if (n == 0) return RGB(R, G, B);
    // From white to black with n = 255, step 127 gives 255 + MulDiv(127, -255, 255) = 128 in each
    // component.
    return RGB(R + ::MulDiv(i, DR, n), G + ::MulDiv(i, DG, n), B + ::MulDiv(i, DB, n));
  }
};

void FillBand(TCanvas* canvas, TColor color, int x, int y, int x1, int y1) {
  canvas->Brush()->SetColor(color);
  canvas->FillRect(Rect(x, y, x1, y1));
}

}  // namespace

void TfrxBrushFill::Draw(TCanvas* canvas, int x, int y, int x1, int y1, Extended, Extended) {
  // With no back colour the brush keeps FStyle; with one it is left solid. The hatch has its own
  // brush, so with clNone its gaps show what lies below.
  canvas->Brush()->SetStyle(FStyle);
  if (FBackColor != clNone) {
    canvas->Brush()->SetColor(FBackColor);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(Rect(x, y, x1, y1));
  }
  const int hatch = HatchOf(FStyle);
  if (hatch >= 0) DrawHatch(canvas, RECT{x, y, x1, y1}, hatch, FForeColor);
}

void TfrxGradientFill::Draw(TCanvas* canvas, int x, int y, int x1, int y1, Extended, Extended) {
  const int w = x1 - x, h = y1 - y;
  const TColorSteps steps(FStartColor, FEndColor);
  TBrush saved;
  saved.Assign(canvas->Brush());
  canvas->Brush()->SetStyle(bsSolid);
  switch (FGradientStyle) {
    case gsHorizontal:
      // Band edges come from MulDiv(i, w, 256) and MulDiv(i + 1, w, 256), so neighbours share an
      // edge; w = 512 gives 2-pixel bands, and with w below 256 some bands are empty.
      for (int i = 0; i < 256; ++i)
        FillBand(canvas, steps.Step(i, 255), x + ::MulDiv(i, w, 256), y, x + ::MulDiv(i + 1, w, 256), y1);
      break;
    case gsVertical:
      for (int i = 0; i < 256; ++i)
        FillBand(canvas, steps.Step(i, 255), x, y + ::MulDiv(i, h, 256), x1, y + ::MulDiv(i + 1, h, 256));
      break;
    case gsElliptic: {
      // An empty or inverted rectangle cannot size the bitmap, so nothing is drawn.
      if (w <= 0 || h <= 0) break;
      // The bitmap cuts off the parts of the ellipses that lie outside the rectangle.
      TBitmap bitmap;
      bitmap.SetPixelFormat(pf24bit);
      bitmap.SetSize(w, h);
      TCanvas* off = bitmap.Canvas();
      // The corners outside the first ellipse keep this start colour.
      off->Brush()->SetColor(steps.Step(0, 155));
      off->FillRect(Rect(0, 0, w, h));
      off->Pen()->SetStyle(psClear);
      // The ellipses start a quarter of the size beyond each side and shrink towards the centre in
      // equal steps: w = 620 gives dx = 3, so the first ellipse drawn has left -152 and each next
      // one lies 3 further in.
      const double dx = (w / 4.0 + w / 2.0) / 155, dy = (h / 4.0 + h / 2.0) / 155;
      double left = -w / 4.0, top = -h / 4.0, right = w + w / 4.0, bottom = h + h / 4.0;
      for (int i = 0; i < 156; ++i) {
        left += dx;
        top += dy;
        right -= dx;
        bottom -= dy;
        off->Brush()->SetColor(steps.Step(i, 155));
        off->Ellipse(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                     static_cast<int>(std::lround(right)), static_cast<int>(std::lround(bottom)));
      }
      canvas->Draw(x, y, &bitmap);
      break;
    }
    case gsRectangle: {
      TPen savedPen;
      savedPen.Assign(canvas->Pen());
      canvas->Pen()->SetStyle(psClear);
      // Each pass insets the rectangle by another dx and dy and paints over the last, so the
      // colour runs from the edges inward.
      const double dx = (w / 2.0) / 255, dy = (h / 2.0) / 255;
      double left = x, top = y, right = x1, bottom = y1;
      for (int i = 0; i < 256; ++i) {
        left += dx;
        top += dy;
        right -= dx;
        bottom -= dy;
        FillBand(canvas, steps.Step(i, 255), static_cast<int>(std::lround(left)),
                 static_cast<int>(std::lround(top)), static_cast<int>(std::lround(right)),
                 static_cast<int>(std::lround(bottom)));
      }
      canvas->Pen()->Assign(&savedPen);
      canvas->Pen()->SetStyle(psSolid);
      break;
    }
    case gsVertCenter: {
      // Row i from the top and row i from the bottom share a colour, start at the edges and end in
      // the middle: h = 10 gives k = 5, the last pass painting rows 5 and 4; with h below 2, k is
      // 0 and Step keeps the start colour.
      const int k = h / 2;
      for (int i = 0; i <= k; ++i) {
        const TColor color = steps.Step(i, k);
        FillBand(canvas, color, x, y + i, x1, y + i + 1);
        FillBand(canvas, color, x, y1 - 1 - i, x1, y1 - i);
      }
      break;
    }
    case gsHorizCenter: {
      const int k = w / 2;
      for (int i = 0; i <= k; ++i) {
        const TColor color = steps.Step(i, k);
        FillBand(canvas, color, x + i, y, x + i + 1, y1);
        FillBand(canvas, color, x1 - 1 - i, y, x1 - i, y1);
      }
      break;
    }
  }
  canvas->Brush()->Assign(&saved);
}

void TfrxGlassFill::Draw(TCanvas* canvas, int x, int y, int x1, int y1, Extended, Extended) {
  // A glass without a colour draws nothing, hatch included.
  if (FColor == clNone) return;
  const TColor light = BlendColor();
  TBrush saved;
  saved.Assign(canvas->Brush());
  canvas->Brush()->SetStyle(bsSolid);
  FillBand(canvas, FColor, x, y, x1, y1);
  switch (FOrientation) {
    // foVertical lights the left half, foHorizontal the top, the mirrored kinds the other half:
    // with x = 0 and x1 = 11 the light band spans 0 to 6 for foVertical and 5 to 11 for
    // foVerticalMirror.
    case foVertical: FillBand(canvas, light, x, y, x1 - (x1 - x) / 2, y1); break;
    case foHorizontal: FillBand(canvas, light, x, y, x1, y1 - (y1 - y) / 2); break;
    case foVerticalMirror: FillBand(canvas, light, x + (x1 - x) / 2, y, x1, y1); break;
    case foHorizontalMirror: FillBand(canvas, light, x, y + (y1 - y) / 2, x1, y1); break;
  }
  // Put back before the hatch, which uses its own brush.
  canvas->Brush()->Assign(&saved);
  if (FHatch) DrawHatch(canvas, RECT{x, y, x1, y1}, HS_BDIAGONAL, HatchColor());
}
