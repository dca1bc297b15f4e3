// The tool bar's layout and its flat buttons.
#include "ui/toolbar.h"

#include <algorithm>
#include <utility>

#include "ui/imagelist.h"
#include "ui/menus.h"

namespace {

// SetStyle gives a separator this width, and AlignControls never lays one out narrower than it.
constexpr int kSeparatorWidth = 8;
// Room around a caption under the picture.
constexpr int kCaptionPadding = 8;

}  // namespace

// 23 by 22 matches the bar's default ButtonWidth and ButtonHeight. On a bar, AlignControls
// overwrites these sizes anyway.
TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {
  // The button clicks itself when the mouse is released over it while pressed (MouseUp): with
  // the control's own click on release as well, one click of the mouse acted twice.
  FControlStyle.Exclude(csClickEvents);
  FWidth = 23;
  FHeight = 22;
}

// nullptr when the button has no parent or its parent is not a TToolBar, so every caller checks
// the result.
TToolBar* TToolButton::Bar() const { return dynamic_cast<TToolBar*>(FParent); }

void TToolButton::SetStyle(TToolButtonStyle value) {
  FStyle = value;
  // The bar is realigned because the width AlignControls gives an item depends on its style.
  if (value == tbsSeparator) SetWidth(kSeparatorWidth);
  if (TToolBar* bar = Bar()) bar->Realign();
}

void TToolButton::SetImageIndex(int value) {
  FImageIndex = value;
  Invalidate();
}

void TToolButton::SetDown(bool value) {
  // Returning early when nothing changed spares a repaint. The same holds for SetMarked and
  // SetIndeterminate.
  if (FDown == value) return;
  FDown = value;
  Invalidate();
}

void TToolButton::SetMarked(bool value) {
  if (FMarked == value) return;
  FMarked = value;
  Invalidate();
}

void TToolButton::SetIndeterminate(bool value) {
  if (FIndeterminate == value) return;
  FIndeterminate = value;
  Invalidate();
}

// Counts only tool buttons, as ButtonCount and Buttons do, so Buttons(Index()) is this button.
int TToolButton::Index() const {
  TToolBar* bar = Bar();
  if (bar == nullptr) return -1;
  for (int i = 0; i < bar->ButtonCount(); ++i)
    if (bar->Buttons(i) == this) return i;
  return -1;
}

// Maps the button's own flags onto the state set. Hot, focused, grayed and default are never set
// here.
TCustomDrawState TToolButton::DrawState() const {
  TCustomDrawState state;
  if (FPressed) state.Include(cdsSelected);
  if (FDown) state.Include(cdsChecked);
  if (!Enabled()) state.Include(cdsDisabled);
  if (FMarked) state.Include(cdsMarked);
  if (FIndeterminate) state.Include(cdsIndeterminate);
  return state;
}

// A check button toggles Down and then still reaches the base Click and its OnClick. A drop-down
// button that has a menu but no OnClick opens the menu instead. Without a menu, or with an OnClick
// handler, it clicks like a plain button.
void TToolButton::Click() {
  if (FStyle == tbsSeparator || FStyle == tbsDivider) return;
  if (FStyle == tbsCheck) SetDown(!FDown);
  if (FStyle == tbsDropDown && FDropdownMenu != nullptr && !OnClick) {
    // The bottom-left corner of the button in screen coordinates, so the menu opens just below the
    // button.
    const TPoint at = ClientToScreen({0, Height()});
    if (TToolBar* bar = Bar()) {
      // As a native bar tells its parent: the drop-down of this button opens now.
      NMTOOLBARW nm{};
      nm.hdr.hwndFrom = bar->Handle();
      nm.hdr.code = TBN_DROPDOWN;
      // The index among buttons only. This is the same numbering TBGetButton takes in WParam.
      nm.iItem = Index();
      bar->Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    }
    // The menu learns which button opened it before it is shown.
    FDropdownMenu->SetPopupComponent(this);
    FDropdownMenu->Popup(at.X, at.Y);
    // Bar() is asked again because the bar is told only after Popup has returned.
    if (TToolBar* bar = Bar()) bar->Perform(CM_TOOLBARMENUCLOSED, 0, 0);
    return;
  }
  TGraphicControl::Click();
}

void TToolButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  // Only the left button presses the button, and only while it is enabled and is not a separator
  // or divider.
  if (button == mbLeft && Enabled() && FStyle != tbsSeparator && FStyle != tbsDivider) {
    FPressed = true;
    Invalidate();
  }
}

void TToolButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // The pressed look is cleared before the base handler and Click run, so any repaint they cause
  // shows the button released.
  const bool wasPressed = FPressed;
  FPressed = false;
  if (wasPressed) Invalidate();
  TGraphicControl::MouseUp(button, shift, x, y);
  // The click needs the release inside the client area. For a button 23 wide, a release at x = 23
  // is outside, so dragging off cancels the click.
  if (wasPressed && button == mbLeft && x >= 0 && y >= 0 && x < Width() && y < Height()) Click();
}

void TToolButton::Paint() {
  // Consumes the flag the bar set when its event drew this button. The button skips this one paint
  // and draws normally the next time.
  if (std::exchange(FCustomDrawn, false)) return;
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  canvas->Brush()->SetColor(clBtnFace);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(r);
  if (FStyle == tbsSeparator || FStyle == tbsDivider) {
    // The groove sits just left of the middle. For a width of 8, the shadow line is at x = 3 and
    // the highlight at x = 4, both 2 pixels short of top and bottom.
    const int x = r.Right / 2 - 1;
    canvas->Pen()->SetColor(clBtnShadow);
    canvas->MoveTo(x, r.Top + 2);
    canvas->LineTo(x, r.Bottom - 2);
    canvas->Pen()->SetColor(clBtnHighlight);
    canvas->MoveTo(x + 1, r.Top + 2);
    canvas->LineTo(x + 1, r.Bottom - 2);
    return;
  }
  if (FDown || FPressed) {
    RECT edge{r.Left, r.Top, r.Right, r.Bottom};
    ::DrawEdge(canvas->Handle(), &edge, BDR_SUNKENOUTER, BF_RECT);
  }
  TToolBar* bar = Bar();
  TCustomImageList* images = bar != nullptr ? bar->Images() : nullptr;
  const bool captions = bar != nullptr && bar->ShowCaptions();
  // A pressed or down button shifts its picture and caption one pixel right and down.
  const int shift = FDown || FPressed ? 1 : 0;
  if (images != nullptr && FImageIndex >= 0 && FImageIndex < images->Count()) {
    // The picture is centred horizontally. For a button 23 wide with 16-pixel images, x = 3, or 4
    // when pressed. With captions it sits 3 pixels from the top; otherwise it is centred
    // vertically.
    const int x = (r.Right - images->Width()) / 2 + shift;
    const int y = captions ? 3 + shift : (r.Bottom - images->Height()) / 2 + shift;
    // A disabled button's picture is blended at 50 percent through ImageList_DrawEx.
    if (Enabled())
      images->Draw(*canvas, x, y, FImageIndex);
    else
      ::ImageList_DrawEx(images->Handle(), FImageIndex, canvas->Handle(), x, y, 0, 0, CLR_NONE,
                         CLR_NONE, ILD_BLEND50);
  }
  // The caption is centred horizontally with its baseline area 2 pixels above the bottom. bsClear
  // keeps the text from painting a background over the face.
  if (captions && !Caption().empty()) {
    canvas->Font()->Assign(Font());
    canvas->Font()->SetColor(Enabled() ? clBtnText : clGrayText);
    canvas->Brush()->SetStyle(bsClear);
    const int textWidth = canvas->TextWidth(Caption());
    canvas->TextOut((r.Right - textWidth) / 2 + shift,
                    r.Bottom - canvas->TextHeight(Caption()) - 2 + shift, Caption());
  }
}

// csAcceptsControls lets other controls be parented on the bar. The height of 26 holds only until
// the first Relayout sets it from ButtonHeight.
TToolBar::TToolBar(TComponent* owner) : TCustomControl(owner) {
  FAlign = alTop;
  FHeight = 26;
  FControlStyle = FControlStyle + TControlStyle{csAcceptsControls};
}

void TToolBar::Add(TControl* control) {
  // The item is listed before SetParent, because SetParent may trigger alignment and AlignControls
  // lays out only listed items. FreeNotification lets Notification drop the item when it is
  // destroyed.
  FItems.push_back(control);
  control->FreeNotification(this);
  control->SetParent(this);
  Relayout();
}

int TToolBar::ButtonCount() const {
  return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [](TControl* c) {
    return dynamic_cast<TToolButton*>(c) != nullptr;
  }));
}

// Counts down over tool buttons only, skipping other controls. An index that is negative or past
// the last button returns nullptr.
TToolButton* TToolBar::Buttons(int index) const {
  for (TControl* c : FItems)
    if (auto* button = dynamic_cast<TToolButton*>(c); button != nullptr && index-- == 0)
      return button;
  return nullptr;
}

void TToolBar::SetEdgeBorders(TEdgeBorders value) {
  FEdgeBorders = value;
  Invalidate();
}

void TToolBar::SetEdgeInner(TEdgeStyle value) {
  FEdgeInner = value;
  Invalidate();
}

void TToolBar::SetEdgeOuter(TEdgeStyle value) {
  FEdgeOuter = value;
  Invalidate();
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  // The destroyed component is dropped from the items and cleared from whichever image list field
  // points at it, so no field keeps a freed pointer.
  FItems.erase(std::remove(FItems.begin(), FItems.end(), component), FItems.end());
  for (TCustomImageList** list : {&FImages, &FHotImages, &FDisabledImages})
    if (*list == component) *list = nullptr;
}

void TToolBar::SetImages(TCustomImageList* value) {
  FImages = value;
  // Registers for the list's destruction so that Notification can clear this field.
  if (value != nullptr) value->FreeNotification(this);
  Invalidate();
}

void TToolBar::SetHotImages(TCustomImageList* value) {
  FHotImages = value;
  if (value != nullptr) value->FreeNotification(this);
  Invalidate();
}

void TToolBar::SetDisabledImages(TCustomImageList* value) {
  FDisabledImages = value;
  if (value != nullptr) value->FreeNotification(this);
  Invalidate();
}

void TToolBar::SetList(bool value) {
  FList = value;
  Invalidate();
}

void TToolBar::SetButtonHeight(int value) {
  FButtonHeight = value;
  Relayout();
}

void TToolBar::SetButtonWidth(int value) {
  FButtonWidth = value;
  Relayout();
}

void TToolBar::SetShowCaptions(bool value) {
  FShowCaptions = value;
  Relayout();
}

void TToolBar::SetBorderWidth(int value) {
  FBorderWidth = value;
  Relayout();
}

void TToolBar::Relayout() {
  // For example, ButtonHeight 22 and BorderWidth 2 give a height of 28. AlignControls places each
  // button one pixel below the border, which leaves one pixel above and below it.
  SetHeight(FButtonHeight + 2 * FBorderWidth + 2);
  Realign();
  Invalidate();
}

// Ignores both arguments and places every visible item in one row, starting at BorderWidth, with
// no wrapping. Non-button controls keep their own width. Separators are at least 8 wide. Every
// other button takes ButtonWidth, or its caption width plus 8 if that is wider: a caption 40 wide
// with ButtonWidth 23 gives 48. Every item takes ButtonHeight.
void TToolBar::AlignControls(TControl*, TRect&) {
  int x = FBorderWidth;
  const int top = FBorderWidth + 1;
  for (TControl* c : FItems) {
    if (!c->Visible()) continue;
    int width = c->Width();
    if (auto* button = dynamic_cast<TToolButton*>(c)) {
      if (button->Style() == tbsSeparator) {
        width = std::max(width, kSeparatorWidth);
      } else {
        width = FButtonWidth;
        if (FShowCaptions && !button->Caption().empty())
          width = std::max(width, Canvas()->TextWidth(button->Caption()) + kCaptionPadding);
      }
    }
    c->SetBounds(x, top, width, FButtonHeight);
    x += width;
  }
}

void TToolBar::Paint() {
  // Each button's flag is reset first, so a button is skipped only in the paint whose event drew
  // it. The button's own Paint reads the flag and clears it again.
  for (TControl* c : FItems)
    if (auto* button = dynamic_cast<TToolButton*>(c)) button->FCustomDrawn = false;
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
  PaintEdges();
  // The background event draws over the bar's own background; DefaultDraw False there leaves
  // the buttons undrawn too.
  bool defaultDraw = true;
  // This event runs after the fill and the edges, so a handler draws over them.
  if (OnAdvancedCustomDraw) OnAdvancedCustomDraw(this, ClientRect(), cdPrePaint, defaultDraw);
  for (TControl* c : FItems) {
    auto* button = dynamic_cast<TToolButton*>(c);
    if (button == nullptr || !button->Visible()) continue;
    // A false DefaultDraw from the background event marks every visible button as drawn, and no
    // per-button event runs.
    if (!defaultDraw) {
      button->FCustomDrawn = true;
      continue;
    }
    if (!OnAdvancedCustomDrawButton) continue;
    // A button the event drew skips its own painting in this paint.
    TTBCustomDrawFlags flags;
    bool drawIt = true;
    OnAdvancedCustomDrawButton(this, button, button->DrawState(), cdPrePaint, flags, drawIt);
    // A handler that clears DefaultDraw takes over that button's drawing for this paint.
    button->FCustomDrawn = !drawIt;
  }
}

// Builds the DrawEdge flags: the outer and inner styles pick the edge kind and EdgeBorders picks
// the sides. Nothing is drawn when both styles are esNone or no side is chosen.
void TToolBar::PaintEdges() {
  UINT edge = 0;
  if (FEdgeOuter == esRaised) edge |= BDR_RAISEDOUTER;
  if (FEdgeOuter == esLowered) edge |= BDR_SUNKENOUTER;
  if (FEdgeInner == esRaised) edge |= BDR_RAISEDINNER;
  if (FEdgeInner == esLowered) edge |= BDR_SUNKENINNER;
  UINT sides = 0;
  if (FEdgeBorders.Contains(ebLeft)) sides |= BF_LEFT;
  if (FEdgeBorders.Contains(ebTop)) sides |= BF_TOP;
  if (FEdgeBorders.Contains(ebRight)) sides |= BF_RIGHT;
  if (FEdgeBorders.Contains(ebBottom)) sides |= BF_BOTTOM;
  if (edge == 0 || sides == 0) return;
  const TRect c = ClientRect();
  RECT r{c.Left, c.Top, c.Right, c.Bottom};
  ::DrawEdge(Canvas()->Handle(), &r, edge, sides);
}

void TToolBar::TBGetButton(TMessage& message) {
  // WParam is unsigned, so one comparison rejects every index at or past ButtonCount.
  TToolButton* button = message.WParam < static_cast<WPARAM>(ButtonCount())
                            ? Buttons(static_cast<int>(message.WParam))
                            : nullptr;
  auto* info = reinterpret_cast<TBBUTTON*>(message.LParam);
  if (button == nullptr || info == nullptr) {
    message.Result = 0;
    return;
  }
  *info = TBBUTTON{};
  info->iBitmap = button->ImageIndex();
  // The command id reported is the button's index, not a separate command number.
  info->idCommand = static_cast<int>(message.WParam);
  info->fsStyle = button->Style() == tbsDropDown ? BTNS_DROPDOWN : BTNS_BUTTON;
  info->dwData = reinterpret_cast<DWORD_PTR>(button);
  // A result of 1 signals success; 0 means no such button or no buffer.
  message.Result = 1;
}
