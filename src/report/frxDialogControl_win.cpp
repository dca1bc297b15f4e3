// Dialog controls: the live control kept in step with the report object, its window parent, the
// caption that follows the name, painting into a report canvas, and the hidden parent form.
#include "report/frxDialogControl_win.h"

#include <cmath>

#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/screen.h"

namespace {

// Rounds to the nearest whole value under the current rounding mode; used to push the object's
// fractional bounds onto the live control's integer ones.
int Rounded(Extended value) { return static_cast<int>(std::nearbyint(value)); }

// Private messages handled by the hidden form; WParam carries the windowed control.
constexpr UINT kCreateControlWindow = WM_USER + 1;
constexpr UINT kDestroyControlWindow = WM_USER + 2;

// Reaches the window layer's own handle destruction for the hidden form's message.
struct TWindowAccess : TWinControl {
  // Calls the protected DestroyHandle through a member pointer formed inside a derived struct,
  // which C++ allows where a direct call from outside would not compile.
  static void DestroyWindowOf(TWinControl* control) {
    (control->*(&TWindowAccess::DestroyHandle))();
  }
};

// The single hidden parent form of the process, made by frxParentForm and freed by FreeParentForm.
std::unique_ptr<TParentForm> gParentForm;

// Holds a canvas's lock for a scope, also when painting raises.
class TCanvasLock {
 public:
  // Locks in the constructor and unlocks in the destructor, so stack unwinding also releases the
  // canvas.
  explicit TCanvasLock(TCanvas& canvas) : FCanvas(canvas) { FCanvas.Lock(); }
  ~TCanvasLock() { FCanvas.Unlock(); }
  TCanvasLock(const TCanvasLock&) = delete;
  TCanvasLock& operator=(const TCanvasLock&) = delete;

 private:
  TCanvas& FCanvas;
};

}  // namespace

// ---- TfrxDialogControl

TfrxDialogControl::~TfrxDialogControl() {
  // With no parent, ParentControl moves the live control onto the hidden form, which is created at
  // this point if it does not yet exist. The control is freed only afterwards.
  WriteParent(nullptr);
  FControl.reset();
}

// Takes ownership, copies the object's ParentFont flag onto the control, and gives it a window
// parent at once from the object's current parent.
void TfrxDialogControl::InitControl(std::unique_ptr<TControl> control) {
  FControl = std::move(control);
  FControl->SetParentFont(ParentFont());
  ParentControl();
}

// Erases the first occurrence of each part, "Tfrx" first: "TfrxButtonControl" becomes
// "ButtonControl" and then "Button".
String TfrxDialogControl::BaseName() const {
  String stem = ClassName();
  for (StringView part : {StringView(u"Tfrx"), StringView(u"Control")}) {
    size_t at = stem.find(part);
    if (at != String::npos) stem.erase(at, part.size());
  }
  return stem;
}

void TfrxDialogControl::SetName(const String& newName) {
  // Must be read before the rename, while the caption can still equal the old name.
  bool captionFollows = FControl != nullptr && FControl->ControlStyle().Contains(csSetCaption) &&
                        FControl->Caption() == Name() && !IsLoading();
  inherited::SetName(newName);
  // Takes Name() as set by the inherited call rather than the argument.
  if (captionFollows) FControl->SetCaption(Name());
}

bool TfrxDialogControl::TabStop() const {
  auto windowed = dynamic_cast<TWinControl*>(FControl.get());
  // No control, or a control without a window, reads as a tab stop.
  return windowed == nullptr || windowed->TabStop();
}

void TfrxDialogControl::SetTabStop(bool value) {
  if (auto windowed = dynamic_cast<TWinControl*>(FControl.get())) windowed->SetTabStop(value);
}

// On every parent change, the live control's window parent follows the report parent.
void TfrxDialogControl::WriteParent(TfrxComponent* value) {
  inherited::WriteParent(value);
  ParentControl();
}

// The window is the live control of a parent dialog control, else the form of a parent dialog
// page. When that yields nothing (no parent, another kind of parent, or a parent control without a
// window), the hidden form is used instead, so the control always has a window parent.
void TfrxDialogControl::ParentControl() {
  if (FControl == nullptr) return;
  TWinControl* window = nullptr;
  if (auto container = dynamic_cast<TfrxDialogControl*>(Parent()))
    window = dynamic_cast<TWinControl*>(container->Control());
  else if (auto page = dynamic_cast<TfrxDialogFormHost*>(Parent()))
    window = page->DialogForm();
  if (window == nullptr) window = frxParentForm();
  FControl->SetParent(window);
}

// Each bound writer stores the value first, then copies the rounded stored value, not the
// argument, to the live control.
void TfrxDialogControl::WriteLeft(Extended value) {
  inherited::WriteLeft(value);
  if (FControl) FControl->SetLeft(Rounded(Left()));
}

void TfrxDialogControl::WriteTop(Extended value) {
  inherited::WriteTop(value);
  if (FControl) FControl->SetTop(Rounded(Top()));
}

void TfrxDialogControl::WriteWidth(Extended value) {
  inherited::WriteWidth(value);
  if (FControl) FControl->SetWidth(Rounded(Width()));
}

void TfrxDialogControl::WriteHeight(Extended value) {
  inherited::WriteHeight(value);
  if (FControl) FControl->SetHeight(Rounded(Height()));
}

// Visibility is passed on exactly as given.
void TfrxDialogControl::WriteVisible(bool value) {
  inherited::WriteVisible(value);
  if (FControl) FControl->SetVisible(value);
}

void TfrxDialogControl::WriteParentFont(bool value) {
  inherited::WriteParentFont(value);
  if (FControl) FControl->SetParentFont(value);
}

// After the base passes its font on, the live control's font becomes a copy of the object's font.
void TfrxDialogControl::ApplyFontToChildren() {
  inherited::ApplyFontToChildren();
  if (FControl) FControl->Font()->Assign(Font());
}

// Paints into an off-screen bitmap of the object's rounded size, filled with button face; the fill
// rectangle reaches one pixel past each far edge. The bitmap is then copied to the target.
void TfrxDialogControl::Draw(TCanvas* canvas, Extended, Extended, Extended, Extended) {
  int width = Rounded(Width()), height = Rounded(Height());
  TBitmap bitmap;
  bitmap.SetSize(width, height);
  bitmap.Canvas()->Brush()->SetColor(clBtnFace);
  bitmap.Canvas()->FillRect(TRect{0, 0, width + 1, height + 1});
  {
    // The target stays ours while the control paints, which may process messages.
    TCanvasLock lock(*canvas);
    HDC dc = bitmap.Canvas()->Handle();
    // A windowed control paints itself and its children into the bitmap's device context. A
    // control without a window is sent erase and paint messages with that context in WParam. With
    // no control at all, the bitmap stays plain.
    if (auto windowed = dynamic_cast<TWinControl*>(FControl.get())) {
      windowed->PaintTo(dc, 0, 0);
    } else if (FControl) {
      FControl->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
      FControl->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc));
    }
  }
  // Placed at the rounded absolute position; the scale and offset arguments are ignored.
  canvas->Draw(Rounded(AbsLeft()), Rounded(AbsTop()), &bitmap);
}

// Bounds and Font carry no declared default; GroupIndex defaults to 0, and ParentFont, Enabled and
// Visible default to true.
void TfrxDialogControl::Published(TPublished<TfrxDialogControl>& p) {
  using C = TfrxDialogControl;
  p.Property(u"Left", &C::Left, &C::SetLeft);
  p.Property(u"Top", &C::Top, &C::SetTop);
  p.Property(u"Width", &C::Width, &C::SetWidth);
  p.Property(u"Height", &C::Height, &C::SetHeight);
  p.Property(u"Font", &C::Font, &C::SetFont);
  p.Property(u"GroupIndex", &C::GroupIndex, &C::SetGroupIndex).Default(0);
  p.Property(u"ParentFont", &C::ParentFont, &C::SetParentFont).Default(true);
  p.Property(u"Enabled", &C::Enabled, &C::SetEnabled).Default(true);
  p.Property(u"Hint", &C::Hint, &C::SetHint);
  p.Property(u"ShowHint", &C::ShowHint, &C::SetShowHint);
  p.Property(u"Visible", &C::Visible, &C::SetVisible).Default(true);
}

// ---- The hidden parent form

TParentForm::TParentForm(TComponent* owner) : TForm(owner) {
  // The engine's own window, not one of the application's forms.
  Screen->RemoveForm(this);
}

// Both private messages are answered here and never reach the base handler. Creation forces the
// control's handle; destruction goes through the protected DestroyHandle.
void TParentForm::WndProc(TMessage& message) {
  if (message.Msg == kCreateControlWindow || message.Msg == kDestroyControlWindow) {
    auto control = reinterpret_cast<TWinControl*>(message.WParam);
    if (message.Msg == kCreateControlWindow)
      control->HandleNeeded();
    else
      TWindowAccess::DestroyWindowOf(control);
    return;
  }
  inherited::WndProc(message);
}

// Created lazily, with its window made at once, so controls parented to it can make their own
// windows.
TParentForm* frxParentForm() {
  if (!gParentForm) {
    gParentForm = std::make_unique<TParentForm>(nullptr);
    gParentForm->HandleNeeded();
  }
  return gParentForm.get();
}

// Always detaches the control at index 0, since each SetParent(nullptr) takes it out of the list.
// After the form is freed, a later frxParentForm call makes a new one.
void FreeParentForm() {
  if (!gParentForm) return;
  while (gParentForm->ControlCount() > 0) gParentForm->Controls(0)->SetParent(nullptr);
  gParentForm.reset();
}
