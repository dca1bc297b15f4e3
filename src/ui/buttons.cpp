// The speed button: states driven by the mouse, exclusive groups, and painting of the frame,
// the glyph (transparent by its bottom-left pixel) and the caption. The bit button draws the
// same face on an owner-drawn push button.
#include "ui/buttons.h"

#include <algorithm>

#include "ui/wincontrol.h"

// The glyph is a strip of NumGlyphs equal images side by side. The glyph and caption are measured,
// placed as one block along the layout's axis, and centred across it. A Margin of -1 or less
// centres the block along the axis too. For example, a width of 75 with a 16-pixel glyph, spacing
// 4 and a 30-pixel caption gives a total of 50 and a start of 12; the glyph is at 12 and the
// caption at 32.
void DrawButtonGlyphAndCaption(TCanvas* canvas, const TButtonFace& face, const RECT& client,
                               int offset) {
  HDC dc = canvas->Handle();
  TBitmap* glyph = face.Glyph;
  const int numGlyphs = std::max(face.NumGlyphs, 1);
  // Each image is the bitmap's width divided by the count. An empty or absent glyph gives 0 and
  // makes the glyph height 0 too.
  int glyphWidth = glyph == nullptr || glyph->Empty() ? 0 : glyph->Width() / numGlyphs;
  int glyphHeight = glyphWidth == 0 ? 0 : glyph->Height();
  const String& caption = face.Caption;
  HGDIOBJ oldFont = ::SelectObject(dc, face.Font->Handle());
  RECT textRect{0, 0, client.right - client.left, 0};
  if (!caption.empty())
    ::DrawTextW(dc, Wide(caption), -1, &textRect, DT_CALCRECT | DT_SINGLELINE);
  int textWidth = caption.empty() ? 0 : textRect.right;
  int textHeight = caption.empty() ? 0 : textRect.bottom;
  // Spacing is added only when there is both a glyph and a caption.
  int spacing = glyphWidth > 0 && textWidth > 0 ? face.Spacing : 0;
  bool horizontal = face.Layout == blGlyphLeft || face.Layout == blGlyphRight;
  int width = client.right - client.left, height = client.bottom - client.top;
  int total = horizontal ? glyphWidth + spacing + textWidth : glyphHeight + spacing + textHeight;
  int extent = horizontal ? width : height;
  int start = face.Margin < 0 ? (extent - total) / 2 : face.Margin;
  POINT glyphPos{}, textPos{};
  switch (face.Layout) {
    case blGlyphLeft:
      glyphPos = {start, (height - glyphHeight) / 2};
      textPos = {start + glyphWidth + spacing, (height - textHeight) / 2};
      break;
    case blGlyphRight:
      textPos = {start, (height - textHeight) / 2};
      glyphPos = {start + textWidth + spacing, (height - glyphHeight) / 2};
      break;
    case blGlyphTop:
      glyphPos = {(width - glyphWidth) / 2, start};
      textPos = {(width - textWidth) / 2, start + glyphHeight + spacing};
      break;
    case blGlyphBottom:
      textPos = {(width - textWidth) / 2, start};
      glyphPos = {(width - glyphWidth) / 2, start + textHeight + spacing};
      break;
  }
  // `offset` shifts the whole face by one pixel while pressed.
  int dx = client.left + offset, dy = client.top + offset;
  if (glyphWidth > 0) {
    // The state's position in TButtonState picks the image, clamped to the last image the strip
    // has.
    int index = std::min(static_cast<int>(face.State), numGlyphs - 1);
    if (face.State == bsDisabled && numGlyphs < 2) index = 0;
    // The cell is copied into its own bitmap, so that the transparent colour is the bottom-left
    // pixel of that cell rather than of the whole strip.
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    image.SetSize(glyphWidth, glyphHeight);
    image.Canvas()->CopyRect(Rect(0, 0, glyphWidth, glyphHeight), glyph->Canvas(),
                             Bounds(index * glyphWidth, 0, glyphWidth, glyphHeight));
    image.SetTransparent(true);
    canvas->Draw(glyphPos.x + dx, glyphPos.y + dy, &image);
  }
  if (textWidth > 0) {
    RECT r{textPos.x + dx, textPos.y + dy, textPos.x + dx + textWidth, textPos.y + dy + textHeight};
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ColorToRGB(face.State == bsDisabled ? clGrayText : face.Font->Color()));
    ::DrawTextW(dc, Wide(caption), -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
  ::SelectObject(dc, oldFont);
}

TSpeedButton::TSpeedButton(TComponent* owner)
    : TGraphicControl(owner), FGlyph(std::make_unique<TBitmap>()) {
  // The control captures the mouse, so MouseMove and MouseUp keep arriving while the mouse is
  // dragged outside.
  FControlStyle = {csCaptureMouse, csDoubleClicks};
  FWidth = 23;
  FHeight = 22;
  // Any change to the glyph bitmap, including through SetGlyph's Assign, repaints the button.
  FGlyph->SetOnChange(TNotifyEvent(this, &TSpeedButton::GlyphChanged));
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetGlyph(const TBitmap* value) { FGlyph->Assign(value); }

void TSpeedButton::GlyphChanged(TObject*) { Invalidate(); }

void TSpeedButton::SetNumGlyphs(int value) {
  // Values outside 1..4 are clamped.
  value = std::clamp(value, 1, 4);
  if (FNumGlyphs == value) return;
  FNumGlyphs = value;
  Invalidate();
}

void TSpeedButton::SetFlat(bool value) {
  if (FFlat == value) return;
  FFlat = value;
  Invalidate();
}

void TSpeedButton::SetGroupIndex(int value) {
  if (FGroupIndex == value) return;
  FGroupIndex = value;
  // Broadcasts so that the buttons of the new group line up with this one.
  UpdateExclusive();
}

void TSpeedButton::SetDown(bool value) {
  // A button with no group never stays down.
  if (FGroupIndex == 0) value = false;
  if (value == FDown) return;
  // A down button goes up only when AllowAllUp is set; otherwise another button of the group must
  // go down.
  if (FDown && !FAllowAllUp) return;
  FDown = value;
  if (value) {
    FState = bsExclusive;
    // Going down tells the group's other buttons, which go up in CMButtonPressed.
    UpdateExclusive();
  } else {
    FState = bsUp;
  }
  Invalidate();
}

void TSpeedButton::SetAllowAllUp(bool value) {
  if (FAllowAllUp == value) return;
  FAllowAllUp = value;
  UpdateExclusive();
}

void TSpeedButton::SetLayout(TButtonLayout value) {
  FLayout = value;
  Invalidate();
}

void TSpeedButton::SetSpacing(int value) {
  FSpacing = value;
  Invalidate();
}

void TSpeedButton::SetMargin(int value) {
  // Any value below -1 becomes -1, which centres the face.
  FMargin = std::max(value, -1);
  Invalidate();
}

void TSpeedButton::SetTransparent(bool value) {
  FTransparent = value;
  // Only an opaque button is marked csOpaque; a transparent one lets its parent show through.
  if (value)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
}

// Tells the other buttons of the group that this one went down (or changed its AllowAllUp).
void TSpeedButton::UpdateExclusive() {
  // Ungrouped or parentless buttons have no group to tell.
  if (FGroupIndex == 0 || FParent == nullptr) return;
  // WParam carries the group and LParam the sender, which CMButtonPressed reads back.
  TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  FParent->Broadcast(message);
}

void TSpeedButton::CMButtonPressed(TMessage& message) {
  // Buttons of other groups ignore the broadcast.
  if (static_cast<int>(message.WParam) != FGroupIndex) return;
  auto* sender = reinterpret_cast<TSpeedButton*>(message.LParam);
  if (sender == this) return;
  // Goes up directly rather than through SetDown, so AllowAllUp does not stop it.
  if (sender->Down() && FDown) {
    FDown = false;
    FState = bsUp;
    Invalidate();
  }
  // The whole group follows the sender's AllowAllUp.
  FAllowAllUp = sender->AllowAllUp();
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  // Only the left button of an enabled button presses it.
  if (button != mbLeft || !FEnabled) return;
  if (!FDown) {
    // A button already down keeps its exclusive look while pressed.
    FState = bsDown;
    Invalidate();
  }
  FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  if (!FDragging) return;
  bool inside = x >= 0 && x < FWidth && y >= 0 && y < FHeight;
  // While the mouse is dragged, the face looks pressed only when the cursor is inside, else it
  // shows the down or up state.
  TButtonState state = inside ? bsDown : (FDown ? bsExclusive : bsUp);
  if (state != FState) {
    FState = state;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  if (!FDragging) return;
  FDragging = false;
  bool doClick = x >= 0 && x < FWidth && y >= 0 && y <= FHeight;
  // An ungrouped button always springs back up, whether or not it was clicked.
  if (FGroupIndex == 0) {
    FState = bsUp;
    FMouseInControl = false;
    Invalidate();
  } else if (doClick) {
    // Toggles through SetDown, which keeps the group's rules; a down button without AllowAllUp
    // stays down.
    SetDown(!FDown);
    Invalidate();
  } else {
    if (FDown) FState = bsExclusive;
    Invalidate();
  }
  // Click runs only when the mouse is released over the button.
  if (doClick) Click();
}

void TSpeedButton::CMMouseEnter(TMessage&) {
  if (!FMouseInControl && FEnabled) {
    FMouseInControl = true;
    // Only flat buttons draw a hover edge, so only they repaint on enter and leave.
    if (FFlat) Invalidate();
  }
}

void TSpeedButton::CMMouseLeave(TMessage&) {
  if (FMouseInControl) {
    FMouseInControl = false;
    if (FFlat) Invalidate();
  }
}

void TSpeedButton::CMTextChanged(TMessage&) { Invalidate(); }

void TSpeedButton::CMEnabledChanged(TMessage&) {
  // Re-enabling restores the exclusive or up state from FDown.
  FState = !FEnabled ? bsDisabled : (FDown ? bsExclusive : bsUp);
  Invalidate();
}

void TSpeedButton::Paint() {
  HDC dc = Canvas()->Handle();
  RECT client{0, 0, FWidth, FHeight};
  bool pressed = FState == bsDown || FState == bsExclusive;
  RECT r = client;
  if (!FFlat) {
    // DFCS_ADJUSTRECT shrinks r to the frame's interior, where the glyph and caption go.
    UINT flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0);
    ::DrawFrameControl(dc, &r, DFC_BUTTON, flags);
  } else {
    if (!FTransparent) {
      Canvas()->Brush()->SetColor(FColor);
      Canvas()->FillRect(Rect(r.left, r.top, r.right, r.bottom));
    }
    // A flat button shows an edge only while pressed, or while hovered and enabled.
    if (pressed || (FMouseInControl && FState != bsDisabled))
      ::DrawEdge(dc, &r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    ::InflateRect(&r, -1, -1);
  }
  DrawButtonGlyphAndCaption(
      Canvas(), {FGlyph.get(), FNumGlyphs, FState, FLayout, FMargin, FSpacing, Text(), FFont.get()},
      r, pressed ? 1 : 0);
}

void TSpeedButton::Published(TPublished<TSpeedButton>& p) {
  p.Property(u"Caption", &TSpeedButton::Caption, &TSpeedButton::SetCaption);
  p.Property(u"AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
  p.Property(u"GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
  p.Property(u"Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false);
  p.Property(u"Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
  p.Property(u"Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
  p.Property(u"Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout).Default(blGlyphLeft);
  p.Property(u"Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
  p.Property(u"NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
  p.Property(u"Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4);
  p.Property(u"Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent)
      .Default(true);
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), FGlyph(std::make_unique<TBitmap>()) {
  FGlyph->SetOnChange(TNotifyEvent(this, &TBitBtn::GlyphChanged));
}

TBitBtn::~TBitBtn() = default;

void TBitBtn::SetGlyph(const TBitmap* value) { FGlyph->Assign(value); }

void TBitBtn::GlyphChanged(TObject*) { Invalidate(); }

void TBitBtn::SetNumGlyphs(int value) {
  value = std::clamp(value, 1, 4);
  if (FNumGlyphs == value) return;
  FNumGlyphs = value;
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout value) {
  if (FLayout == value) return;
  FLayout = value;
  Invalidate();
}

void TBitBtn::SetMargin(int value) {
  if (FMargin == value) return;
  FMargin = value;
  Invalidate();
}

void TBitBtn::SetSpacing(int value) {
  if (FSpacing == value) return;
  FSpacing = value;
  Invalidate();
}

void TBitBtn::CreateParams(TCreateParams& params) {
  TButton::CreateParams(params);
  // Replaces the push-button type bits with BS_OWNERDRAW, so Windows asks the parent to draw the
  // button and CNDrawItem paints it.
  params.Style = (params.Style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
}

// The button's type bits stay owner-drawn, so a style change only repaints.
void TBitBtn::SetButtonStyle(bool) { Invalidate(); }

void TBitBtn::CMEnabledChanged(TMessage& message) {
  Inherited(message);
  Invalidate();
}

void TBitBtn::CNDrawItem(TMessage& message) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
  const bool pressed = (item->itemState & ODS_SELECTED) != 0;
  const bool focused = (item->itemState & ODS_FOCUS) != 0;
  // A temporary canvas wraps the DC Windows lends for this draw; its handle is detached before it
  // goes away.
  TCanvas canvas;
  canvas.SetHandle(item->hDC);
  RECT r = item->rcItem;
  if (Active() || focused) {
    // The default button's dark outline.
    ::FrameRect(item->hDC, &r, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::InflateRect(&r, -1, -1);
  }
  ::DrawFrameControl(item->hDC, &r, DFC_BUTTON,
                     DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0));
  // Windows' item state picks the glyph: disabled wins over pressed. Exclusive never applies here.
  const TButtonState state = (item->itemState & ODS_DISABLED) != 0 ? bsDisabled
                             : pressed                             ? bsDown
                                                                   : bsUp;
  DrawButtonGlyphAndCaption(
      &canvas, {FGlyph.get(), FNumGlyphs, state, FLayout, FMargin, FSpacing, Text(), Font()}, r,
      pressed ? 1 : 0);
  // The focus rectangle goes one pixel inside the frame's interior.
  if (focused) {
    ::InflateRect(&r, -1, -1);
    ::DrawFocusRect(item->hDC, &r);
  }
  canvas.SetHandle(nullptr);
  // A result of 1 marks the item as drawn.
  message.Result = 1;
}

void TBitBtn::Published(TPublished<TBitBtn>& p) {
  p.Property(u"Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph);
  p.Property(u"NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1);
  p.Property(u"Layout", &TBitBtn::Layout, &TBitBtn::SetLayout).Default(blGlyphLeft);
  p.Property(u"Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1);
  p.Property(u"Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4);
}
