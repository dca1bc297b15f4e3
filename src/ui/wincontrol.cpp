// TWinControl: windows made from CreateParams with the library's procedure in front, children,
// alignment, tab order and focus, keys, reflected notifications and painting; TCustomControl.
#include "ui/wincontrol.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

// Name of the window property that links a window to its control. InitWndProc sets it, FindControl
// reads it and WMNCDestroy removes it, so a handle maps back to a control only while its window
// exists.
const wchar_t kControlProp[] = L"VelmoraControl";

// The control whose window CreateWindowEx is making; its first message attaches the window.
TWinControl* CreationControl = nullptr;

// Moves the window origin so that logical (0,0) draws where (dx,dy) used to be. Example: origin
// (0,0) with dx=10, dy=20 becomes (-10,-20), so a child painting at its own 0,0 lands at 10,20 of
// the parent. Calls nest, because each one shifts from the current origin.
void MoveWindowOrg(HDC dc, int dx, int dy) {
  POINT p;
  ::GetWindowOrgEx(dc, &p);
  ::SetWindowOrgEx(dc, p.x - dx, p.y - dy, nullptr);
}

// Restores a device context saved at construction, on every path.
class TSavedDC {
 public:
  // SaveDC returns a level number, and RestoreDC to that level also drops any states saved after
  // it. Nested guards therefore unwind in the reverse order of construction.
  explicit TSavedDC(HDC dc) : FDC(dc), FSaved(::SaveDC(dc)) {}
  ~TSavedDC() { ::RestoreDC(FDC, FSaved); }
  TSavedDC(const TSavedDC&) = delete;
  TSavedDC& operator=(const TSavedDC&) = delete;

 private:
  HDC FDC;
  int FSaved;
};

// BeginPaint and EndPaint around a paint message's work.
class TPaintDC {
 public:
  // FPaint is declared before FDC, so it is already zeroed when FDC's initializer hands it to
  // BeginPaint; reordering the fields would pass an unconstructed struct.
  explicit TPaintDC(HWND window) : FWindow(window), FDC(::BeginPaint(window, &FPaint)) {}
  // EndPaint must follow BeginPaint on the same PAINTSTRUCT. BeginPaint is what validates the
  // update region, so skipping it would leave the window asking to be painted again.
  ~TPaintDC() { ::EndPaint(FWindow, &FPaint); }
  TPaintDC(const TPaintDC&) = delete;
  TPaintDC& operator=(const TPaintDC&) = delete;
  HDC DC() const { return FDC; }

 private:
  HWND FWindow;
  PAINTSTRUCT FPaint{};
  HDC FDC;
};

}  // namespace

// Returns null for a null handle, for a window of another process, and for a window without the
// property, since GetPropW yields null when the property is absent.
TWinControl* FindControl(HWND window) {
  if (window == nullptr) return nullptr;
  // Window properties are visible across processes: another process's pointer means nothing
  // here (the window under the mouse may be anyone's).
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process != ::GetCurrentProcessId()) return nullptr;
  return static_cast<TWinControl*>(::GetPropW(window, kControlProp));
}

// Climbs Parent links to the topmost control and returns it only if it is a form. A chain that
// ends at a non-form, such as a control hosted in a foreign window, gives null. A form passed in
// returns itself.
TCustomForm* GetParentForm(const TControl* control) {
  while (control != nullptr && control->Parent() != nullptr) control = control->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(control));
}

TWinControl* FindFocusedControl() { return FindControl(::GetFocus()); }

// FObjectInstance turns MainWndProc into a procedure the system can call; InitWndProc installs its
// Proc() on each new window. The brush is coloured at once so that erasing and CNCtlColor use
// FColor even before any colour change.
TWinControl::TWinControl(TComponent* owner)
    : TControl(owner),
      FBrush(std::make_unique<TBrush>()),
      FObjectInstance(TWndMethod(this, &TWinControl::MainWndProc)) {
  FBrush->SetColor(FColor);
}

TWinControl::~TWinControl() {
  // Runs before the parent link and the windows are torn down.
  Destroying();
  // Leave the parent while this is still a window control: ~TControl would leave it as a plain
  // control and miss the parent's list of window children.
  if (FParent != nullptr) FParent->RemoveControl(this);
  // Destroying this window also lets the system destroy the child windows beneath it; their
  // WMNCDestroy clears each child's handle.
  if (FHandle != nullptr) DestroyWindowHandle();
  // Takes children from the back, window children before graphic ones. Each child is removed
  // before it is deleted, so its own destructor finds no parent to call back into this
  // half-destroyed control.
  while (!FControls.empty() || !FWinControls.empty()) {
    TControl* child = !FWinControls.empty() ? static_cast<TControl*>(FWinControls.back())
                                            : FControls.back();
    RemoveControl(child);
    delete child;
  }
}

// The first message of every library window: attach it to the control being created and put the
// control's stub in front of the class's procedure.
LRESULT CALLBACK TWinControl::InitWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The pending control is read and cleared in one step, so only the first message of the window
  // being created attaches; a window of this class made outside CreateWnd finds null and gets
  // plain default handling.
  TWinControl* control = CreationControl;
  CreationControl = nullptr;
  if (control == nullptr) return ::DefWindowProcW(window, msg, wParam, lParam);
  // This runs inside CreateWindowExW, so FHandle is already set when the control handles its
  // creation messages.
  control->FHandle = window;
  ::SetWindowLongPtrW(window, GWLP_WNDPROC,
                     reinterpret_cast<LONG_PTR>(control->FObjectInstance.Proc()));
  // A child window created with ID 0 gets its own handle value as its ID, which is nonzero and
  // distinct among siblings. WMMeasureItem finds children by matching this ID.
  if ((::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0 &&
      ::GetWindowLongPtrW(window, GWLP_ID) == 0)
    ::SetWindowLongPtrW(window, GWLP_ID, reinterpret_cast<LONG_PTR>(window));
  ::SetPropW(window, kControlProp, control);
  // The triggering message goes on through the stub, so the control handles its very first message
  // too.
  return ::CallWindowProcW(control->FObjectInstance.Proc(), window, msg, wParam, lParam);
}

// Creates the window on demand, the parents' windows first.
HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle != nullptr) return;
  // The parent's window must exist first because CreateParams passes it as WndParent; the
  // recursion builds windows from the top down.
  if (FParent != nullptr) FParent->HandleNeeded();
  CreateHandle();
}

// Describes a plain child window of a class named after ClassName(), with DefWindowProcW as the
// class's own procedure. Subclasses call this and then adjust the fields. WS_CLIPCHILDREN keeps a
// container from painting over its child windows, and WS_EX_CONTROLPARENT lets dialog navigation
// descend into it.
void TWinControl::CreateParams(TCreateParams& params) {
  params = TCreateParams();
  params.Caption = FText;
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FControlStyle.Contains(csAcceptsControls)) {
    params.Style |= WS_CLIPCHILDREN;
    params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  if (!FEnabled) params.Style |= WS_DISABLED;
  if (UseRightToLeftReading()) params.ExStyle |= WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
  if (FTabStop) params.Style |= WS_TABSTOP;
  params.X = FLeft;
  params.Y = FTop;
  params.Width = FWidth;
  params.Height = FHeight;
  // A control with no parent control falls back to FParentWindow, a window this library did not
  // make; CreateWnd throws when a WS_CHILD window ends up with neither.
  params.WndParent = FParent != nullptr ? FParent->Handle() : FParentWindow;
  // Without CS_DBLCLKS the window would get two clicks instead of double-click messages.
  params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  params.WindowClass.lpfnWndProc = ::DefWindowProcW;
  params.WindowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  params.WindowClass.hInstance = ::GetModuleHandleW(nullptr);
  params.WinClassName = ClassName();
}

// Uses an existing system or common-controls class as a template. Its procedure becomes
// FDefWndProc in CreateWnd, while the class is registered again under WinClassName with
// InitWndProc in front. An unknown class triggers common-controls initialization and one retry; if
// it is still missing, EOSError is thrown.
void TWinControl::CreateSubClass(TCreateParams& params, const wchar_t* className) {
  WNDCLASSW native{};
  if (!::GetClassInfoW(nullptr, className, &native)) {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES | ICC_DATE_CLASSES |
                                                ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&init);
    if (!::GetClassInfoW(nullptr, className, &native))
      throw EOSError(u"Window class " + FromWide(className) + u" is not available");
  }
  // Keeps this module's instance, so the copied class is registered for this module and not for
  // the one that owns the template.
  HINSTANCE instance = params.WindowClass.hInstance;
  params.WindowClass = native;
  params.WindowClass.hInstance = instance;
  // Redrawing the whole control on every size change is the class's own business.
  params.WindowClass.style &= ~static_cast<UINT>(CS_VREDRAW | CS_HREDRAW | CS_GLOBALCLASS);
}

void TWinControl::CreateHandle() {
  if (FHandle != nullptr) return;
  CreateWnd();
  if (FParent != nullptr) {
    // Keep the windows' z-order that of the children list.
    HWND after = HWND_TOP;
    auto& siblings = FParent->FWinControls;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    // Walks back from this control's slot to the nearest earlier sibling that already has a
    // window; siblings without windows are skipped.
    for (auto prev = it; prev != siblings.begin();) {
      --prev;
      if ((*prev)->HandleAllocated()) {
        after = (*prev)->FHandle;
        break;
      }
    }
    if (after == HWND_TOP) {
      ::SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
      ::SetWindowPos(FHandle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  // Lays out the children against the client rectangle the real window now reports.
  Realign();
}

// Order matters: build the parameters, make sure the class's procedure is InitWndProc, create the
// window while CreationControl points here, then hand the control's text, bounds and font to the
// new window.
void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if (params.WndParent == nullptr && (params.Style & WS_CHILD) != 0)
    throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  // The registered class runs InitWndProc and the window then runs the stub, so the intended class
  // procedure is kept here; DefaultHandler forwards to it.
  FDefWndProc = params.WindowClass.lpfnWndProc;
  WNDCLASSW registered{};
  bool isRegistered = ::GetClassInfoW(params.WindowClass.hInstance, Wide(params.WinClassName),
                                      &registered) != FALSE;
  // A class already registered under this name with another procedure, from an earlier module
  // state or another CreateParams, is replaced so that new windows still reach InitWndProc.
  if (!isRegistered || registered.lpfnWndProc != InitWndProc) {
    if (isRegistered) ::UnregisterClassW(Wide(params.WinClassName), params.WindowClass.hInstance);
    WNDCLASSW windowClass = params.WindowClass;
    windowClass.lpfnWndProc = InitWndProc;
    windowClass.lpszClassName = Wide(params.WinClassName);
    if (::RegisterClassW(&windowClass) == 0)
      throw EOSError(u"Cannot register window class " + params.WinClassName + u": " +
                     SystemErrorMessage(::GetLastError()));
  }
  {
    // csCreating and the pending CreationControl are set around the CreateWindowHandle call, which
    // is where InitWndProc picks the control up.
    TScopedValue<TControlState> state(FControlState, FControlState + TControlState{csCreating});
    TScopedValue<TWinControl*> creation(CreationControl, this);
    CreateWindowHandle(params);
  }
  // FHandle is set only by InitWndProc, so null here means the window never received a message,
  // which happens when CreateWindowExW failed.
  if (FHandle == nullptr)
    throw EOSError(u"Cannot create window for " + Name() + u": " +
                   SystemErrorMessage(::GetLastError()));
  // The caption now lives in the window; DestroyWnd reads it back into FText.
  FText.clear();
  // Reads back the rectangle the system actually gave, which may differ from the one requested.
  UpdateBounds();
  // The 1 in lParam asks the window to redraw with the font.
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->Handle()), 1);
  CreateWindowExtras();
}

// Its return value is unused: InitWndProc already stored the handle during the call, and CreateWnd
// checks FHandle.
void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  ::CreateWindowExW(params.ExStyle, Wide(params.WinClassName), Wide(params.Caption), params.Style,
                    params.X, params.Y, params.Width, params.Height, params.WndParent, nullptr,
                    params.WindowClass.hInstance, params.Param);
}

// Children go first and depth-first, so each saves its text through DestroyWnd before the parent's
// DestroyWindow would take its window away.
void TWinControl::DestroyHandle() {
  if (FHandle == nullptr) return;
  for (TWinControl* child : FWinControls) child->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  FText = GetText();  // the window text is the control's text while the window lives
  DestroyWindowHandle();
}

// csDestroyingHandle marks the messages sent during DestroyWindow. FHandle and FShowing are
// cleared afterwards even where WMNCDestroy already did so.
void TWinControl::DestroyWindowHandle() {
  {
    TScopedValue<TControlState> state(FControlState,
                                      FControlState + TControlState{csDestroyingHandle});
    ::DestroyWindow(FHandle);
  }
  FHandle = nullptr;
  FShowing = false;
}

// Goes through CM_RECREATEWND so overriding handlers take part. A control without a window does
// nothing, and its next HandleNeeded builds it from the current parameters.
void TWinControl::RecreateWnd() {
  if (HandleAllocated()) Perform(CM_RECREATEWND);
}

// Every message that reaches the stub is passed on to FWindowProc.
void TWinControl::MainWndProc(TMessage& message) { FWindowProc(message); }

// Hands the message to the class's own procedure recorded in CreateWnd; without a window the base
// class handles it.
void TWinControl::DefaultHandler(TMessage& message) {
  if (FHandle == nullptr) {
    TControl::DefaultHandler(message);
    return;
  }
  message.Result = ::CallWindowProcW(FDefWndProc, FHandle, message.Msg, message.WParam,
                                     message.LParam);
}

// Filters focus, hit-test, cancel-mode and mouse messages before the base dispatch; the cases that
// return early skip the base handler entirely.
void TWinControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS: {
      TCustomForm* form = GetParentForm(this);
      // When the form refuses the new focused control, the message is dropped here.
      if (form != nullptr && !form->SetFocusedControl(this)) return;
      break;
    }
    case WM_KILLFOCUS:
      if (FControlState.Contains(csFocusing)) return;
      break;
    // A hit test the base answers as transparent is still claimed when a graphic child lies under
    // the point, so graphic children keep receiving the mouse.
    case WM_NCHITTEST: {
      TControl::WndProc(message);
      if (message.Result == HTTRANSPARENT) {
        TPoint p = ScreenToClient(Point(LParamX(message.LParam), LParamY(message.LParam)));
        if (ControlAtPos(p, false) != nullptr) message.Result = HTCLIENT;
      }
      return;
    }
    // Passes cancel mode on to the graphic child holding the capture, then lets the base handler
    // run as well.
    case WM_CANCELMODE: {
      TControl* capture = nullptr;
      for (TControl* c : FControls)
        if (c->MouseCapture()) capture = c;
      if (capture != nullptr) capture->Perform(WM_CANCELMODE);
      break;
    }
    default:
      // A mouse message taken by a graphic child still reaches DefWindowProcW when the child left
      // Result at 0.
      if (message.Msg >= WM_MOUSEFIRST && message.Msg <= WM_MOUSELAST && IsControlMouseMsg(message)) {
        if (message.Result == 0 && FHandle != nullptr)
          ::DefWindowProcW(FHandle, message.Msg, message.WParam, message.LParam);
        return;
      }
      break;
  }
  TControl::WndProc(message);
}

// A mouse message over (or captured by) a graphic child goes to that child, in its coordinates.
bool TWinControl::IsControlMouseMsg(TMessage& message) {
  // A graphic child holding the capture wins over hit-testing; if several report capture, the last
  // one in the list is used.
  TControl* control = nullptr;
  for (TControl* c : FControls)
    if (c->MouseCapture()) control = c;
  POINT p{LParamX(message.LParam), LParamY(message.LParam)};
  // Wheel messages carry screen coordinates, so they are never routed by position.
  if (message.Msg == WM_MOUSEWHEEL) return false;
  if (control == nullptr) {
    // When this window holds the capture itself, the message stays with it.
    if (::GetCapture() == FHandle && FHandle != nullptr) return false;
    control = ControlAtPos(Point(p.x, p.y), false);
  }
  if (control == nullptr) return false;
  // The child gets the point in its own coordinates: a click at (50,30) over a child at Left 40,
  // Top 20 arrives as (10,10).
  message.Result = control->Perform(
      message.Msg, message.WParam, MAKELPARAM(p.x - control->Left(), p.y - control->Top()));
  return true;
}

// The topmost child wins: each list is scanned from its end, and window children are tried before
// graphic ones. CM_HITTEST lets a child refuse points inside its rectangle. Edges are
// right-exclusive: Left 10 and Width 5 cover X from 10 to 14.
TControl* TWinControl::ControlAtPos(TPoint point, bool allowDisabled, bool allowWinControls) {
  auto hits = [&](TControl* c) {
    return c->Visible() && (allowDisabled || c->Enabled()) && point.X >= c->Left() &&
           point.X < c->Left() + c->Width() && point.Y >= c->Top() &&
           point.Y < c->Top() + c->Height() && c->Perform(CM_HITTEST, 0, MAKELPARAM(point.X - c->Left(), point.Y - c->Top())) != 0;
  };
  if (allowWinControls)
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (hits(*it)) return *it;
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hits(*it)) return *it;
  return nullptr;
}

// Graphic children come first, then window children. With 2 graphic and 3 window children, index 3
// is FWinControls[1] and index 5 throws.
TControl* TWinControl::Controls(int index) const {
  auto i = static_cast<size_t>(index);
  if (index < 0 || i >= FControls.size() + FWinControls.size())
    throw EListError(u"List index out of bounds (" + AsciiToString(std::to_string(index)) + u")");
  return i < FControls.size() ? FControls[i] : FWinControls[i - FControls.size()];
}

// The child leaves any old parent first. A window child is added at the end of both FWinControls
// and FTabList. Parent colour, font and hint are pushed only when the child is not being read from
// a stored description, where those values arrive themselves.
void TWinControl::InsertControl(TControl* control) {
  if (control->FParent != nullptr) control->FParent->RemoveControl(control);
  control->FParent = this;
  if (auto* window = dynamic_cast<TWinControl*>(control)) {
    FWinControls.push_back(window);
    FTabList.push_back(window);
  } else {
    FControls.push_back(control);
  }
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), TRUE);
  if (!control->ComponentState().Contains(csReading)) {
    control->Perform(CM_PARENTCOLORCHANGED);
    control->Perform(CM_PARENTFONTCHANGED);
    control->Perform(CM_PARENTSHOWHINTCHANGED);
  }
  if (auto* window = dynamic_cast<TWinControl*>(control)) {
    // A window child is shown or created only when this control already has a window or is
    // showing.
    if (HandleAllocated() || FShowing) window->UpdateControlState();
  } else {
    control->Invalidate();
  }
  // A hidden child takes no room, so adding it causes no layout.
  if (control->Visible()) Realign();
}

// Focus is moved off the child before its window is destroyed, because the child's window cannot
// outlive its parent link. A graphic child is invalidated while still listed, so that its area is
// repainted.
void TWinControl::RemoveControl(TControl* control) {
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), FALSE);
  if (auto* window = dynamic_cast<TWinControl*>(control)) {
    window->RemoveFocus(true);
    window->DestroyHandle();
    std::erase(FWinControls, window);
    std::erase(FTabList, window);
  } else {
    control->Invalidate();
    std::erase(FControls, control);
  }
  control->FParent = nullptr;
  // Skips layout while this control is being destroyed.
  if (!ComponentState().Contains(csDestroying)) Realign();
}

// Visits only children owned by root, in Controls order: graphic children first.
void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (int i = 0; i < ControlCount(); ++i)
    if (TControl* control = Controls(i); control->Owner() == root) proc(control);
}

// The order is clamped after the item is erased: with 3 items and order 7, the item is removed,
// leaving 2, and reinserted at index 2, the end.
void TWinControl::SetChildOrder(TComponent* child, int order) {
  auto place = [order](auto& list, auto* item) {
    std::erase(list, item);
    list.insert(list.begin() + std::clamp(order, 0, static_cast<int>(list.size())), item);
  };
  if (auto* window = dynamic_cast<TWinControl*>(child)) {
    place(FWinControls, window);
    if (window->HandleAllocated()) {
      // The list runs from the bottom of the z-order up: the window goes right below the one
      // after it in the list (to the top when it is last).
      auto next = std::find(FWinControls.begin(), FWinControls.end(), window) + 1;
      const HWND above =
          next != FWinControls.end() && (*next)->HandleAllocated() ? (*next)->FHandle : HWND_TOP;
      ::SetWindowPos(window->FHandle, above, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  } else if (auto* control = dynamic_cast<TControl*>(child)) {
    place(FControls, control);
    control->Invalidate();
  }
}

// True for the control itself and for any descendant.
bool TWinControl::ContainsControl(const TControl* control) const {
  while (control != nullptr && control != this) control = control->Parent();
  return control != nullptr;
}

// Works on a copy, so handlers may change the child lists. The first child that sets a nonzero
// Result stops the broadcast and keeps that Result.
void TWinControl::Broadcast(TMessage& message) {
  std::vector<TControl*> children(FControls.begin(), FControls.end());
  children.insert(children.end(), FWinControls.begin(), FWinControls.end());
  for (TControl* child : children) {
    child->WindowProc()(message);
    if (message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(UINT msg) {
  TMessage message{msg, 0, 0, 0};
  Broadcast(message);
}

// True only when this very window has the focus; a focused child window does not count.
bool TWinControl::Focused() const { return FHandle != nullptr && ::GetFocus() == FHandle; }

// Checks this control and each parent below the form; the form's own visibility and enabled state
// are not tested here.
bool TWinControl::CanFocus() const {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return false;
  for (const TControl* c = this; c != form; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

// A form decides focus when there is one. A control in a foreign parent window focuses its own
// window directly, creating it if needed; with neither, it throws.
void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this))
    form->FocusControl(this);
  else if (FParentWindow != nullptr)
    ::SetFocus(Handle());
  else
    throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
}

void TWinControl::RemoveFocus(bool removing) {
  if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, removing);
}

// Gives the position in the parent's FTabList, or -1 when the control is not listed; without a
// parent it gives the stored value.
int TWinControl::TabOrder() const {
  if (FParent == nullptr) return FTabOrder;
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// While loading, only the value is kept and Loaded sorts the list later. Otherwise the value is
// clamped after removal: among 4 siblings, 10 puts this last at index 3, and -5 puts it first.
void TWinControl::SetTabOrder(int value) {
  FTabOrder = value;
  if (FParent == nullptr || ComponentState().Contains(csLoading)) return;
  auto& list = FParent->FTabList;
  std::erase(list, this);
  value = std::clamp(value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + value, this);
}

void TWinControl::SetTabStop(bool value) {
  if (FTabStop == value) return;
  FTabStop = value;
  if (HandleAllocated()) {
    LONG_PTR style = ::GetWindowLongPtrW(FHandle, GWL_STYLE);
    ::SetWindowLongPtrW(FHandle, GWL_STYLE, value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
}

// Depth-first: each child is followed by its own descendants, so the controls inside a container
// come right after it in the tab sequence.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* child : FTabList) {
    list.push_back(child);
    child->GetTabOrderList(list);
  }
}

// Searches circularly from current and ends back at current, which is tried last. When current is
// absent, the search starts at index 0 going forward or at the last index going backward. Example:
// [A,B,C] with current B going forward tries C, then A, then B.
TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward,
                                          bool checkTabStop, bool checkParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  auto count = static_cast<int>(list.size());
  auto found = std::find(list.begin(), list.end(), current);
  int start = found != list.end() ? static_cast<int>(found - list.begin())
                                  : (goForward ? count - 1 : 0);
  int i = start;
  do {
    i = goForward ? (i + 1) % count : (i + count - 1) % count;
    TWinControl* candidate = list[static_cast<size_t>(i)];
    if (candidate->CanFocus() && (!checkTabStop || candidate->TabStop()) &&
        (!checkParent || candidate->Parent() == this))
      return candidate;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  // Without the tab-stop check, only direct children of this control qualify.
  if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
    next->SetFocus();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // Children read their TabOrder before their siblings existed: order the list now.
  std::stable_sort(FTabList.begin(), FTabList.end(), [](TWinControl* a, TWinControl* b) {
    // Each FTabOrder becomes a sort key; stable sort keeps equal keys in insertion order.
    unsigned ka = static_cast<unsigned>(a->FTabOrder);  // -1 (never set) sorts last
    unsigned kb = static_cast<unsigned>(b->FTabOrder);
    return ka < kb;
  });
}

// Each call undoes one DisableAlign, and a layout deferred in the meantime runs when the count
// returns to zero.
void TWinControl::EnableAlign() {
  if (--FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

// While alignment is disabled or the control is loading, the request is only recorded. Raising the
// level during the pass makes nested requests from children's SetBounds just set the flag, which
// is then cleared, so the pass does not recurse. The level is lowered directly rather than through
// EnableAlign so that no second pass follows.
void TWinControl::Realign() {
  if (ComponentState().Contains(csDestroying)) return;
  if (FAlignLevel != 0 || ComponentState().Contains(csLoading)) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  DisableAlign();
  TRect rect = ClientRect();
  AlignControls(nullptr, rect);
  FControlState.Exclude(csAlignmentNeeded);
  --FAlignLevel;
}

// Strips are cut in the order top, bottom, left, right, then client. Example: a 200x100 client
// with a top child of height 20, a left child of width 50 and a client child gives (0,0,200,20),
// then (0,20,50,80), then (50,20,150,80). Children with other Align values are left where they
// are.
void TWinControl::AlignControls(TControl* control, TRect& rect) {
  AdjustClientRect(rect);
  std::vector<TControl*> children(FControls.begin(), FControls.end());
  children.insert(children.end(), FWinControls.begin(), FWinControls.end());
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    for (TControl* c : children)
      if (c->Align() == align && c->Visible()) list.push_back(c);
    // The nearer a control to its edge, the earlier it takes its strip; the control that asked
    // for alignment goes first among equals.
    auto key = [align](TControl* c) {
      switch (align) {
        // The negated far edge puts the child nearest the bottom first: bottom edges 100 and 90
        // give keys -100 and -90, so the one at 100 takes the lowest strip.
        case alBottom: return -(c->Top() + c->Height());
        case alLeft: return c->Left();
        case alRight: return -(c->Left() + c->Width());
        default: return c->Top();
      }
    };
    std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) {
      if (key(a) != key(b)) return key(a) < key(b);
      return a == control && b != control;
    });
    for (TControl* c : list) {
      int w = rect.Right - rect.Left;
      int h = rect.Bottom - rect.Top;
      switch (align) {
        case alTop:
          c->SetBounds(rect.Left, rect.Top, w, c->Height());
          rect.Top += c->Height();
          break;
        case alBottom:
          c->SetBounds(rect.Left, rect.Bottom - c->Height(), w, c->Height());
          rect.Bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(rect.Left, rect.Top, c->Width(), h);
          rect.Left += c->Width();
          break;
        case alRight:
          c->SetBounds(rect.Right - c->Width(), rect.Top, c->Width(), h);
          rect.Right -= c->Width();
          break;
        default:
          c->SetBounds(rect.Left, rect.Top, w, h);
          break;
      }
    }
  }
}

// Without a window, the size less a border on each side, never below 0: width 100 with border 3
// gives 94. With a window, the system's client rectangle is used.
TRect TWinControl::ClientRect() const {
  if (FHandle == nullptr) {
    const TRect all = TControl::ClientRect();
    return Rect(0, 0, std::max(0, all.Right - 2 * FBorderWidth),
                std::max(0, all.Bottom - 2 * FBorderWidth));
  }
  RECT r;
  ::GetClientRect(FHandle, &r);
  return Rect(r.left, r.top, r.right, r.bottom);
}

// A child with no window uses the base computation. Otherwise the system is asked, which creates
// the window of a parentless control.
TPoint TWinControl::ClientOrigin() {
  if (FParent != nullptr && !HandleAllocated()) return TControl::ClientOrigin();
  POINT origin{0, 0};
  ::ClientToScreen(Handle(), &origin);
  return Point(origin.x, origin.y);
}

// With a live, non-minimized window, the fields are left to the messages SetWindowPos triggers,
// which call UpdateBounds and Realign. Otherwise the fields are set and laid out here.
// RequestAlign then lets the parent lay out again around the new bounds.
void TWinControl::SetBounds(int left, int top, int width, int height) {
  if (!CanResize(width, height)) return;
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  if (FHandle != nullptr && !::IsIconic(FHandle)) {
    ::SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Realign();
    if (!ComponentState().Contains(csLoading)) Resize();
  }
  RequestAlign();
}

// The factor is m/d; equal values or a zero divisor leave everything unchanged.
void TWinControl::ChangeScale(int m, int d) {
  if (m == d || d == 0) return;
  // The children first, so that aligning to the new size sees them at their new sizes.
  DisableAlign();
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->ChangeScale(m, d);
  TControl::ChangeScale(m, d);
  EnableAlign();
}

// A child window's rectangle is converted from screen to parent-client coordinates through the
// RECT's two corner points, while a top-level window keeps screen coordinates. Minimized windows
// are skipped so their normal bounds stay.
void TWinControl::UpdateBounds() {
  if (FHandle == nullptr || ::IsIconic(FHandle)) return;
  RECT r;
  ::GetWindowRect(FHandle, &r);
  if ((::GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD) != 0) {
    if (HWND parent = ::GetParent(FHandle)) ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  FLeft = r.left;
  FTop = r.top;
  FWidth = r.right - r.left;
  FHeight = r.bottom - r.top;
}

void TWinControl::Invalidate() {
  // The background is erased unless the control paints all of its area itself (csOpaque).
  if (FHandle != nullptr) ::InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
  if (FHandle != nullptr) ::UpdateWindow(FHandle);
}

// A control with neither parent nor foreign parent window had its window made without a parent, so
// the window is dropped and rebuilt under the new parent when next needed.
void TWinControl::SetParent(TWinControl* parent) {
  if (FParent == parent) return;
  if (FParent == nullptr && parent != nullptr && FParentWindow == nullptr) DestroyHandle();
  TControl::SetParent(parent);
}

// The end of FWinControls is the top of the z-order, matching SetChildOrder.
void TWinControl::SetZOrder(bool topMost) {
  if (FParent == nullptr) return;
  auto& list = FParent->FWinControls;
  std::erase(list, this);
  if (topMost)
    list.push_back(this);
  else
    list.insert(list.begin(), this);
  if (FHandle != nullptr)
    ::SetWindowPos(FHandle, topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Shows nothing unless every ancestor is showing and the chain ends at a form or a control with a
// foreign parent window.
void TWinControl::UpdateControlState() {
  for (TWinControl* c = FParent; c != nullptr; c = c->FParent) {
    if (!c->FShowing) return;
    if (c->FParent == nullptr && dynamic_cast<TCustomForm*>(c) == nullptr && c->FParentWindow == nullptr)
      return;
  }
  if (FParent == nullptr && dynamic_cast<TCustomForm*>(this) == nullptr && FParentWindow == nullptr)
    return;
  UpdateShowing();
}

// The window and the children's windows are created and updated before this window itself appears.
// The child list is copied because handlers may change it. If the showing handler throws, FShowing
// is put back before the exception goes on.
void TWinControl::UpdateShowing() {
  bool show = FVisible && !FControlState.Contains(csReadingState);
  if (show) {
    if (FHandle == nullptr) CreateHandle();
    std::vector<TWinControl*> children = FWinControls;
    for (TWinControl* child : children) child->UpdateShowing();
  }
  if (FHandle != nullptr && FShowing != show) {
    FShowing = show;
    try {
      Perform(CM_SHOWINGCHANGED);
    } catch (...) {
      FShowing = !show;
      throw;
    }
  }
}

// SW_SCROLLCHILDREN moves the child windows, so their fields are read back. Graphic children and
// windowless ones are shifted by hand: with dy = -10, a graphic child at Top 50 moves to 40.
void TWinControl::ScrollBy(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  if (HandleAllocated())
    ::ScrollWindowEx(FHandle, dx, dy, nullptr, nullptr, nullptr, nullptr,
                     SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    auto* window = dynamic_cast<TWinControl*>(c);
    if (window != nullptr && window->HandleAllocated()) {
      window->UpdateBounds();  // the system moved the window
    } else {
      c->FLeft += dx;
      c->FTop += dy;
    }
  }
}

// Draws the control and its window children into any DC at (x,y). dx and dy give the client area's
// offset inside the window: window at screen (100,100) and client origin at (102,102) gives 2 and
// 2. The frame is drawn in window coordinates, then the origin moves to the client area for erase
// and paint, and child windows follow with the offsets added.
void TWinControl::PaintTo(HDC dc, int x, int y) {
  HandleNeeded();
  FControlState.Include(csPaintCopy);
  RECT window, client;
  ::GetWindowRect(FHandle, &window);
  ::GetClientRect(FHandle, &client);
  POINT origin{0, 0};
  ::ClientToScreen(FHandle, &origin);
  int dx = origin.x - window.left;
  int dy = origin.y - window.top;
  {
    TSavedDC saved(dc);
    MoveWindowOrg(dc, x, y);
    ::IntersectClipRect(dc, 0, 0, FWidth, FHeight);
    LONG_PTR exStyle = ::GetWindowLongPtrW(FHandle, GWL_EXSTYLE);
    LONG_PTR style = ::GetWindowLongPtrW(FHandle, GWL_STYLE);
    RECT frame{0, 0, FWidth, FHeight};
    if (exStyle & WS_EX_CLIENTEDGE) {
      ::DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    } else if ((style & WS_BORDER) && (style & WS_CHILD)) {
      ::FrameRect(dc, &frame, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    PaintBorderBand(dc, RECT{dx, dy, dx + client.right, dy + client.bottom});
    MoveWindowOrg(dc, dx, dy);
    ::IntersectClipRect(dc, 0, 0, client.right, client.bottom);
    // The DC in WParam makes WMEraseBkgnd fill this DC.
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
    // A DC in WParam makes PaintHandler draw into it instead of calling BeginPaint.
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  }
  for (TWinControl* child : FWinControls)
    if (child->Visible()) child->PaintTo(dc, x + dx + child->Left(), y + dy + child->Top());
  FControlState.Exclude(csPaintCopy);
}

// Lets the class procedure paint into dc; TCustomControl replaces this with its own Paint.
void TWinControl::PaintWindow(HDC dc) {
  TMessage message{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  DefaultHandler(message);
}

// Three paths: a DC supplied in WParam, a direct paint, or double buffering into a bitmap of
// client size copied in one BitBlt. The select guard's block closes before the memory DC and the
// bitmap are released.
void TWinControl::PaintHandler(TMessage& message) {
  if (auto dc = reinterpret_cast<HDC>(message.WParam)) {
    PaintWindow(dc);
    PaintControls(dc, nullptr);
    return;
  }
  TPaintDC paint(FHandle);
  if (!FDoubleBuffered) {
    PaintWindow(paint.DC());
    PaintControls(paint.DC(), nullptr);
    return;
  }
  RECT client;
  ::GetClientRect(FHandle, &client);
  TDCHandle memory(GdiCheck(::CreateCompatibleDC(paint.DC())));
  TBitmapHandle bitmap(GdiCheck(::CreateCompatibleBitmap(paint.DC(), client.right, client.bottom)));
  {
    TSelectGuard select(memory.Get(), bitmap.Get());
    PaintWindow(memory.Get());
    PaintControls(memory.Get(), nullptr);
    ::BitBlt(paint.DC(), 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
  }
}

// Paints graphic children in list order, so later ones cover earlier ones; ControlAtPos scans in
// reverse to match. When first is not in the list, nothing is painted. Children outside the DC's
// clip region are skipped, and each is clipped to its own bounds.
void TWinControl::PaintControls(HDC dc, TControl* first) {
  auto it = first != nullptr ? std::find(FControls.begin(), FControls.end(), first) : FControls.begin();
  for (; it != FControls.end(); ++it) {
    TControl* c = *it;
    if (!c->Visible()) continue;
    RECT r{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
    if (!::RectVisible(dc, &r)) continue;
    TSavedDC saved(dc);
    MoveWindowOrg(dc, c->Left(), c->Top());
    ::IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  }
}

// A notification about a child window goes back to that child as a CN_ message. A child that is
// not a library control, or is this control, leaves it to the class procedure.
void TWinControl::ReflectToChild(HWND child, UINT reflected, TMessage& message) {
  if (TWinControl* control = FindControl(child); control != nullptr && control != this)
    message.Result = control->Perform(reflected, message.WParam, message.LParam);
  else
    DefaultHandler(message);
}

// A system-drawn window with no graphic children lets its class paint; otherwise PaintHandler runs
// so the graphic children get drawn.
void TWinControl::WMPaint(TMessage& message) {
  if (!FControlState.Contains(csCustomPaint) && FControls.empty())
    DefaultHandler(message);
  else
    PaintHandler(message);
}

void TWinControl::WMCommand(TMessage& message) {
  ReflectToChild(reinterpret_cast<HWND>(message.LParam), CN_COMMAND, message);
}

void TWinControl::WMNotify(TMessage& message) {
  ReflectToChild(reinterpret_cast<NMHDR*>(message.LParam)->hwndFrom, CN_NOTIFY, message);
}

// The reflected number is CN_BASE plus the original message, so each control-colour message keeps
// its own CN_ code.
void TWinControl::WMCtlColor(TMessage& message) {
  ReflectToChild(reinterpret_cast<HWND>(message.LParam), CN_BASE + message.Msg, message);
}

// Runs in the child: it sets the DC's text and background colours and returns its own brush, which
// stays valid while FBrush lives.
void TWinControl::CNCtlColor(TMessage& message) {
  auto dc = reinterpret_cast<HDC>(message.WParam);
  ::SetTextColor(dc, ColorToRGB(FFont->Color()));
  ::SetBkColor(dc, ColorToRGB(FBrush->Color()));
  message.Result = reinterpret_cast<LRESULT>(FBrush->Handle());
}

// Menu items go to menu owner-draw, and any other item goes to the child named in hwndItem.
void TWinControl::WMDrawItem(TMessage& message) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
  if (item->CtlType == ODT_MENU) {
    if (!DispatchMenuOwnerDraw(message)) DefaultHandler(message);
  } else
    ReflectToChild(item->hwndItem, CN_DRAWITEM, message);
}

// The measure message carries no window handle, so the child is found by control ID, which
// InitWndProc sets from the handle.
void TWinControl::WMMeasureItem(TMessage& message) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
  if (item->CtlType == ODT_MENU && DispatchMenuOwnerDraw(message)) return;
  if (item->CtlType != ODT_MENU)
    for (TWinControl* child : FWinControls)
      if (child->HandleAllocated() &&
          static_cast<UINT>(::GetWindowLongPtrW(child->FHandle, GWLP_ID)) == item->CtlID) {
        message.Result = child->Perform(CN_MEASUREITEM, message.WParam, message.LParam);
        return;
      }
  DefaultHandler(message);
}

// A zero LParam means this window's own scroll bars; otherwise LParam is the scroll-bar control to
// reflect to.
void TWinControl::WMScroll(TMessage& message) {
  if (message.LParam != 0)
    ReflectToChild(reinterpret_cast<HWND>(message.LParam), CN_BASE + message.Msg, message);
  else
    DefaultHandler(message);
}

// Fills the whole client area with the control's brush; a Result of 1 tells the system the
// background is erased.
void TWinControl::WMEraseBkgnd(TMessage& message) {
  RECT r;
  ::GetClientRect(FHandle, &r);
  ::FillRect(reinterpret_cast<HDC>(message.WParam), &r, FBrush->Handle());
  message.Result = 1;
}

void TWinControl::WMWindowPosChanged(TMessage& message) {
  UpdateBounds();
  DefaultHandler(message);
}

// Records the new size, lets the class react, lays out children in the new client area, then
// raises Resize unless loading.
void TWinControl::WMSize(TMessage& message) {
  UpdateBounds();
  DefaultHandler(message);
  Realign();
  if (!ComponentState().Contains(csLoading)) Resize();
}

// Only for this window's client area. A screen cursor other than crDefault overrides everything;
// otherwise the graphic child's cursor, then the control's own, is used. Returning 1 stops the
// system from applying the class cursor.
void TWinControl::WMSetCursor(TMessage& message) {
  if (reinterpret_cast<HWND>(message.WParam) == FHandle && LOWORD(message.LParam) == HTCLIENT) {
    TCursor cursor = Screen->Cursor();
    if (cursor == crDefault) {
      POINT p;
      ::GetCursorPos(&p);
      ::ScreenToClient(FHandle, &p);
      if (TControl* c = ControlAtPos(Point(p.x, p.y), false)) cursor = c->Cursor();
      if (cursor == crDefault) cursor = FCursor;
    }
    if (cursor != crDefault) {
      ::SetCursor(Screen->Cursors(cursor));
      message.Result = 1;
      return;
    }
  }
  DefaultHandler(message);
}

void TWinControl::WMSetFocus(TMessage& message) { DefaultHandler(message); }

void TWinControl::WMKillFocus(TMessage& message) { DefaultHandler(message); }

// A key consumed in DoKeyDown never reaches the class procedure.
void TWinControl::WMKeyDown(TMessage& message) {
  if (!DoKeyDown(message)) DefaultHandler(message);
}

void TWinControl::WMKeyUp(TMessage& message) {
  if (!DoKeyUp(message)) DefaultHandler(message);
}

void TWinControl::WMChar(TMessage& message) {
  if (!DoKeyPress(message)) DefaultHandler(message);
}

// The last message a window receives: the class procedure handles it first, then the property is
// removed so FindControl stops mapping the handle. This also covers windows the system destroys
// along with their parent.
void TWinControl::WMNCDestroy(TMessage& message) {
  DefaultHandler(message);
  ::RemovePropW(FHandle, kControlProp);
  FHandle = nullptr;
  FShowing = false;
}

// Windows painted by this library answer WM_PRINTCLIENT through PaintHandler with the DC from
// WParam; system-class windows print themselves.
void TWinControl::WMPrintClient(TMessage& message) {
  if (FDefWndProc == ::DefWindowProcW || FControlState.Contains(csCustomPaint)) {
    TMessage paint{WM_PAINT, message.WParam, 0, 0};
    PaintHandler(paint);
  } else {
    DefaultHandler(message);
  }
}

namespace {
// GetKeyState is negative while a key is down, giving Shift and Ctrl. Alt comes from the key
// data's context bit, bit 29.
TShiftState KeyDataToShiftState(LPARAM keyData) {
  TShiftState shift;
  if (::GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (::GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  if (keyData & 0x20000000) shift.Include(ssAlt);
  return shift;
}
}  // namespace

// A form with KeyPreview sees the key first and can consume it. The handler may change the key:
// setting it to 0 swallows it, and a substitute is written back into WParam so the class procedure
// receives it instead.
bool TWinControl::DoKeyDown(TMessage& message) {
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && form != this && form->KeyPreview() &&
      static_cast<TWinControl*>(form)->DoKeyDown(message)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    auto key = static_cast<WORD>(message.WParam);
    KeyDown(key, KeyDataToShiftState(message.LParam));
    message.WParam = key;
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyUp(TMessage& message) {
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && form != this && form->KeyPreview() &&
      static_cast<TWinControl*>(form)->DoKeyUp(message)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    auto key = static_cast<WORD>(message.WParam);
    KeyUp(key, KeyDataToShiftState(message.LParam));
    message.WParam = key;
    if (key == 0) return true;
  }
  return false;
}

// Same scheme for characters: preview by the form, then the handler, where 0 swallows the
// character.
bool TWinControl::DoKeyPress(TMessage& message) {
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && form != this && form->KeyPreview() &&
      static_cast<TWinControl*>(form)->DoKeyPress(message)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    auto ch = static_cast<Char>(message.WParam);
    KeyPress(ch);
    message.WParam = ch;
    if (ch == 0) return true;
  }
  return false;
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) { OnKeyDown(this, key, shift); }

void TWinControl::KeyUp(WORD& key, TShiftState shift) { OnKeyUp(this, key, shift); }

void TWinControl::KeyPress(Char& key) { OnKeyPress(this, key); }

void TWinControl::DoEnter() { OnEnter(this); }

// The handler reports by setting handled, which starts false.
bool TWinControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  bool handled = false;
  OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  return handled;
}

void TWinControl::WMMouseWheel(TMessage& message) {
  const TShiftState shift = KeysToShiftState(LOWORD(message.WParam));
  // The delta is signed: 0xFF88 in the high word reads as -120, one notch toward the user.
  const int delta = static_cast<short>(HIWORD(message.WParam));
  if (DoMouseWheel(shift, delta, {LParamX(message.LParam), LParamY(message.LParam)}))
    message.Result = 0;
  else
    DefaultHandler(message);
}

// Without a popup menu the class procedure handles the message. A keyboard-invoked menu arrives as
// (-1,-1) and opens at the centre: an 80x40 control opens at its client point (40,20) in screen
// coordinates.
void TWinControl::WMContextMenu(TMessage& message) {
  if (FPopupMenu == nullptr) {
    DefaultHandler(message);
    return;
  }
  TPoint at{LParamX(message.LParam), LParamY(message.LParam)};
  // From the keyboard: the middle of the control.
  if (at.X == -1 && at.Y == -1) at = ClientToScreen({Width() / 2, Height() / 2});
  FPopupMenu->SetPopupComponent(this);
  FPopupMenu->Popup(at.X, at.Y);
  message.Result = 1;
}

void TWinControl::DoExit() { OnExit(this); }

// Keys outside the table are always wanted. Tab, arrows, Enter and Escape are wanted only when
// CM_WANTSPECIALKEY answers nonzero or the window's dialog code has the matching bit.
bool TWinControl::WantsKey(WORD key) {
  LRESULT mask = 0;
  switch (key) {
    case VK_TAB:
      mask = DLGC_WANTTAB;
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      mask = DLGC_WANTARROWS;
      break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL:
      mask = DLGC_WANTALLKEYS;
      break;
    default:
      return true;
  }
  return Perform(CM_WANTSPECIALKEY, key) != 0 || (Perform(WM_GETDLGCODE) & mask) != 0;
}

// An unwanted navigation key is offered to the form as a dialog key. Result stays 1 when the form
// takes it and becomes 0 otherwise.
void TWinControl::CNKeyDown(TMessage& message) {
  message.Result = 1;
  auto key = static_cast<WORD>(message.WParam);
  if (!WantsKey(key)) {
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && form->Perform(CM_DIALOGKEY, message.WParam, message.LParam) != 0) return;
  }
  message.Result = 0;
}

void TWinControl::CNKeyUp(TMessage& message) { message.Result = 0; }

// A window that does not want characters lets the form try them as dialog characters; Result stays
// 1 only when the form takes one.
void TWinControl::CNChar(TMessage& message) {
  message.Result = 1;
  if ((Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) == 0) {
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0) return;
  }
  message.Result = 0;
}

void TWinControl::CMEnabledChanged(TMessage&) {
  // Focus is moved away before the window is disabled.
  if (!FEnabled && FParent != nullptr) RemoveFocus(false);
  if (FHandle != nullptr) ::EnableWindow(FHandle, FEnabled);
}

// Shows or hides the window without moving, sizing, reordering or activating it.
void TWinControl::CMShowingChanged(TMessage&) {
  UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  ::SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, flags | (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage&) {
  if (!FVisible && FParent != nullptr) RemoveFocus(false);
  UpdateControlState();
}

// The redraw flag is 0 because Invalidate has already queued the repaint.
void TWinControl::CMFontChanged(TMessage&) {
  Invalidate();
  if (FHandle != nullptr) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->Handle()), 0);
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage&) {
  // The brush is recoloured so erasing and CNCtlColor use the new colour, then children that
  // follow the parent colour are told.
  FBrush->SetColor(FColor);
  Invalidate();
  NotifyControls(CM_PARENTCOLORCHANGED);
}

// Children are offered the key in turn until one sets a nonzero Result.
void TWinControl::CMDialogKey(TMessage& message) { Broadcast(message); }

void TWinControl::CMDialogChar(TMessage& message) { Broadcast(message); }

void TWinControl::CMEnter(TMessage&) { DoEnter(); }

void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::CMFocusChanged(TMessage& message) { Broadcast(message); }

// Focus is noted before the window goes away. UpdateControlState rebuilds the window only when the
// control should be showing; otherwise it stays without one until needed. Focus is restored only
// if a window exists again.
void TWinControl::CMRecreateWnd(TMessage&) {
  bool wasFocused = Focused();
  {
    TScopedValue<bool> recreating(FRecreating, true);
    DestroyHandle();
    UpdateControlState();
  }
  if (wasFocused && FHandle != nullptr) ::SetFocus(FHandle);
}

void TWinControl::CMBroadcastSystemChange(TMessage& message) {
  NotifyControls(message.Msg);
}

void TWinControl::Published(TPublished<TWinControl>& p) {
  // Default -1 matches the never-set value that Loaded sorts last.
  p.Property(u"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
  p.Property(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
  p.Property(u"OnEnter", &TWinControl::OnEnter);
  p.Property(u"OnExit", &TWinControl::OnExit);
  p.Property(u"OnKeyDown", &TWinControl::OnKeyDown);
  p.Property(u"OnKeyUp", &TWinControl::OnKeyUp);
  p.Property(u"OnKeyPress", &TWinControl::OnKeyPress);
}

// ---------------------------------------------------------------------------------------------
// TCustomControl

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TCustomControl::~TCustomControl() = default;

// csCustomPaint, set while the inherited handler runs, sends every paint through PaintHandler,
// even without graphic children, and from there to this class's PaintWindow.
void TCustomControl::WMPaint(TMessage& message) {
  TScopedValue<TControlState> state(FControlState, FControlState + TControlState{csCustomPaint});
  Inherited(message);
}

void TCustomControl::PaintWindow(HDC dc) {
  // The canvas draws on the paint DC for the span of Paint.
  TControlCanvas::TPaintScope scope(*FCanvas, dc);
  Paint();
}
