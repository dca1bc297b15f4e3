// Drawing shapes and lines: the pen from the frame, fills painted inside the shape's own outline,
// double outlines, and lines with arrow heads.
#include <array>

#include "report/frxShapes.h"
#include "report/frxUtils.h"
#include "ui/canvas.h"
#include "ui/win32.h"

namespace {

// Diagonals are strokes with no inside, so they never get the clipped fill.
bool IsDiagonal(TfrxShapeKind shape) { return shape == skDiagonal1 || shape == skDiagonal2; }

}  // namespace

// ---- TfrxShapeView

void TfrxShapeView::DrawOutline() {
  TCanvas* canvas = FCanvas;
  switch (Shape) {
    // Windows' Rectangle, Ellipse and RoundRect leave out the right and bottom edges; the +1
    // includes the FX1/FY1 pixels.
    case skRectangle: canvas->Rectangle(FX, FY, FX1 + 1, FY1 + 1); break;
    case skRoundRectangle: {
      const int c = CornerSize(FScaleX);
      canvas->RoundRect(FX, FY, FX1 + 1, FY1 + 1, c, c);
      break;
    }
    case skEllipse: canvas->Ellipse(FX, FY, FX1 + 1, FY1 + 1); break;
    case skTriangle: {
      // The apex is at the top centre and the base runs along the bottom; the first point is
      // repeated to close the polygon.
      const std::array<TPoint, 4> points = {Point(FX1, FY1), Point(FX, FY1),
                                            Point(FX + FDX / 2, FY), Point(FX1, FY1)};
      canvas->Polygon(points);
      break;
    }
    case skDiamond: {
      const std::array<TPoint, 4> points = {Point(FX + FDX / 2, FY), Point(FX1, FY + FDY / 2),
                                            Point(FX + FDX / 2, FY1), Point(FX, FY + FDY / 2)};
      canvas->Polygon(points);
      break;
    }
    // skDiagonal1 runs bottom-left to top-right, and skDiagonal2 top-left to bottom-right.
    case skDiagonal1: DrawLine(FX, FY1, FX1, FY, FFrameWidth); break;
    case skDiagonal2: DrawLine(FX, FY, FX1, FY1, FFrameWidth); break;
  }
}

void TfrxShapeView::DrawPass() {
  TCanvas* canvas = FCanvas;
  TfrxFrame* frame = Frame();
  canvas->Pen()->SetColor(frame->Color());
  canvas->Pen()->SetWidth(FFrameWidth);
  // A frame colour of clNone clears the pen, so only the fill is painted.
  canvas->Pen()->SetStyle(frame->Color() == clNone ? psClear : frxPenStyleOf(frame->Style()));
  canvas->Brush()->SetStyle(bsSolid);
  // OPAQUE makes GDI paint the gaps of hatched brushes and styled pens with the device context's
  // background colour.
  SetBkMode(canvas->Handle(), OPAQUE);

  // For fill types other than ftBrush, the shape's path is intersected with the current clip and
  // PaintBackground paints inside it. The brush is then cleared, so the final DrawOutline only
  // strokes the edge over that fill.
  auto outline = [&] {
    if (!IsDiagonal(Shape) && FillType() != ftBrush) {
      // The fill is painted inside the shape's own outline only.
      HDC dc = canvas->Handle();
      HRGN saved = CreateRectRgn(0, 0, 0, 0);
      // GetClipRgn returns 1 when a clip region exists; otherwise the clip is removed again by
      // selecting null.
      const bool hadClip = GetClipRgn(dc, saved) == 1;
      BeginPath(dc);
      DrawOutline();
      EndPath(dc);
      SelectClipPath(dc, RGN_AND);
      PaintBackground();
      canvas->Brush()->SetStyle(bsClear);
      SelectClipRgn(dc, hadClip ? saved : nullptr);
      DeleteObject(saved);
    }
    DrawOutline();
  };

  // For a hatch, a set colour is painted solid first, and the hatch lines follow in the frame's
  // colour. With a non-brush fill type, PaintBackground runs in both passes.
  if (BrushStyle() != bsSolid) {
    if (Color() != clNone) {
      canvas->Brush()->SetColor(Color());
      canvas->Brush()->SetStyle(bsSolid);
      outline();
    }
    // The hatch in the frame's colour over it.
    canvas->Brush()->SetStyle(BrushStyle());
    canvas->Brush()->SetColor(frame->Color());
    outline();
  } else {
    // A solid brush with no colour leaves the shape hollow.
    if (Color() == clNone) {
      canvas->Brush()->SetStyle(bsClear);
    } else {
      canvas->Brush()->SetColor(Color());
      canvas->Brush()->SetStyle(bsSolid);
    }
    outline();
  }
}

void TfrxShapeView::Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                         Extended offsetY) {
  TfrxFrame* frame = Frame();
  // A double frame is drawn as two solid passes, the second inset. The style and bounds are
  // changed in place and put back at the end.
  if (frame->Style() != fsDouble) {
    SetupDrawArea(canvas, scaleX, scaleY, offsetX, offsetY);
    DrawPass();
    return;
  }
  frame->SetStyle(fsSolid);
  const Extended left = Left(), top = Top(), width = Width(), height = Height();
  SetupDrawArea(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawPass();
  const Extended w = frame->Width();
  switch (Shape) {
    // With frame width 1, a 100×50 rectangle at (0,0) gets an inner one at (2,2) sized 96×46. A
    // triangle's bottom moves up only 2 while its sides move in 4, which follows its slanted
    // edges.
    case skTriangle: SetBounds(left + 4 * w, top + 4 * w, width - 8 * w, height - 6 * w); break;
    case skDiamond: SetBounds(left + 3 * w, top + 3 * w, width - 6 * w, height - 6 * w); break;
    case skDiagonal1:
    // Diagonals have no inside, so the second line is a parallel copy shifted 2w to the right.
    case skDiagonal2: SetLeft(left + 2 * w); break;
    default: SetBounds(left + 2 * w, top + 2 * w, width - 4 * w, height - 4 * w); break;
  }
  // Calling SetupDrawArea again recomputes the device rectangle from the inset bounds.
  SetupDrawArea(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawPass();
  frame->SetStyle(fsDouble);
  SetBounds(left, top, width, height);
}

// ---- TfrxCustomLineView

void TfrxCustomLineView::DrawArrow(TPoint tip, TPoint other) {
  // Both arrow sizes scale by FScaleX only, even for vertical lines.
  const TfrxArrowWings wings = frxArrowWings(tip, other, ArrowWidth * FScaleX, ArrowLength * FScaleX);
  TCanvas* canvas = FCanvas;
  if (ArrowSolid) {
    canvas->Brush()->SetColor(Frame()->Color());
    canvas->Brush()->SetStyle(bsSolid);
    const std::array<TPoint, 4> points = {tip, wings.Wing1, wings.Wing2, tip};
    canvas->Polygon(points);
  } else {
    // The open head's pen is the frame width scaled, so width 2 at scale 1.5 gives 3.
    canvas->Pen()->SetWidth(frxRoundToInt(Frame()->Width() * FScaleX));
    const std::array<TPoint, 3> points = {wings.Wing1, tip, wings.Wing2};
    canvas->Polyline(points);
  }
}

void TfrxCustomLineView::Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                              Extended offsetY) {
  // Straighten alters the stored size of a non-diagonal line before every draw.
  Straighten();
  SetupDrawArea(canvas, scaleX, scaleY, offsetX, offsetY);
  TfrxFrame* frame = Frame();
  if (!Diagonal) {
    PaintFrame();
  } else {
    // A diagonal with no colour or zero width returns here, so its arrow heads are not drawn
    // either.
    if (frame->Color() == clNone || frame->Width() == 0) return;
    if (Color == clNone) {
      canvas->Brush()->SetStyle(bsClear);
    } else {
      canvas->Brush()->SetColor(Color);
      canvas->Brush()->SetStyle(bsSolid);
    }
    canvas->Pen()->SetColor(frame->Color());
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(frxPenStyleOf(frame->Style()));
    DrawLine(FX, FY, FX1, FY1, FFrameWidth);
  }
  // Arrow heads use a solid pen whatever the frame style, so dashed lines still get whole heads.
  canvas->Pen()->SetColor(frame->Color());
  canvas->Pen()->SetStyle(psSolid);
  // The start arrow points outward at (FX,FY) and takes its direction from the far end.
  if (ArrowStart) DrawArrow(Point(FX, FY), Point(FX1, FY1));
  if (ArrowEnd) DrawArrow(Point(FX1, FY1), Point(FX, FY));
}
