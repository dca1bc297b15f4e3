// TControl: bounds, visibility, parent links of colour and font, text, mouse messages and
// events, dispatch by message number, the WindowProc hooks; TGraphicControl and its canvas.
#include "ui/controls.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/forms.h"
#include "ui/wincontrol.h"

#undef GetWindowText

namespace {

// The control that holds the mouse capture; a graphic control captures through its parent.
TControl* CaptureControl = nullptr;

// Maps each cursor constant to its name, so that the cursor type info can write and read a cursor
// property by name instead of by number.
const TIdentMapEntry kCursorIdents[] = {
    {crDefault, u"crDefault"},     {crNone, u"crNone"},           {crArrow, u"crArrow"},
    {crCross, u"crCross"},         {crIBeam, u"crIBeam"},         {crSizeNESW, u"crSizeNESW"},
    {crSizeNS, u"crSizeNS"},       {crSizeNWSE, u"crSizeNWSE"},   {crSizeWE, u"crSizeWE"},
    {crUpArrow, u"crUpArrow"},     {crHourGlass, u"crHourGlass"}, {crNo, u"crNo"},
    {crAppStart, u"crAppStart"},   {crHelp, u"crHelp"},           {crHandPoint, u"crHandPoint"},
    {crSizeAll, u"crSizeAll"},
};

}  // namespace

// The type info is a function-local static, built on the first call and shared after that. The
// TCursor* parameter only selects this overload.
const TTypeInfo* TypeInfoFor(TCursor*) {
  static const TTypeInfo info = TTypeInfo::Integer(
      u"TCursor", std::vector<TIdentMapEntry>(std::begin(kCursorIdents), std::end(kCursorIdents)));
  return &info;
}

// GetKeyState returns a negative value while a key is down, so each test checks the sign. The
// state is the one recorded for the message being handled.
TShiftState KeyboardStateToShiftState() {
  TShiftState shift;
  if (::GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (::GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  if (::GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  return shift;
}

// Mouse messages carry Shift, Ctrl and the buttons in WParam but not Alt, so Alt is read from the
// keyboard state.
TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState shift;
  if (keys & MK_SHIFT) shift.Include(ssShift);
  if (keys & MK_CONTROL) shift.Include(ssCtrl);
  if (keys & MK_LBUTTON) shift.Include(ssLeft);
  if (keys & MK_RBUTTON) shift.Include(ssRight);
  if (keys & MK_MBUTTON) shift.Include(ssMiddle);
  if (::GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  return shift;
}

// ---------------------------------------------------------------------------------------------
// Window procedure hooks

// One place in a control's WindowProc chain. Held by the control and by the hook that made it,
// so that a place a foreign procedure still calls can outlive its hook.
class TWndProcNode : public TObject {
 public:
  // Set to null by the control's destructor. The hook's destructor checks it and then does
  // nothing.
  TControl* Control = nullptr;
  TWndMethod Method;    // the hook's procedure; empty once the hook is gone
  TWndMethod Previous;  // what was WindowProc below this place

  // The entry is a method bound to this node, so two entries compare equal for the same node. The
  // hook's destructor uses that equality to find who calls this node.
  TWndMethod Entry() { return TWndMethod(this, &TWndProcNode::Call); }
  // Once Method is cleared, the node passes each message straight to what was below it, staying in
  // the chain as a pass-through.
  void Call(TMessage& message) {
    if (Method)
      Method(message);
    else
      Previous(message);
  }
};

// Pushes a new place on top of the chain. The node keeps the current WindowProc as Previous, the
// control keeps a shared reference to it, and WindowProc becomes the node's entry. A later hook
// therefore sits above an earlier one.
TWindowProcHook::TWindowProcHook(TControl* control, const TWndMethod& method)
    : FNode(std::make_shared<TWndProcNode>()) {
  FNode->Control = control;
  FNode->Method = method;
  FNode->Previous = control->WindowProc();
  control->FWndProcNodes.push_back(FNode);
  control->SetWindowProc(FNode->Entry());
}

// Finds whoever calls this node, either the control's WindowProc or another node's Previous, and
// points that caller at this node's Previous. Example: hooks A then B give WindowProc = B,
// B.Previous = A and A.Previous = WndProc; destroying A sets B.Previous to WndProc. If no caller
// is found, a procedure outside the node list still holds the entry, so the node stays as a
// pass-through.
TWindowProcHook::~TWindowProcHook() {
  TControl* control = FNode->Control;
  if (control == nullptr) return;  // the control went first
  TWndMethod entry = FNode->Entry();
  bool unlinked = false;
  if (control->WindowProc() == entry) {
    control->SetWindowProc(FNode->Previous);
    unlinked = true;
  } else {
    for (auto& node : control->FWndProcNodes)
      if (node != FNode && node->Previous == entry) {
        node->Previous = FNode->Previous;
        unlinked = true;
        break;
      }
  }
  if (unlinked)
    std::erase(control->FWndProcNodes, FNode);
  else
    FNode->Method = TWndMethod();  // a foreign procedure above still calls this place
}

// Runs whatever procedure lies beneath this hook, so a hook procedure can pass a message on
// unchanged.
void TWindowProcHook::CallPrevious(TMessage& message) const { FNode->Previous(message); }

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(std::make_unique<TFont>()) {
  // WindowProc starts at WndProc, and each hook stacks on top of it.
  FWindowProc = TWndMethod(this, &TControl::WndProc);
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // Every change to the font is reported to FontChanged, which breaks the link to the parent's
  // font.
  FFont->SetOnChange(TNotifyEvent(this, &TControl::FontChanged));
}

// Clears the capture record so that it never names a freed control, and leaves the parent. It then
// marks each hook node as orphaned so that later hook destructors leave the chain alone.
TControl::~TControl() {
  if (CaptureControl == this) CaptureControl = nullptr;
  SetParent(nullptr);
  for (auto& node : FWndProcNodes) node->Control = nullptr;
}

// The table lists TControl's own handlers and has no parent table, so any search through the
// tables ends here.
const TMessageTable* TControl::ClassMessageTable() {
  using C = TControl;
  static const TMessageEntry entries[] = {
      {WM_LBUTTONDOWN, static_cast<TMessageMethod>(&C::WMLButtonDown)},
      {WM_RBUTTONDOWN, static_cast<TMessageMethod>(&C::WMRButtonDown)},
      {WM_MBUTTONDOWN, static_cast<TMessageMethod>(&C::WMMButtonDown)},
      {WM_LBUTTONDBLCLK, static_cast<TMessageMethod>(&C::WMLButtonDblClk)},
      {WM_RBUTTONDBLCLK, static_cast<TMessageMethod>(&C::WMRButtonDblClk)},
      {WM_MBUTTONDBLCLK, static_cast<TMessageMethod>(&C::WMMButtonDblClk)},
      {WM_LBUTTONUP, static_cast<TMessageMethod>(&C::WMLButtonUp)},
      {WM_RBUTTONUP, static_cast<TMessageMethod>(&C::WMRButtonUp)},
      {WM_MBUTTONUP, static_cast<TMessageMethod>(&C::WMMButtonUp)},
      {WM_MOUSEMOVE, static_cast<TMessageMethod>(&C::WMMouseMove)},
      {WM_CANCELMODE, static_cast<TMessageMethod>(&C::WMCancelMode)},
      {CM_VISIBLECHANGED, static_cast<TMessageMethod>(&C::CMVisibleChanged)},
      {CM_ENABLEDCHANGED, static_cast<TMessageMethod>(&C::CMEnabledChanged)},
      {CM_FONTCHANGED, static_cast<TMessageMethod>(&C::CMFontChanged)},
      {CM_COLORCHANGED, static_cast<TMessageMethod>(&C::CMColorChanged)},
      {CM_PARENTFONTCHANGED, static_cast<TMessageMethod>(&C::CMParentFontChanged)},
      {CM_PARENTCOLORCHANGED, static_cast<TMessageMethod>(&C::CMParentColorChanged)},
      {CM_PARENTSHOWHINTCHANGED, static_cast<TMessageMethod>(&C::CMParentShowHintChanged)},
      {CM_HITTEST, static_cast<TMessageMethod>(&C::CMHitTest)},
  };
  static const TMessageTable table{nullptr, entries};
  return &table;
}

// Searches the given table first and then each parent table in turn, returning the first match. A
// subclass entry for a message therefore overrides TControl's entry.
TMessageMethod FindMessageMethod(const TMessageTable* table, UINT msg) {
  for (; table != nullptr; table = table->Parent)
    for (const TMessageEntry& entry : table->Entries)
      if (entry.Msg == msg) return entry.Method;
  return nullptr;
}

void TControl::Dispatch(TMessage& message) { DispatchFrom(MessageTable(), message); }

// A message with no entry in any table goes to DefaultHandler.
void TControl::DispatchFrom(const TMessageTable* table, TMessage& message) {
  if (TMessageMethod method = FindMessageMethod(table, message.Msg))
    (this->*method)(message);
  else
    DefaultHandler(message);
}

// Serves the text messages from FText when there is no window. WM_GETTEXT copies at most size - 1
// characters plus a terminator and returns the count without the terminator. For example, "Hello"
// with a size of 4 yields "Hel" and 3. A null buffer or a size of zero yields 0.
void TControl::DefaultHandler(TMessage& message) {
  switch (message.Msg) {
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<wchar_t*>(message.LParam);
      size_t size = message.WParam;
      if (buffer == nullptr || size == 0) {
        message.Result = 0;
        break;
      }
      size_t n = std::min(FText.size(), size - 1);
      std::copy_n(FText.data(), n, reinterpret_cast<Char*>(buffer));
      buffer[n] = 0;
      message.Result = static_cast<LRESULT>(n);
      break;
    }
    case WM_GETTEXTLENGTH:
      message.Result = static_cast<LRESULT>(FText.size());
      break;
    case WM_SETTEXT:
      // LParam must point to a null-terminated wide string.
      FText = FromWide(reinterpret_cast<const wchar_t*>(message.LParam));
      message.Result = TRUE;
      break;
  }
}

// Sends the message through FWindowProc rather than WndProc, so hooks also see messages sent by
// code. Result starts at 0.
LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  FWindowProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& message) {
  // Without csDoubleClicks, a double-click becomes a plain press. Subtracting the spacing of 3
  // maps each button's double-click to its own down message (0x203 to 0x201, 0x206 to 0x204, 0x209
  // to 0x207).
  if (message.Msg >= WM_MOUSEFIRST && message.Msg <= WM_MOUSELAST) {
    if (!FControlStyle.Contains(csDoubleClicks)) {
      switch (message.Msg) {
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
          message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
          break;
      }
    }
    switch (message.Msg) {
      case WM_MOUSEMOVE:
        Application->HintMouseMessage(this, message);
        break;
      // csLButtonDown records that the left button is held. WMCancelMode relies on it to end the
      // press.
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        FControlState.Include(csLButtonDown);
        break;
      case WM_LBUTTONUP:
        FControlState.Exclude(csLButtonDown);
        break;
    }
  }
  Dispatch(message);
}

// Assigning the current parent does nothing, and assigning the control itself throws. Otherwise
// the old parent lets go of the control before the new parent takes it.
void TControl::SetParent(TWinControl* parent) {
  if (FParent == parent) return;
  if (parent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  if (FParent != nullptr) FParent->RemoveControl(this);
  if (parent != nullptr) parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

// A parent component that is not a windowed control is ignored, because only windowed controls
// hold child controls here.
void TControl::SetParentComponent(TComponent* parent) {
  if (auto* window = dynamic_cast<TWinControl*>(parent)) SetParent(window);
}

// CanResize may veto the change or adjust the size, and a rectangle that ends up unchanged returns
// early. The old area is invalidated before the move and the new area after it, so both get
// repainted. Resize is not called while loading.
void TControl::SetBounds(int left, int top, int width, int height) {
  if (!CanResize(width, height)) return;
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  InvalidateControl(FVisible, false);
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  Invalidate();
  RequestAlign();
  if (!ComponentState().Contains(csLoading)) Resize();
}

// Scales the bounds by m/d with rounding: m = 120 and d = 96 turn a Left of 40 into 50. A font
// that follows the parent is not scaled, because it will take the parent's font.
void TControl::ChangeScale(int m, int d) {
  if (m == d || d == 0) return;
  SetBounds(::MulDiv(FLeft, m, d), ::MulDiv(FTop, m, d), ::MulDiv(FWidth, m, d),
            ::MulDiv(FHeight, m, d));
  if (!FParentFont) FFont->SetHeight(::MulDiv(FFont->Height(), m, d));
}

// The OnCanResize handler may change either size or set resize to false. Negative sizes become 0
// even when the handler allows the change.
bool TControl::CanResize(int& newWidth, int& newHeight) {
  bool resize = true;
  OnCanResize(this, newWidth, newHeight, resize);
  newWidth = std::max(newWidth, 0);
  newHeight = std::max(newHeight, 0);
  return resize;
}

TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// Keeps the gap between Width and ClientWidth, so only the client area becomes value wide.
void TControl::SetClientWidth(int value) {
  SetBounds(FLeft, FTop, FWidth - ClientWidth() + value, FHeight);
}

void TControl::SetClientHeight(int value) {
  SetBounds(FLeft, FTop, FWidth, FHeight - ClientHeight() + value);
}

// The origin is the parent's client origin plus this control's offset, found recursively. Without
// a parent it throws.
TPoint TControl::ClientOrigin() {
  if (FParent == nullptr) throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  TPoint origin = FParent->ClientOrigin();
  return Point(origin.X + FLeft, origin.Y + FTop);
}

TPoint TControl::ClientToScreen(TPoint point) {
  TPoint origin = ClientOrigin();
  return Point(point.X + origin.X, point.Y + origin.Y);
}

TPoint TControl::ScreenToClient(TPoint point) {
  TPoint origin = ClientOrigin();
  return Point(point.X - origin.X, point.Y - origin.Y);
}

void TControl::SetAlign(TAlign value) {
  if (FAlign == value) return;
  FAlign = value;
  RequestAlign();
}

// Realigning is skipped while the parent is already aligning, which prevents a recursive realign,
// and also while loading, since Loaded asks again.
void TControl::RequestAlign() {
  if (FParent != nullptr && FParent->FAlignLevel == 0 && !ComponentState().Contains(csLoading))
    FParent->Realign();
}

// CM_VISIBLECHANGED carries the new state in WParam, as 1 or 0.
void TControl::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
  RequestAlign();
}

// The parents are shown first, so the control actually appears on screen.
void TControl::Show() {
  if (FParent != nullptr) FParent->Show();
  SetVisible(true);
}

void TControl::Hide() { SetVisible(false); }

void TControl::SetEnabled(bool value) {
  if (FEnabled == value) return;
  FEnabled = value;
  Perform(CM_ENABLEDCHANGED);
}

// Setting a colour directly stops the control from following its parent's colour.
void TControl::SetColor(TColor value) {
  if (FColor == value) return;
  FColor = value;
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

// While the control is being read, the parent's colour is not applied. Loaded applies it once
// loading ends.
void TControl::SetParentColor(bool value) {
  if (FParentColor == value) return;
  FParentColor = value;
  if (FParent != nullptr && !ComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool value) {
  if (FParentFont == value) return;
  FParentFont = value;
  if (FParent != nullptr && !ComponentState().Contains(csReading)) Perform(CM_PARENTFONTCHANGED);
}

// Any change to the font, including one made by user code, ends the following of the parent's
// font. ParentFontChanged sets the flag back after its own assignment.
void TControl::FontChanged(TObject*) {
  FParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::ParentFontChanged() {
  if (!FParentFont || FParent == nullptr) return;
  FFont->Assign(FParent->Font());
  FParentFont = true;  // the assignment above came from the parent, not from the user
}

// SetColor clears FParentColor, so the flag is set again afterwards.
void TControl::ParentColorChanged() {
  if (!FParentColor || FParent == nullptr) return;
  SetColor(FParent->Color());
  FParentColor = true;
}

// For right-to-left alignment, left and right swap unless the text is centred. DT_RIGHT becomes
// DT_LEFT (0), and DT_LEFT becomes DT_RIGHT.
UINT TControl::DrawTextBiDiModeFlags(UINT flags) const {
  // DT_LEFT is 0: a text without DT_RIGHT or DT_CENTER is left-aligned.
  if (UseRightToLeftAlignment() && (flags & DT_CENTER) == 0)
    flags = (flags & DT_RIGHT) != 0 ? (flags & ~DT_RIGHT) : (flags | DT_RIGHT);
  return flags | DrawTextBiDiModeFlagsReadingOnly();
}

UINT TControl::DrawTextBiDiModeFlagsReadingOnly() const {
  return UseRightToLeftReading() ? DT_RTLREADING : 0;
}

// The parent link is cleared even when the mode is unchanged. A windowed control recreates its
// window to take the new mode, while any other control only repaints.
void TControl::SetBiDiMode(TBiDiMode value) {
  FParentBiDiMode = false;
  if (FBiDiMode == value) return;
  FBiDiMode = value;
  if (auto* window = dynamic_cast<TWinControl*>(this))
    window->RecreateWnd();
  else
    Invalidate();
}

// Turning the flag on copies the parent's mode at once. SetBiDiMode clears the flag, so it is set
// back afterwards.
void TControl::SetParentBiDiMode(bool value) {
  if (FParentBiDiMode == value) return;
  FParentBiDiMode = value;
  if (value && FParent != nullptr && !ComponentState().Contains(csReading)) {
    SetBiDiMode(FParent->BiDiMode());
    FParentBiDiMode = true;
  }
}

// The text is sent only when it differs, so CM_TEXTCHANGED never fires for an unchanged text.
void TControl::SetText(const String& value) {
  if (GetText() != value) SetTextBuffer(value);
}

// Asks through Perform, so a hook or a window answers too. The buffer has room for the terminator,
// and the result is cut to the copied count in case fewer characters came back than the length
// said.
String TControl::GetText() const {
  auto* self = const_cast<TControl*>(this);
  auto length = static_cast<size_t>(self->Perform(WM_GETTEXTLENGTH));
  if (length == 0) return String();
  String text(length + 1, u'\0');
  auto copied = static_cast<size_t>(
      self->Perform(WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
  text.resize(std::min(copied, length));
  return text;
}

void TControl::SetTextBuffer(const String& value) {
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
  Perform(CM_TEXTCHANGED);
}

void TControl::SetShowHint(bool value) {
  if (FShowHint == value) return;
  FShowHint = value;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool value) {
  if (FParentShowHint == value) return;
  FParentShowHint = value;
  if (FParent != nullptr && !ComponentState().Contains(csReading))
    Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor value) {
  if (FCursor == value) return;
  FCursor = value;
  Perform(CM_CURSORCHANGED);
}

TCustomForm* TControl::ParentForm() const { return GetParentForm(this); }

bool TControl::MouseCapture() const { return CaptureControl == this; }

// Only one control holds the capture: any earlier capture is released first. A graphic control
// captures through its parent's window, while CaptureControl names the control itself.
void TControl::SetMouseCapture(bool value) {
  if (MouseCapture() == value) return;
  if (!value) {
    CaptureControl = nullptr;
    ::ReleaseCapture();
    return;
  }
  CaptureControl = nullptr;
  ::ReleaseCapture();
  auto* self = dynamic_cast<TWinControl*>(this);
  if (self != nullptr)
    ::SetCapture(self->Handle());
  else if (FParent != nullptr)
    ::SetCapture(FParent->Handle());
  CaptureControl = this;
}

// An opaque control paints every pixel, so the background is not erased.
void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

// Invalidates the control's rectangle in its parent's client coordinates. Nothing happens while
// the control is hidden or has no parent window handle.
void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
  if (!isVisible || FParent == nullptr || !FParent->HandleAllocated()) return;
  RECT r{FLeft, FTop, FLeft + FWidth, FTop + FHeight};
  ::InvalidateRect(FParent->Handle(), &r, !isOpaque);
}

void TControl::Update() {
  if (FParent != nullptr) FParent->Update();
}

void TControl::Repaint() {
  if (!FVisible || FParent == nullptr || !FParent->HandleAllocated()) return;
  Invalidate();
  Update();
}

// Moves the control to the end of its parent's control list and repaints it. A control missing
// from the list is left alone.
void TControl::BringToFront() {
  if (FParent == nullptr) return;
  auto& list = FParent->FControls;
  if (std::find(list.begin(), list.end(), this) != list.end()) {
    std::erase(list, this);
    list.push_back(this);
    Invalidate();
  }
}

void TControl::SendToBack() {
  if (FParent == nullptr) return;
  auto& list = FParent->FControls;
  if (std::find(list.begin(), list.end(), this) != list.end()) {
    std::erase(list, this);
    list.insert(list.begin(), this);
    Invalidate();
  }
}

bool TControl::IsShowing() const {
  return FVisible && FParent != nullptr && FParent->Showing();
}

void TControl::Click() { OnClick(this); }

void TControl::DblClick() { OnDblClick(this); }

void TControl::Resize() { OnResize(this); }

// CM_CHANGED carries the control itself in LParam.
void TControl::Changed() { Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this)); }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) { OnMouseMove(this, shift, x, y); }

// Once loading ends, applies the parent links that were skipped during reading. It then asks for
// the alignment that was put off while loading.
void TControl::Loaded() {
  inherited::Loaded();
  if (FParent != nullptr) {
    if (FParentColor) ParentColorChanged();
    if (FParentFont) ParentFontChanged();
    if (FParentBiDiMode && FBiDiMode != FParent->BiDiMode()) {
      SetBiDiMode(FParent->BiDiMode());
      FParentBiDiMode = true;
    }
  }
  RequestAlign();
}

void TControl::SendCancelMode() {
  // A click ends the modes other controls are in (a dropped-down list, a capture).
  if (TCustomForm* form = GetParentForm(this)) form->SendCancelMode(this);
}

// The shift state combines the keys from the message with extras such as ssDouble. csNoStdEvents
// suppresses the event.
void TControl::DoMouseDown(TMessage& message, TMouseButton button, TShiftState shift) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseDown(button, KeysToShiftState(message.WParam) + shift, LParamX(message.LParam),
            LParamY(message.LParam));
}

void TControl::DoMouseUp(TMessage& message, TMouseButton button) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseUp(button, KeysToShiftState(message.WParam), LParamX(message.LParam),
          LParamY(message.LParam));
}

// Other controls' modes are cancelled first. Capturing the mouse makes the release arrive here
// even off the control, and csClicked marks a press that a later release may turn into Click.
void TControl::WMLButtonDown(TMessage& message) {
  SendCancelMode();
  DefaultHandler(message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  DoMouseDown(message, mbLeft, {});
}

void TControl::WMRButtonDown(TMessage& message) {
  SendCancelMode();
  DefaultHandler(message);
  DoMouseDown(message, mbRight, {});
}

void TControl::WMMButtonDown(TMessage& message) {
  SendCancelMode();
  DefaultHandler(message);
  DoMouseDown(message, mbMiddle, {});
}

void TControl::WMLButtonDblClk(TMessage& message) {
  SendCancelMode();
  DefaultHandler(message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (FControlStyle.Contains(csClickEvents)) DblClick();
  DoMouseDown(message, mbLeft, {ssDouble});
}

void TControl::WMRButtonDblClk(TMessage& message) {
  SendCancelMode();
  DefaultHandler(message);
  DoMouseDown(message, mbRight, {ssDouble});
}

void TControl::WMMButtonDblClk(TMessage& message) {
  SendCancelMode();
  DefaultHandler(message);
  DoMouseDown(message, mbMiddle, {ssDouble});
}

// Click fires only when a press set csClicked and the release falls inside the client rectangle. A
// release at x = -1 clears the flag without clicking.
void TControl::WMLButtonUp(TMessage& message) {
  DefaultHandler(message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  if (FControlState.Contains(csClicked)) {
    FControlState.Exclude(csClicked);
    int x = LParamX(message.LParam);
    int y = LParamY(message.LParam);
    TRect r = ClientRect();
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) Click();
  }
  DoMouseUp(message, mbLeft);
}

void TControl::WMRButtonUp(TMessage& message) {
  DefaultHandler(message);
  DoMouseUp(message, mbRight);
}

void TControl::WMMButtonUp(TMessage& message) {
  DefaultHandler(message);
  DoMouseUp(message, mbMiddle);
}

void TControl::WMMouseMove(TMessage& message) {
  DefaultHandler(message);
  if (!FControlStyle.Contains(csNoStdEvents))
    MouseMove(KeysToShiftState(message.WParam), LParamX(message.LParam),
              LParamY(message.LParam));
}

// If the control held the capture while the left button was down, a WM_LBUTTONUP at -1,-1 ends the
// press. MouseUp handlers run, but Click cannot fire because that point lies outside the client
// rectangle.
void TControl::WMCancelMode(TMessage& message) {
  DefaultHandler(message);
  if (MouseCapture()) {
    SetMouseCapture(false);
    if (FControlState.Contains(csLButtonDown)) Perform(WM_LBUTTONUP, 0, MAKELPARAM(-1, -1));
  }
  FControlState.Exclude(csLButtonDown);
}

// On hide the area is always erased. On show, an opaque control skips the erase.
void TControl::CMVisibleChanged(TMessage&) {
  InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage&) { ParentFontChanged(); }

void TControl::CMParentColorChanged(TMessage&) { ParentColorChanged(); }

// Copies the parent's value into the field directly, because SetShowHint would clear the parent
// link.
void TControl::CMParentShowHintChanged(TMessage&) {
  if (FParentShowHint && FParent != nullptr) {
    FShowHint = FParent->ShowHint();
  }
}

// Every point of the control counts as client area.
void TControl::CMHitTest(TMessage& message) { message.Result = HTCLIENT; }

// Color, Font, BiDiMode and ShowHint are stored only when they are not taken from the parent.
void TControl::Published(TPublished<TControl>& p) {
  p.Property(u"Left", &TControl::Left, &TControl::SetLeft);
  p.Property(u"Top", &TControl::Top, &TControl::SetTop);
  p.Property(u"Width", &TControl::Width, &TControl::SetWidth);
  p.Property(u"Height", &TControl::Height, &TControl::SetHeight);
  p.Property(u"Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
  p.Property(u"Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
  p.Property(u"Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
  p.Property(u"Color", &TControl::Color, &TControl::SetColor)
      .Type(ColorTypeInfo())
      .Stored([](const TControl& c) { return !c.ParentColor(); });
  p.Property(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor);
  p.Property(u"Font", &TControl::Font, &TControl::SetFont)
      .Stored([](const TControl& c) { return !c.ParentFont(); });
  p.Property(u"ParentFont", &TControl::ParentFont, &TControl::SetParentFont);
  p.Property(u"BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode)
      .Stored([](const TControl& c) { return !c.ParentBiDiMode(); });
  p.Property(u"ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode);
  p.Property(u"Hint", &TControl::Hint, &TControl::SetHint);
  p.Property(u"ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
      .Stored([](const TControl& c) { return !c.ParentShowHint(); });
  p.Property(u"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint)
      .Default(true);
  p.Property(u"Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault);
  p.Property(u"OnClick", &TControl::OnClick);
  p.Property(u"OnDblClick", &TControl::OnDblClick);
  p.Property(u"OnMouseDown", &TControl::OnMouseDown);
  p.Property(u"OnMouseUp", &TControl::OnMouseUp);
  p.Property(u"OnMouseMove", &TControl::OnMouseMove);
  p.Property(u"OnResize", &TControl::OnResize);
  p.Property(u"OnCanResize", &TControl::OnCanResize);
}

// ---------------------------------------------------------------------------------------------
// TControlCanvas and TGraphicControl

TControlCanvas::~TControlCanvas() { FreeHandle(); }

// For a graphic control, the parent window's DC is used, with its origin moved to the control's
// corner and clipped to the control's size. With Left = 10 and Top = 20, logical 0,0 lands at
// 10,20 in the parent. With no window at all, no handle is made.
void TControlCanvas::CreateHandle() {
  TWinControl* window = dynamic_cast<TWinControl*>(FControl);
  TPoint offset{};
  if (window == nullptr) {
    window = FControl->Parent();
    offset = Point(FControl->Left(), FControl->Top());
  }
  if (window == nullptr) return;
  FWindow = window->Handle();
  FDC = ::GetDCEx(FWindow, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  ::SetWindowOrgEx(FDC, -offset.X, -offset.Y, nullptr);
  ::IntersectClipRect(FDC, 0, 0, FControl->Width(), FControl->Height());
  SetHandle(FDC);
}

// The canvas lets go of the DC before the DC is released.
void TControlCanvas::FreeHandle() {
  if (FDC == nullptr) return;
  SetHandle(nullptr);
  ::ReleaseDC(FWindow, FDC);
  FDC = nullptr;
  FWindow = nullptr;
}

// While painting, the canvas is locked and draws on the DC the paint message brings, after any
// cached DC is freed. The destructor only detaches that DC and does not release it.
TControlCanvas::TPaintScope::TPaintScope(TControlCanvas& canvas, HDC dc) : FCanvas(canvas) {
  FCanvas.Lock();
  FCanvas.FreeHandle();
  FCanvas.SetHandle(dc);
}

TControlCanvas::TPaintScope::~TPaintScope() {
  FCanvas.SetHandle(nullptr);
  FCanvas.Unlock();
}

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

// Paints only into a DC passed in WParam. A message without one is ignored.
void TGraphicControl::WMPaint(TMessage& message) {
  auto dc = reinterpret_cast<HDC>(message.WParam);
  if (dc == nullptr) return;
  TControlCanvas::TPaintScope scope(*FCanvas, dc);
  Paint();
}
