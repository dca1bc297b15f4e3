// How report objects paint their background: TfrxCustomFill and its three kinds (a brush with a
// hatch, a gradient, a glass effect), their difference texts for prepared pages and, on win,
// their drawing on a device canvas (frxFill_win.cpp).
#pragma once

#include <memory>

#include "base/drawingtools.h"
#include "base/graphtypes.h"
#include "base/numbers.h"
#include "base/persistent.h"

class TCanvas;

VELMORA_ENUM(TfrxFillType, ftBrush, ftGradient, ftGlass);
VELMORA_ENUM(TfrxGradientStyle, gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter,
             gsHorizCenter);
VELMORA_ENUM(TfrxGlassFillOrientation, foVertical, foHorizontal, foVerticalMirror,
             foHorizontalMirror);

class TfrxCustomFill : public TPersistent {
  VELMORA_CLASS(TfrxCustomFill, TPersistent)

 public:
#ifdef _WIN32
  // Paints the device rectangle (x, y)-(x1, y1), right and bottom edges excluded.
  virtual void Draw(TCanvas* canvas, int x, int y, int x1, int y1, Extended scaleX,
                    Extended scaleY) = 0;
#endif
  // The attributes in which this fill differs from `fill` (all of them when `fill` is of another
  // kind), each as a blank, `prefix`, ".", the name, "=" and the quoted value.
  virtual String Diff(const TfrxCustomFill* fill, const String& prefix) const = 0;
  // A fill of the same kind with every setting equal.
  virtual bool SameAs(const TfrxCustomFill& fill) const = 0;
};

class TfrxBrushFill : public TfrxCustomFill {
  VELMORA_CLASS(TfrxBrushFill, TfrxCustomFill)

 public:
  TfrxBrushFill() = default;
  void Assign(const TPersistent* source) override;
#ifdef _WIN32
  void Draw(TCanvas* canvas, int x, int y, int x1, int y1, Extended scaleX,
            Extended scaleY) override;
#endif
  String Diff(const TfrxCustomFill* fill, const String& prefix) const override;
  bool SameAs(const TfrxCustomFill& fill) const override;

  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor value) { FBackColor = value; }
  TColor ForeColor() const { return FForeColor; }
  void SetForeColor(TColor value) { FForeColor = value; }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value) { FStyle = value; }

  static void Published(TPublished<TfrxBrushFill>& p);

 private:
  TColor FBackColor = clNone;
  TColor FForeColor = clBlack;
  TBrushStyle FStyle = bsSolid;
};

class TfrxGradientFill : public TfrxCustomFill {
  VELMORA_CLASS(TfrxGradientFill, TfrxCustomFill)

 public:
  TfrxGradientFill() = default;
  void Assign(const TPersistent* source) override;
#ifdef _WIN32
  void Draw(TCanvas* canvas, int x, int y, int x1, int y1, Extended scaleX,
            Extended scaleY) override;
#endif
  String Diff(const TfrxCustomFill* fill, const String& prefix) const override;
  bool SameAs(const TfrxCustomFill& fill) const override;
  // The colour halfway from the start to the end colour.
  TColor GetColor() const;

  TColor StartColor() const { return FStartColor; }
  void SetStartColor(TColor value) { FStartColor = value; }
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor value) { FEndColor = value; }
  TfrxGradientStyle GradientStyle() const { return FGradientStyle; }
  void SetGradientStyle(TfrxGradientStyle value) { FGradientStyle = value; }

  static void Published(TPublished<TfrxGradientFill>& p);

 private:
  TColor FStartColor = clWhite;
  TColor FEndColor = clBlack;
  TfrxGradientStyle FGradientStyle = gsHorizontal;
};

class TfrxGlassFill : public TfrxCustomFill {
  VELMORA_CLASS(TfrxGlassFill, TfrxCustomFill)

 public:
  TfrxGlassFill() = default;
  void Assign(const TPersistent* source) override;
#ifdef _WIN32
  void Draw(TCanvas* canvas, int x, int y, int x1, int y1, Extended scaleX,
            Extended scaleY) override;
#endif
  String Diff(const TfrxCustomFill* fill, const String& prefix) const override;
  bool SameAs(const TfrxCustomFill& fill) const override;
  // Each component moved towards 255 by `Blend`.
  TColor BlendColor() const;
  // The hatch of the glass: the light colour less 6 in each component, none below 0.
  TColor HatchColor() const;

  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  Extended Blend() const { return FBlend; }
  void SetBlend(Extended value) { FBlend = value; }
  bool Hatch() const { return FHatch; }
  void SetHatch(bool value) { FHatch = value; }
  TfrxGlassFillOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TfrxGlassFillOrientation value) { FOrientation = value; }

  static void Published(TPublished<TfrxGlassFill>& p);

 private:
  TColor FColor = clGray;
  Extended FBlend = 0.5;
  bool FHatch = false;
  TfrxGlassFillOrientation FOrientation = foHorizontal;
};

// A new fill of that kind with its defaults.
std::unique_ptr<TfrxCustomFill> frxCreateFill(TfrxFillType fillType);
// What objects that hold a fill do with it (views, bands, styles):
// a new fill when the kind changes (the settings go), the one held otherwise;
void frxSetFillType(std::unique_ptr<TfrxCustomFill>& fill, TfrxFillType fillType);
// the kind of `value` first, then a copy of it;
void frxAssignFill(std::unique_ptr<TfrxCustomFill>& fill, const TfrxCustomFill* value);
// the back colour of a brush fill, the middle colour of a gradient, clNone for glass; writing
// changes a brush fill only.
TColor frxFillColor(const TfrxCustomFill* fill);
void frxSetFillColor(TfrxCustomFill* fill, TColor color);
// The kind of a fill: gradient, glass, and brush for anything else.
TfrxFillType frxGetFillType(const TfrxCustomFill* fill);
