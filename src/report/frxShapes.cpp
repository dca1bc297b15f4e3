// Shapes and lines: what they store, their difference text, the straightening of lines and the
// geometry of arrow heads.
#include "report/frxShapes.h"

#include <algorithm>
#include <cmath>

#include "base/colors.h"

#include "report/frxDiffText.h"
#include "report/frxRes.h"
#include "report/frxUtils.h"

namespace {

// Whether `x` lies beyond both `a` and `b` on the same side.
bool Beyond(Extended x, Extended a, Extended b) { return (x > a && x > b) || (x < a && x < b); }

}  // namespace

// When the ends differ by more than 8 pixels horizontally, the base centre solves
// (x-tx)²+(kx+m-ty)² = length², which gives the quadratic qa·x²+qb·x+qc. Otherwise the line counts
// as vertical and the wings are placed horizontally.
TfrxArrowWings frxArrowWings(TPoint tip, TPoint other, Extended halfWidth, Extended length) {
  const Extended tx = tip.X, ty = tip.Y, ox = other.X, oy = other.Y;
  const Extended a = halfWidth;
  if (std::fabs(tx - ox) > 8) {
    // The base centre is the point of the line y = kx + m at `length` from the tip, on the side
    // of the other end.
    const Extended k = (ty - oy) / (tx - ox);
    const Extended m = (tx * oy - ty * ox) / (tx - ox);
    const Extended qa = 1 + k * k;
    const Extended qb = 2 * (k * (m - ty) - tx);
    const Extended qc = tx * tx + (m - ty) * (m - ty) - length * length;
    // Clamping the discriminant at 0 keeps sqrt from producing NaN when rounding makes it slightly
    // negative.
    const Extended root = std::sqrt(std::max<Extended>(qb * qb - 4 * qa * qc, 0));
    Extended x = (-qb + root) / (2 * qa);
    // The first root may fall behind the tip, beyond both ends; the other root then lies toward
    // the other end.
    if (Beyond(x, tx, ox)) x = (-qb - root) / (2 * qa);
    const Extended y = k * x + m;
    if (ty != oy) {
      const Extended theta = std::atan(k);
      // The offset (a·sinθ, −a·cosθ) is perpendicular to the direction (cosθ, sinθ) and a long.
      // For k = 1 and a = 5 it is about (3.54, −3.54).
      const Extended sx = a * std::sin(theta), sy = -a * std::cos(theta);
      return {Point(frxRoundToInt(x + sx), frxRoundToInt(y + sy)), Point(frxRoundToInt(x - sx), frxRoundToInt(y - sy))};
    }
    // For a horizontal line k is 0, so the wings lie straight above and below the base centre.
    return {Point(frxRoundToInt(x), frxRoundToInt(y - a)), Point(frxRoundToInt(x), frxRoundToInt(y + a))};
  }
  // For tip (10,100), other (10,0) and length 20, by is 80, which lies between the ends and is
  // kept. With other at (10,200), 80 is beyond both ends, so by becomes 120.
  Extended by = ty - length;
  if (Beyond(by, ty, oy)) by = ty + length;
  return {Point(frxRoundToInt(tx - a), frxRoundToInt(by)), Point(frxRoundToInt(tx + a), frxRoundToInt(by))};
}

// ---- TfrxShapeView

TfrxShapeView::TfrxShapeView(TComponent* owner) : TfrxView(owner) {
  FComponentStyle.Exclude(csDefaultDiff);
}

String TfrxShapeView::GetDescription() const { return ReportResources().Get(u"obShape"); }

void TfrxShapeView::WriteDiff(String& out, TfrxComponent* component) {
  inherited::WriteDiff(out, component);
  auto other = dynamic_cast<TfrxShapeView*>(component);
  // A null component or one of another class always gets Shape written, even skRectangle. The
  // value is the enumerator's position, so skEllipse writes "2".
  if (other == nullptr || Shape != other->Shape)
    AppendDiff(out, u"Shape", IntToStr(static_cast<int>(Shape)));
}

int TfrxShapeView::CornerSize(Extended scaleX) const {
  // With Curve 2 and scaleX 1.5 the corner is 30. With Curve 0 it is a quarter of the smaller
  // side, so 100×40 gives 10.
  return Curve != 0 ? frxRoundToInt(Curve * scaleX * 10) : std::min(FDX, FDY) / 4;
}

void TfrxShapeView::Published(TPublished<TfrxShapeView>& p) {
  using V = TfrxShapeView;
  // Color is published for editing but is not written to the stream.
  p.Property(u"Color", &V::Color, &V::SetColor).Type(ColorTypeInfo()).Stored(false);
  p.Property(u"Cursor", &V::Cursor, &V::SetCursor).Default(0);
  p.Property(u"Curve", &V::Curve).Default(0);
  p.Property(u"FillType", &V::FillType, &V::SetFillType).Default(ftBrush);
  p.Property(u"Fill", &V::Fill, &V::SetFill);
  p.Property(u"Frame", &V::Frame, &V::SetFrame);
  p.Property(u"Shape", &V::Shape).Default(skRectangle);
  p.Property(u"TagStr", &V::TagStr, &V::SetTagStr);
  p.Property(u"URL", &V::URL, &V::SetURL);
}

// ---- TfrxCustomLineView

TfrxCustomLineView::TfrxCustomLineView(TComponent* owner) : TfrxStretcheable(owner) {
  FComponentStyle.Exclude(csDefaultDiff);
}

void TfrxCustomLineView::DesignCreate(int flags) {
  // Flags 0 give a plain line, and 1 a diagonal without arrows. Any other nonzero value, such as
  // 5, gives a diagonal without arrows.
  Diagonal = flags != 0;
  ArrowEnd = flags == 2 || flags == 4;
  ArrowStart = flags == 3 || flags == 4;
}

void TfrxCustomLineView::Straighten() {
  if (Diagonal) return;
  // A tie, such as a 0×0 line, becomes vertical. The size change is stored in the view, not only
  // used for drawing.
  if (Height() >= Width()) {
    SetWidth(0);
    Frame()->SetTyp({ftLeft});
  } else {
    SetHeight(0);
    Frame()->SetTyp({ftTop});
  }
}

// ---- TfrxLineView

String TfrxLineView::GetDescription() const { return ReportResources().Get(u"obLine"); }

void TfrxLineView::Published(TPublished<TfrxLineView>& p) {
  using V = TfrxLineView;
  p.Property(u"ArrowEnd", &V::ArrowEnd).Default(false);
  p.Property(u"ArrowLength", &V::ArrowLength).Default(20);
  p.Property(u"ArrowSolid", &V::ArrowSolid).Default(false);
  p.Property(u"ArrowStart", &V::ArrowStart).Default(false);
  p.Property(u"ArrowWidth", &V::ArrowWidth).Default(5);
  p.Property(u"Frame", &V::Frame, &V::SetFrame);
  p.Property(u"Diagonal", &V::Diagonal).Default(false);
  p.Property(u"Color", &V::Color).Type(ColorTypeInfo()).Default(clNone);
  p.Property(u"TagStr", &V::TagStr, &V::SetTagStr);
}
