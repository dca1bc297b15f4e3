// TCustomGrid: what every grid shares: the fixed (title and indicator) cells' colour and look,
// and which scroll bars its window has. The data grid paints over it.
#pragma once

#include "base/graphtypes.h"
#include "ui/stdctrls.h"
#include "ui/wincontrol.h"

VELMORA_ENUM(TGridDrawingStyle, gdsClassic, gdsThemed, gdsGradient);

class TCustomGrid : public TCustomControl {
  VELMORA_CLASS(TCustomGrid, TCustomControl)

 public:
  explicit TCustomGrid(TComponent* owner) : TCustomControl(owner) {}

  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor value);
  // With gdsGradient the fixed cells run from GradientStartColor at the top to
  // GradientEndColor at the bottom.
  TGridDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TGridDrawingStyle value);
  TColor GradientStartColor() const { return FGradientStartColor; }
  void SetGradientStartColor(TColor value);
  TColor GradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor value);
  // The bars are window styles: changing them remakes the window.
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);

  static void Published(TPublished<TCustomGrid>& p);

 protected:
  void CreateParams(TCreateParams& params) override;
  // Fills a title or indicator cell in colour, or with the gradient of the gradient style.
  void FillFixedCell(TCanvas& canvas, const TRect& rect, TColor color) const;
  bool HasScrollBar(bool vertical) const;

 private:
  TColor FFixedColor = clBtnFace;
  TGridDrawingStyle FDrawingStyle = gdsClassic;
  TColor FGradientStartColor = clWhite;
  TColor FGradientEndColor = clBtnFace;
  TScrollStyle FScrollBars = ssBoth;
};

// The colour of row y (from 0) of a vertical gradient over `height` rows.
TColor GradientRowColor(TColor from, TColor to, int y, int height);
