// TSpeedButton: a flat or raised button without a window of its own, with a glyph, that can stay
// down and work as one of a group. TBitBtn: a push button with a glyph beside its caption.
#pragma once

#include <memory>

#include "ui/bitmap.h"
#include "ui/controls.h"
#include "ui/stdctrls.h"

VELMORA_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom);
VELMORA_ENUM(TButtonState, bsUp, bsDisabled, bsDown, bsExclusive);

// What a glyph button shows: the glyph strip (up, disabled, down, exclusive), its layout
// beside the caption, and the caption's font.
struct TButtonFace {
  TBitmap* Glyph = nullptr;
  int NumGlyphs = 1;
  TButtonState State = bsUp;
  TButtonLayout Layout = blGlyphLeft;
  int Margin = -1;
  int Spacing = 4;
  String Caption;
  TFont* Font = nullptr;
};

// Draws the glyph of the state (transparent by its bottom-left pixel) and the caption inside
// client, both moved by offset (a pressed button's content moves down and right).
void DrawButtonGlyphAndCaption(TCanvas* canvas, const TButtonFace& face, const RECT& client,
                               int offset);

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

// A push button with a glyph. Unskinned it draws itself (an owner-drawn button): the system's
// button frame, the glyph and caption laid out as a speed button's, and the focus rectangle.
class TBitBtn : public TButton {
  VELMORA_CLASS(TBitBtn, TButton)
  VELMORA_MESSAGES(VELMORA_ON(CN_DRAWITEM, CNDrawItem),
                   VELMORA_ON(CM_ENABLEDCHANGED, CMEnabledChanged))

 public:
  explicit TBitBtn(TComponent* owner);
  ~TBitBtn() override;

  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(const TBitmap* value);
  // Images side by side in Glyph: up, disabled, down, exclusive.
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout value);
  // Pixels from the edge to the glyph; -1 centres glyph and caption together.
  int Margin() const { return FMargin; }
  void SetMargin(int value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int value);

  static void Published(TPublished<TBitBtn>& p);

 protected:
  void CreateParams(TCreateParams& params) override;
  // The default look is drawn, not set as a window style (it would undo the owner drawing).
  void SetButtonStyle(bool isDefault) override;

 private:
  void GlyphChanged(TObject* sender);
  void CNDrawItem(TMessage& message);
  void CMEnabledChanged(TMessage& message);

  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
};
