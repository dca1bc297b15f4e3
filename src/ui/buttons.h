// TSpeedButton: a flat or raised button without a window of its own, with a glyph, that can stay
// down and work as one of a group.
#pragma once

#include <memory>

#include "ui/bitmap.h"
#include "ui/controls.h"

VELMORA_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom);
VELMORA_ENUM(TButtonState, bsUp, bsDisabled, bsDown, bsExclusive);

class TSpeedButton : public TGraphicControl {
  VELMORA_CLASS(TSpeedButton, TGraphicControl)
  VELMORA_MESSAGES(VELMORA_ON(CM_BUTTONPRESSED, CMButtonPressed),
                   VELMORA_ON(CM_MOUSEENTER, CMMouseEnter),
                   VELMORA_ON(CM_MOUSELEAVE, CMMouseLeave),
                   VELMORA_ON(CM_TEXTCHANGED, CMTextChanged),
                   VELMORA_ON(CM_ENABLEDCHANGED, CMEnabledChanged))

 public:
  explicit TSpeedButton(TComponent* owner);
  ~TSpeedButton() override;

  // The picture beside the caption; its bottom-left pixel's colour is left out. With NumGlyphs
  // above 1 the bitmap holds that many images side by side: up, disabled, down, exclusive.
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(const TBitmap* value);
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int value);
  // Raised only while the mouse is over it.
  bool Flat() const { return FFlat; }
  void SetFlat(bool value);
  // Buttons of one parent with the same non-zero GroupIndex are down one at a time.
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value);
  bool Down() const { return FDown; }
  void SetDown(bool value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout value);
  // Pixels between glyph and caption.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int value);
  // Pixels from the edge to the glyph; -1 centres glyph and caption together.
  int Margin() const { return FMargin; }
  void SetMargin(int value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  TButtonState State() const { return FState; }

  static void Published(TPublished<TSpeedButton>& p);

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  void GlyphChanged(TObject* sender);
  void UpdateExclusive();
  void DrawGlyphAndCaption(HDC dc, const RECT& client, int offset);
  void CMButtonPressed(TMessage& message);
  void CMMouseEnter(TMessage& message);
  void CMMouseLeave(TMessage& message);
  void CMTextChanged(TMessage& message);
  void CMEnabledChanged(TMessage& message);

  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 1;
  bool FFlat = false;
  int FGroupIndex = 0;
  bool FDown = false;
  bool FAllowAllUp = false;
  TButtonLayout FLayout = blGlyphLeft;
  int FSpacing = 4;
  int FMargin = -1;
  bool FTransparent = true;
  TButtonState FState = bsUp;
  bool FDragging = false;
  bool FMouseInControl = false;
};
