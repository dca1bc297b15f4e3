// The tool bar's layout and its flat buttons.
#include "ui/toolbar.h"

#include <algorithm>

#include "ui/imagelist.h"
#include "ui/menus.h"

namespace {

constexpr int kSeparatorWidth = 8;
// Room around a caption under the picture.
constexpr int kCaptionPadding = 8;

}  // namespace

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {
  FWidth = 23;
  FHeight = 22;
}

TToolBar* TToolButton::Bar() const { return dynamic_cast<TToolBar*>(FParent); }

void TToolButton::SetStyle(TToolButtonStyle value) {
  FStyle = value;
  if (value == tbsSeparator) SetWidth(kSeparatorWidth);
  if (TToolBar* bar = Bar()) bar->Realign();
}

void TToolButton::SetImageIndex(int value) {
  FImageIndex = value;
  Invalidate();
}

void TToolButton::SetDown(bool value) {
  if (FDown == value) return;
  FDown = value;
  Invalidate();
}

void TToolButton::Click() {
  if (FStyle == tbsSeparator) return;
  if (FStyle == tbsCheck) SetDown(!FDown);
  if (FStyle == tbsDropDown && FDropdownMenu != nullptr && !OnClick) {
    const TPoint at = ClientToScreen({0, Height()});
    FDropdownMenu->SetPopupComponent(this);
    FDropdownMenu->Popup(at.X, at.Y);
    return;
  }
  TGraphicControl::Click();
}

void TToolButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button == mbLeft && Enabled() && FStyle != tbsSeparator) {
    FPressed = true;
    Invalidate();
  }
}

void TToolButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const bool wasPressed = FPressed;
  FPressed = false;
  if (wasPressed) Invalidate();
  TGraphicControl::MouseUp(button, shift, x, y);
  if (wasPressed && button == mbLeft && x >= 0 && y >= 0 && x < Width() && y < Height()) Click();
}

void TToolButton::Paint() {
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  canvas->Brush()->SetColor(clBtnFace);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(r);
  if (FStyle == tbsSeparator) {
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
  const int shift = FDown || FPressed ? 1 : 0;
  if (images != nullptr && FImageIndex >= 0 && FImageIndex < images->Count()) {
    const int x = (r.Right - images->Width()) / 2 + shift;
    const int y = captions ? 3 + shift : (r.Bottom - images->Height()) / 2 + shift;
    if (Enabled())
      images->Draw(*canvas, x, y, FImageIndex);
    else
      ::ImageList_DrawEx(images->Handle(), FImageIndex, canvas->Handle(), x, y, 0, 0, CLR_NONE,
                         CLR_NONE, ILD_BLEND50);
  }
  if (captions && !Caption().empty()) {
    canvas->Font()->Assign(Font());
    canvas->Font()->SetColor(Enabled() ? clBtnText : clGrayText);
    canvas->Brush()->SetStyle(bsClear);
    const int textWidth = canvas->TextWidth(Caption());
    canvas->TextOut((r.Right - textWidth) / 2 + shift,
                    r.Bottom - canvas->TextHeight(Caption()) - 2 + shift, Caption());
  }
}

TToolBar::TToolBar(TComponent* owner) : TCustomControl(owner) {
  FAlign = alTop;
  FHeight = 26;
  FControlStyle = FControlStyle + TControlStyle{csAcceptsControls};
}

void TToolBar::Add(TControl* control) {
  FItems.push_back(control);
  control->FreeNotification(this);
  control->SetParent(this);
  Relayout();
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  FItems.erase(std::remove(FItems.begin(), FItems.end(), component), FItems.end());
  for (TCustomImageList** list : {&FImages, &FHotImages, &FDisabledImages})
    if (*list == component) *list = nullptr;
}

void TToolBar::SetImages(TCustomImageList* value) {
  FImages = value;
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
  SetHeight(FButtonHeight + 2 * FBorderWidth + 2);
  Realign();
  Invalidate();
}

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
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
}
