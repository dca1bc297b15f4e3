// Shapes and lines: TfrxShapeView (rectangles, rounded rectangles, ellipses, triangles, diamonds
// and diagonals, with single or double outlines and fills clipped to the shape) and the line views
// with their arrow heads. Drawing is the win side (frxShapes_win.cpp).
#pragma once

#include "report/frxView.h"

VELMORA_ENUM(TfrxShapeKind, skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond,
             skDiagonal1, skDiagonal2);

// The two back corners of an arrow head whose tip is `tip` on the line from `other`, `length`
// long and `halfWidth` to each side, in device pixels.
struct TfrxArrowWings {
  TPoint Wing1, Wing2;
};
TfrxArrowWings frxArrowWings(TPoint tip, TPoint other, Extended halfWidth, Extended length);

class TfrxShapeView : public TfrxView {
  VELMORA_CLASS(TfrxShapeView, TfrxView)

 public:
  explicit TfrxShapeView(TComponent* owner);

  // Objects inserted from the object registry pass their kind as the flags.
  void DesignCreate(int flags) { Shape = static_cast<TfrxShapeKind>(flags); }
  String GetDescription() const override;
  void WriteDiff(String& out, TfrxComponent* component) override;
#ifdef _WIN32
  void Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
            Extended offsetY) override;
#endif
  // The corner ellipse's size of a rounded rectangle at `scaleX` after SetupDrawArea.
  int CornerSize(Extended scaleX) const;

  int Curve = 0;
  TfrxShapeKind Shape = skRectangle;

  static void Published(TPublished<TfrxShapeView>& p);

 protected:
  // Its one reference, the view's dataset, is linked by free notification.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }

#ifdef _WIN32
 private:
  void DrawPass();
  void DrawOutline();
#endif
};

class TfrxCustomLineView : public TfrxStretcheable {
  VELMORA_CLASS(TfrxCustomLineView, TfrxStretcheable)

 public:
  explicit TfrxCustomLineView(TComponent* owner);

  // Flags 1 to 4 make a diagonal; 2 and 4 an arrow at the end, 3 and 4 one at the start.
  void DesignCreate(int flags);
#ifdef _WIN32
  void Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
            Extended offsetY) override;
#endif
  // A line that is not diagonal becomes vertical (Height >= Width) or horizontal, its frame the
  // matching side.
  void Straighten();

  // The brush colour of diagonals: shadows the view's fill colour.
  TColor Color = clNone;
  bool Diagonal = false;
  bool ArrowEnd = false;
  int ArrowLength = 20;
  bool ArrowSolid = false;
  bool ArrowStart = false;
  int ArrowWidth = 5;

#ifdef _WIN32
 private:
  void DrawArrow(TPoint tip, TPoint other);
#endif
};

class TfrxLineView : public TfrxCustomLineView {
  VELMORA_CLASS(TfrxLineView, TfrxCustomLineView)

 public:
  explicit TfrxLineView(TComponent* owner) : TfrxCustomLineView(owner) {}
  String GetDescription() const override;

  static void Published(TPublished<TfrxLineView>& p);

 protected:
  // Its one reference, the view's dataset, is linked by free notification.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }
};
