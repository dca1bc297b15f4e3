// Panels, bevels, radio groups, images and timers.
#include "ui/extctrls.h"

#include <algorithm>

#include "base/filer.h"

namespace {

// Each pass draws a one-pixel frame, with the top and left edges in topColor and the bottom and
// right in bottomColor, then shrinks `rect` by one pixel on every side. On return `rect` is the
// area inside all `width` frames, and a width of 0 leaves it unchanged. The pens are created and
// deleted on each pass.
void Frame3D(HDC dc, RECT& rect, TColor topColor, TColor bottomColor, int width) {
  for (int i = 0; i < width; ++i) {
    --rect.right;
    --rect.bottom;
    HPEN top = ::CreatePen(PS_SOLID, 1, ColorToRGB(topColor));
    HPEN bottom = ::CreatePen(PS_SOLID, 1, ColorToRGB(bottomColor));
    HGDIOBJ old = ::SelectObject(dc, top);
    POINT topLeft[] = {{rect.left, rect.bottom}, {rect.left, rect.top}, {rect.right, rect.top}};
    ::Polyline(dc, topLeft, 3);
    ::SelectObject(dc, bottom);
    // Ends at left - 1 because Polyline leaves out its last point, so the bottom edge reaches
    // rect.left.
    POINT bottomRight[] = {{rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left - 1, rect.bottom}};
    ::Polyline(dc, bottomRight, 3);
    ::SelectObject(dc, old);
    ::DeleteObject(top);
    ::DeleteObject(bottom);
    ::InflateRect(&rect, -1, -1);
    // Undoes the temporary decrement, so each pass shrinks the rect by one pixel per side:
    // {0,0,10,10} becomes {1,1,9,9}.
    ++rect.right;
    ++rect.bottom;
  }
}

// A lowered bevel is shadowed on the top and left and highlighted on the bottom and right; every
// other value draws the reverse.
void BevelColors(TPanelBevel bevel, TColor& top, TColor& bottom) {
  top = bevel == bvLowered ? clBtnShadow : clBtnHighlight;
  bottom = bevel == bvLowered ? clBtnHighlight : clBtnShadow;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TCustomPanel

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  // Assigning the whole set replaces every flag the base class had set, where TBevel and TImage
  // use Include.
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                   csDoubleClicks, csReplicatable};
  FWidth = 185;
  FHeight = 41;
  FParentColor = false;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
}

// Realign is needed because the bevels change the client area through AdjustClientRect, which
// moves aligned children.
void TCustomPanel::SetBevelOuter(TPanelBevel value) {
  FBevelOuter = value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel value) {
  FBevelInner = value;
  Realign();
  Invalidate();
}

// Clamped to at least 1, while BorderWidth below is clamped to at least 0.
void TCustomPanel::SetBevelWidth(int value) {
  FBevelWidth = std::max(value, 1);
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderWidth(int value) {
  FBorderWidth = std::max(value, 0);
  Realign();
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment value) {
  FAlignment = value;
  Invalidate();
}

// WS_EX_CLIENTEDGE is applied only in CreateParams, so changing the border style needs the window
// recreated.
void TCustomPanel::SetBorderStyle(TBorderStyle value) {
  if (FBorderStyle == value) return;
  FBorderStyle = value;
  RecreateWnd();
}

void TCustomPanel::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// The inset matches the layers Paint draws: BorderWidth 2 with both bevels of width 1 gives 4
// pixels on each side.
void TCustomPanel::AdjustClientRect(TRect& rect) {
  int inset = FBorderWidth;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  rect.Left += inset;
  rect.Top += inset;
  rect.Right -= inset;
  rect.Bottom -= inset;
}

// Draws from the outside in, with the outer bevel, then the border in the panel colour, then the
// inner bevel; each Frame3D shrinks `rect`, and the area left over is filled.
void TCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  HDC dc = canvas->Handle();
  TRect client = ClientRect();
  RECT rect{client.Left, client.Top, client.Right, client.Bottom};
  TColor top, bottom;
  if (FBevelOuter != bvNone) {
    BevelColors(FBevelOuter, top, bottom);
    Frame3D(dc, rect, top, bottom, FBevelWidth);
  }
  Frame3D(dc, rect, FColor, FColor, FBorderWidth);
  if (FBevelInner != bvNone) {
    BevelColors(FBevelInner, top, bottom);
    Frame3D(dc, rect, top, bottom, FBevelWidth);
  }
  canvas->Brush()->SetColor(FColor);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(Rect(rect.left, rect.top, rect.right, rect.bottom));
  String text = Text();
  if (text.empty()) return;
  canvas->Font()->Assign(FFont.get());
  canvas->Brush()->SetStyle(bsClear);
  // Ensures the canvas's font and brush are selected into the DC before the raw GDI calls below
  // use it.
  canvas->RequiredState(csAllValid);
  int fontHeight = canvas->TextHeight(u"W");
  // Centres the text by hand, narrowing the rect to one line around the middle: top 4, bottom 37
  // and height 13 give top 14 and bottom 27.
  rect.top = (rect.bottom + rect.top - fontHeight) / 2;
  rect.bottom = rect.top + fontHeight;
  // Indexed by FAlignment's ordinal.
  static const UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ColorToRGB(FEnabled ? FFont->Color() : clGrayText));
  ::DrawTextW(dc, Wide(text), -1, &rect, DT_EXPANDTABS | DT_VCENTER | alignments[FAlignment]);
}

// The caption is painted by Paint, so a text change only needs a repaint.
void TCustomPanel::CMTextChanged(TMessage&) { Invalidate(); }

void TPanel::Published(TPublished<TPanel>& p) {
  p.Property(u"Caption", &TPanel::Caption, &TPanel::SetCaption);
  p.Property(u"Alignment", &TPanel::Alignment, &TPanel::SetAlignment).Default(taCenter);
  p.Property(u"BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter).Default(bvRaised);
  p.Property(u"BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner).Default(bvNone);
  p.Property(u"BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth).Default(1);
  p.Property(u"BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth).Default(0);
  p.Property(u"BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle).Default(bsNone);
  p.Property(u"ParentBackground", &TPanel::ParentBackground, &TPanel::SetParentBackground)
      .Default(true);
}

// ---------------------------------------------------------------------------------------------
// TBevel

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
  // Include adds to the inherited style flags instead of replacing them.
  FControlStyle.Include(csReplicatable);
  FWidth = 50;
  FHeight = 50;
}

void TBevel::SetShape(TBevelShape value) {
  if (FShape == value) return;
  FShape = value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  Invalidate();
}

void TBevel::Paint() {
  // A spacer takes up room but draws nothing.
  if (FShape == bsSpacer) return;
  HDC dc = Canvas()->Handle();
  TColor color1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor color2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  auto line = [dc](TColor color, int x1, int y1, int x2, int y2) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, ColorToRGB(color));
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
  };
  RECT rect{0, 0, FWidth, FHeight};
  switch (FShape) {
    case bsBox:
      Frame3D(dc, rect, color1, color2, 1);
      break;
    // An outer frame in a rect one pixel smaller, then an inner one offset by one pixel with the
    // colours swapped, which gives a double line.
    case bsFrame:
      rect.right--;
      rect.bottom--;
      Frame3D(dc, rect, color1, color2, 1);  // outer
      rect = RECT{1, 1, FWidth, FHeight};
      Frame3D(dc, rect, color2, color1, 1);
      break;
    case bsTopLine:
      line(color1, 0, 0, FWidth, 0);
      line(color2, 0, 1, FWidth, 1);
      break;
    case bsBottomLine:
      // The two lines fill the last two pixel rows; the right line below uses the last two columns
      // in the same way.
      line(color1, 0, FHeight - 2, FWidth, FHeight - 2);
      line(color2, 0, FHeight - 1, FWidth, FHeight - 1);
      break;
    case bsLeftLine:
      line(color1, 0, 0, 0, FHeight);
      line(color2, 1, 0, 1, FHeight);
      break;
    case bsRightLine:
      line(color1, FWidth - 2, 0, FWidth - 2, FHeight);
      line(color2, FWidth - 1, 0, FWidth - 1, FHeight);
      break;
    case bsSpacer:
      break;
  }
}

void TBevel::Published(TPublished<TBevel>& p) {
  p.Property(u"Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox);
  p.Property(u"Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
}

// ---------------------------------------------------------------------------------------------
// TRadioGroup

// A button of the group: owned by the group, never stored, reporting its clicks to the group.
class TRadioGroup::TGroupButton : public TRadioButton {
 public:
  // Clicks go to the group's ButtonClick, and parenting the button to the group shows it inside
  // the group.
  TGroupButton(TRadioGroup* group) : TRadioButton(group) {
    OnClick = TNotifyEvent(group, &TRadioGroup::ButtonClick);
    SetParent(group);
  }
};

TRadioGroup::TRadioGroup(TComponent* owner)
    : TCustomGroupBox(owner), FItems(std::make_unique<TStringList>()) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  // While the group is loading, changes to Items do not rebuild the buttons; Loaded rebuilds them
  // once.
  FItems->SetOnChange([this](TStrings&) {
    if (!ComponentState().Contains(csLoading)) UpdateButtons();
  });
}

// Clears the handler so the lambda that holds `this` is not called while the group's members are
// destroyed.
TRadioGroup::~TRadioGroup() { FItems->SetOnChange(nullptr); }

void TRadioGroup::UpdateButtons() {
  // FUpdating stays set for the whole rebuild, so the SetChecked calls do not reach ButtonClick as
  // clicks.
  TScopedValue<bool> updating(FUpdating, true);
  while (static_cast<int>(FButtons.size()) > FItems->Count()) {
    delete FButtons.back();
    FButtons.pop_back();
  }
  while (static_cast<int>(FButtons.size()) < FItems->Count()) FButtons.push_back(new TGroupButton(this));
  for (size_t i = 0; i < FButtons.size(); ++i) {
    FButtons[i]->SetCaption(FItems->Strings(static_cast<int>(i)));
    FButtons[i]->SetEnabled(FEnabled);
  }
  // An ItemIndex past the last button, which can come from loading or from shrinking Items, is
  // reset to -1.
  if (FItemIndex >= static_cast<int>(FButtons.size())) FItemIndex = -1;
  for (size_t i = 0; i < FButtons.size(); ++i)
    FButtons[i]->SetChecked(static_cast<int>(i) == FItemIndex);
  ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
  if (FButtons.empty()) return;
  int count = static_cast<int>(FButtons.size());
  // Rounds up: 5 items in 2 columns give 3 per column; 10 pixels of the width are held back before
  // it is divided among the columns.
  int perColumn = (count + FColumns - 1) / FColumns;
  int buttonWidth = (FWidth - 10) / FColumns;
  // A screen DC measures the font's line height, which sets the space left for the caption.
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, FFont->Handle());
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  // With FHeight 105 and tmHeight 13, room is 87 and 3 rows are 29 high with no remainder, so
  // topMargin is 14; buttons fill column by column.
  int room = FHeight - metrics.tmHeight - 5;
  int buttonHeight = room / perColumn;
  int topMargin = metrics.tmHeight + 1 + (room % perColumn) / 2;
  for (int i = 0; i < count; ++i)
    FButtons[static_cast<size_t>(i)]->SetBounds((i / perColumn) * buttonWidth + 8,
                                                (i % perColumn) * buttonHeight + topMargin,
                                                buttonWidth, buttonHeight);
}

void TRadioGroup::SetItemIndex(int value) {
  // While loading, the value is only stored; UpdateButtons in Loaded checks it against the
  // buttons.
  if (ComponentState().Contains(csLoading)) {
    FItemIndex = value;
    return;
  }
  // With 3 buttons, 7 becomes 2 and any negative value becomes -1.
  value = std::clamp(value, -1, static_cast<int>(FButtons.size()) - 1);
  if (FItemIndex == value) return;
  if (FItemIndex >= 0) {
    // Guarded so that unchecking the old button does not count as a click.
    TScopedValue<bool> updating(FUpdating, true);
    FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(false);
  }
  FItemIndex = value;
  // Checking the button reports back through ButtonClick, which runs OnClick.
  if (value >= 0) FButtons[static_cast<size_t>(value)]->SetChecked(true);
}

// Ignored during rebuilds and for any sender that is not one of the group's buttons; otherwise it
// records the index and then runs Changed and Click.
void TRadioGroup::ButtonClick(TObject* sender) {
  if (FUpdating) return;
  auto it = std::find(FButtons.begin(), FButtons.end(), sender);
  if (it == FButtons.end()) return;
  FItemIndex = static_cast<int>(it - FButtons.begin());
  Changed();
  Click();
}

void TRadioGroup::SetColumns(int value) {
  // Clamped to 1..16, so ArrangeButtons never divides by zero.
  value = std::clamp(value, 1, 16);
  if (FColumns == value) return;
  FColumns = value;
  ArrangeButtons();
  Invalidate();
}

void TRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  UpdateButtons();
}

// A size or font change alters the button layout, so the buttons are arranged again.
void TRadioGroup::WMSize(TMessage& message) {
  Inherited(message);
  ArrangeButtons();
}

void TRadioGroup::CMFontChanged(TMessage& message) {
  Inherited(message);
  ArrangeButtons();
}

void TRadioGroup::CMEnabledChanged(TMessage& message) {
  Inherited(message);
  // Keeps every button's enabled state in step with the group's.
  for (TRadioButton* button : FButtons) button->SetEnabled(FEnabled);
}

void TRadioGroup::Published(TPublished<TRadioGroup>& p) {
  p.Property(u"Caption", &TRadioGroup::Caption, &TRadioGroup::SetCaption);
  p.Property(u"Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns).Default(1);
  p.Property(u"Items", &TRadioGroup::Items, &TRadioGroup::SetItems);
  p.Property(u"ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex).Default(-1);
}

// ---------------------------------------------------------------------------------------------
// TImage

TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>()) {
  FControlStyle.Include(csReplicatable);
  FWidth = 105;
  FHeight = 105;
  FPicture->SetOnChange(TNotifyEvent(this, &TImage::PictureChanged));
}

TImage::~TImage() = default;

void TImage::SetStretch(bool value) {
  if (FStretch == value) return;
  FStretch = value;
  Invalidate();
}

void TImage::SetCenter(bool value) {
  if (FCenter == value) return;
  FCenter = value;
  Invalidate();
}

void TImage::SetProportional(bool value) {
  if (FProportional == value) return;
  FProportional = value;
  Invalidate();
}

void TImage::SetTransparent(bool value) {
  if (FTransparent == value) return;
  FTransparent = value;
  if (TGraphic* graphic = FPicture->Graphic()) graphic->SetTransparent(value);
  Invalidate();
}

// Setting AutoSize resizes the control to the picture at once, while clearing it leaves the size
// as it is.
void TImage::SetAutoSize(bool value) {
  FAutoSize = value;
  if (value) PictureChanged(nullptr);
}

// The transparency setting is pushed onto each new graphic. Only an absent or non-transparent
// graphic marks the control opaque, so what is behind shows through a transparent picture.
void TImage::PictureChanged(TObject*) {
  TGraphic* graphic = FPicture->Graphic();
  if (graphic != nullptr) {
    graphic->SetTransparent(FTransparent);
    // A graphic with zero width or height does not resize the control.
    if (FAutoSize && graphic->Width() > 0 && graphic->Height() > 0)
      SetBounds(FLeft, FTop, graphic->Width(), graphic->Height());
  }
  if (graphic == nullptr || !graphic->Transparent()) FControlStyle.Include(csOpaque);
  else FControlStyle.Exclude(csOpaque);
  Invalidate();
}

// Stretch fills the control. Proportional keeps the aspect ratio and scales down only unless
// Stretch is also set: a 200x100 picture in 105x105 scales by 0.525 to 105x52, and centring places
// it at y 26.
TRect TImage::DestRect() const {
  int w = FPicture->Width();
  int h = FPicture->Height();
  int cw = FWidth, ch = FHeight;
  if (FStretch || (FProportional && (w > cw || h > ch))) {
    if (FProportional && w > 0 && h > 0) {
      double scale = std::min(static_cast<double>(cw) / w, static_cast<double>(ch) / h);
      w = static_cast<int>(w * scale);
      h = static_cast<int>(h * scale);
    } else {
      w = cw;
      h = ch;
    }
  }
  int x = 0, y = 0;
  if (FCenter) {
    x = (cw - w) / 2;
    y = (ch - h) / 2;
  }
  return Bounds(x, y, w, h);
}

void TImage::Paint() {
  TGraphic* graphic = FPicture->Graphic();
  if (graphic == nullptr || graphic->Empty()) return;
  // StretchDraw is used even when the picture is not scaled, since DestRect then has the picture's
  // own size.
  Canvas()->StretchDraw(DestRect(), graphic);
}

void TImage::Published(TPublished<TImage>& p) {
  p.Property(u"AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
  p.Property(u"Picture", &TImage::Picture, &TImage::SetPicture);
  p.Property(u"Center", &TImage::Center, &TImage::SetCenter).Default(false);
  p.Property(u"Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false);
  p.Property(u"Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
  p.Property(u"Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
}

// ---------------------------------------------------------------------------------------------
// TTimer

TTimer::TTimer(TComponent* owner) : TComponent(owner), FWindow(TWndMethod(this, &TTimer::WndProc)) {}

// Timer id 1 is the only timer this component sets on its window.
TTimer::~TTimer() { ::KillTimer(FWindow.Handle(), 1); }

void TTimer::SetEnabled(bool value) {
  if (FEnabled == value) return;
  FEnabled = value;
  UpdateTimer();
}

void TTimer::SetInterval(int value) {
  if (FInterval == value) return;
  FInterval = value;
  UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& value) {
  FOnTimer = value;
  UpdateTimer();
}

// Killing first means any change restarts the interval from now. The timer runs only with a
// positive interval, Enabled set and a handler assigned, and a failed SetTimer throws.
void TTimer::UpdateTimer() {
  ::KillTimer(FWindow.Handle(), 1);
  if (FInterval > 0 && FEnabled && FOnTimer)
    if (::SetTimer(FWindow.Handle(), 1, static_cast<UINT>(FInterval), nullptr) == 0)
      throw EOutOfResources(u"Not enough timers available");
}

void TTimer::Timer() { FOnTimer(this); }

void TTimer::WndProc(TMessage& message) {
  // WM_TIMER runs the handler, and every other message goes to the default window procedure.
  if (message.Msg == WM_TIMER) {
    Timer();
    return;
  }
  message.Result = ::DefWindowProcW(FWindow.Handle(), message.Msg, message.WParam, message.LParam);
}

void TTimer::Published(TPublished<TTimer>& p) {
  p.Property(u"Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
  p.Property(u"Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
  p.Property(u"OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}
