// The application object: its hidden window, the message loop with the library's handling of
// keys before translation, exceptions turned into error boxes, and the hint timer.
#include "ui/application.h"

#include <objbase.h>

#include <utility>

#include "base/files.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/hintwindow.h"
#include "ui/icon.h"
#include "ui/menus.h"
#include "ui/screen.h"

// The one application object, made during static initialization with no owner.
TApplication* Application = new TApplication(nullptr);

namespace {

// Timer IDs on the application window, told apart in WndProc's WM_TIMER case: one delays showing a
// hint, the other hides it.
constexpr UINT_PTR kHintTimer = 1;
constexpr UINT_PTR kHintHideTimer = 2;

}  // namespace

TApplication::TApplication(TComponent* owner)
    : TComponent(owner),
      FObjectInstance(TWndMethod(this, &TApplication::WndProc)),
      FHintWindowClass(THintWindow::StaticClass()) {}

// Owned components are destroyed first, then the hidden window. COM is released only when
// Initialize started it.
TApplication::~TApplication() {
  DestroyComponents();
  if (FHandle != nullptr) ::DestroyWindow(FHandle);
  if (FComInitialized) ::CoUninitialize();
}

// FComInitialized is set only when CoInitializeEx succeeds, S_FALSE included, so the destructor's
// CoUninitialize balances a successful start.
void TApplication::Initialize() {
  if (!FComInitialized)
    FComInitialized = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

// The hidden window is made on first request. Its class uses DefWindowProcW, and the window is
// then subclassed to FObjectInstance's procedure. Messages sent during creation therefore get
// default handling, and every later message goes through WndProc. A failed creation throws
// EOSError with the system's reason.
HWND TApplication::Handle() {
  if (FHandle != nullptr) return FHandle;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ::DefWindowProcW;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"TApplication";
  ::RegisterClassW(&windowClass);
  FHandle = ::CreateWindowExW(0, windowClass.lpszClassName, Wide(Title()),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (FHandle == nullptr)
    throw EOSError(u"Cannot create the application window: " + SystemErrorMessage(::GetLastError()));
  ::SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FObjectInstance.Proc()));
  return FHandle;
}

// Keys count up from 1, so a key stays unique after unhooking. Hooks are asked in the order they
// were added.
int TApplication::HookMainWindow(TWindowHook hook) {
  FWindowHooks.emplace_back(++FLastHookKey, std::move(hook));
  return FLastHookKey;
}

void TApplication::UnhookMainWindow(int key) {
  std::erase_if(FWindowHooks, [key](const auto& entry) { return entry.first == key; });
}

// A hook returning true consumes the message, and Result stays as the hook set it. Otherwise the
// cases below run, and what they do not finish goes to DefWindowProcW.
void TApplication::WndProc(TMessage& message) {
  // A hook may unhook itself or another one while it runs: ask a copy.
  const auto hooks = FWindowHooks;
  for (const auto& [key, hook] : hooks)
    if (hook(message)) return;
  switch (message.Msg) {
    case WM_TIMER:
      if (message.WParam == kHintTimer) {
        HintTimerExpired();
        return;
      }
      if (message.WParam == kHintHideTimer) {
        HideHint();
        return;
      }
      break;
    // Closing the hidden window closes the main form instead. The window itself is not destroyed
    // here, and without a main form the close is ignored.
    case WM_CLOSE:
      if (FMainForm != nullptr) FMainForm->Close();
      return;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      // Owner-draw messages reach default handling only when DispatchMenuOwnerDraw does not take
      // them.
      if (DispatchMenuOwnerDraw(message)) return;
      break;
  }
  message.Result = ::DefWindowProcW(FHandle, message.Msg, message.WParam, message.LParam);
}

// Loaded once from the first icon group among the executable's resources, at the system's default
// size. The callback returns FALSE to stop after that first name. With no icon group the icon
// stays empty.
TIcon* TApplication::Icon() {
  if (FIcon == nullptr) {
    FIcon = std::make_unique<TIcon>();
    HMODULE module = ::GetModuleHandleW(nullptr);
    struct TFirst {
      WORD Id = 0;
      String Name;
      bool Found = false;
    } first;
    ::EnumResourceNamesW(
        module, MAKEINTRESOURCEW(14),  // RT_GROUP_ICON
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR data) -> BOOL {
          auto* found = reinterpret_cast<TFirst*>(data);
          found->Found = true;
          if (IS_INTRESOURCE(name))
            found->Id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
          else
            found->Name = FromWide(name);  // valid only during the call
          return FALSE;
        },
        reinterpret_cast<LONG_PTR>(&first));
    if (first.Found) {
      // An empty Name means the resource was named by number.
      LPCWSTR name = first.Name.empty() ? MAKEINTRESOURCEW(first.Id) : Wide(first.Name);
      FIcon->SetHandle(
          static_cast<HICON>(::LoadImageW(module, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
    }
  }
  return FIcon.get();
}

// Without a set title, the executable's file name is used without its extension: Editor.exe gives
// Editor.
String TApplication::Title() const {
  if (FTitle.empty()) return ChangeFileExt(ExtractFileName(ExeName()), String());
  return FTitle;
}

// The caption changes now only if the window exists; otherwise Handle reads Title when it makes
// the window.
void TApplication::SetTitle(const String& value) {
  FTitle = value;
  if (FHandle != nullptr) ::SetWindowTextW(FHandle, Wide(FTitle));
}

// GetModuleFileNameW returns the buffer size when it truncates. The buffer therefore doubles, 260,
// 520, 1040, until the path fits with room left.
String TApplication::ExeName() const {
  String name(MAX_PATH, u'\0');
  for (;;) {
    DWORD length = ::GetModuleFileNameW(nullptr, Wide(name), static_cast<DWORD>(name.size()));
    if (length < name.size()) {
      name.resize(length);
      return name;
    }
    name.resize(name.size() * 2);
  }
}

// ---------------------------------------------------------------------------------------------
// Message loop

void TApplication::Run() {
  // Before the first message, the main form is shown, or the application is minimized when the
  // form starts minimized.
  if (FMainForm != nullptr) {
    if (FMainForm->WindowState() == wsMinimized)
      Minimize();
    else
      FMainForm->SetVisible(true);
  }
  // An exception from any message is reported and the loop goes on; only WM_QUIT ends it.
  do {
    try {
      HandleMessage();
    } catch (...) {
      HandleException(this);
    }
  } while (!FTerminated);
}

// Returns false only when the queue is empty. WM_QUIT is not dispatched but ends Run's loop. A key
// or button press hides an active hint first. A key that a control or the MDI client took is
// neither translated nor dispatched.
bool TApplication::ProcessMessage(MSG& msg) {
  if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  if (FHintActive && ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                      msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                      msg.message == WM_MBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN))
    CancelHint();
  if (!IsKeyMsg(msg) && !IsMDIMsg(msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return true;
}

// Keys go to the library's control first as CN_KEYDOWN and friends, so that the form can take
// Tab, Enter, Escape and the arrows as dialog keys before the control sees them.
bool TApplication::IsKeyMsg(MSG& msg) {
  // With capture set, the capturing window must itself be a library control. Without capture, the
  // nearest library control at or above the target window gets the key. A nonzero reply means the
  // control used it.
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  HWND window = ::GetCapture();
  if (window == nullptr) {
    window = msg.hwnd;
    while (window != nullptr && FindControl(window) == nullptr) window = ::GetParent(window);
    if (window == nullptr) return false;
  } else if (FindControl(window) == nullptr) {
    return false;
  }
  return ::SendMessageW(window, CN_BASE + msg.message, msg.wParam, msg.lParam) != 0;
}

bool TApplication::IsMDIMsg(MSG& msg) {
  // Asking the client for its active child costs a message: only the keys it translates ask.
  if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || FMainForm == nullptr ||
      FMainForm->ClientHandle() == nullptr || FMainForm->ActiveMDIChild() == nullptr)
    return false;
  // TranslateMDISysAccel turns child-window system keys into system commands for the active child.
  return ::TranslateMDISysAccel(FMainForm->ClientHandle(), &msg) != FALSE;
}

// Handles one message, or, when none waits, idles until one arrives.
void TApplication::HandleMessage() {
  MSG msg;
  if (!ProcessMessage(msg)) Idle();
}

// Drains the queue without idling. A WM_QUIT here only marks the application terminated.
void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
  }
}

void TApplication::Idle() {
  DoMouseIdle();
  ::WaitMessage();
}

// Finds the library control under the pointer, preferring a child control at that point. On a
// change, CM_MOUSELEAVE goes to the old control before CM_MOUSEENTER goes to the new one. The new
// control is linked before the old one is unlinked, so a control named by both keeps its link.
// With no control under the pointer and hints enabled, the hint is cancelled.
void TApplication::DoMouseIdle() {
  POINT p;
  TControl* control = nullptr;
  if (::GetCursorPos(&p)) {
    control = FindControl(::WindowFromPoint(p));
    if (auto* window = static_cast<TWinControl*>(control)) {
      TPoint local = window->ScreenToClient(Point(p.x, p.y));
      if (TControl* child = window->ControlAtPos(local, true)) control = child;
    }
  }
  if (control == FMouseControl) return;
  TControl* left = FMouseControl;
  FMouseControl = control;
  if (control != nullptr) control->FreeNotification(this);
  Unlink(left);
  if (left != nullptr) left->Perform(CM_MOUSELEAVE);
  if (control != nullptr) control->Perform(CM_MOUSEENTER);
  if (control == nullptr && FShowHint) CancelHint();
}

// Posts WM_QUIT; Run stops once that message is taken from the queue.
void TApplication::Terminate() { ::PostQuitMessage(0); }

// ---------------------------------------------------------------------------------------------
// Errors and message boxes

void TApplication::HandleException(TObject*) {
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  try {
    if (HWND capture = ::GetCapture()) ::SendMessageW(capture, WM_CANCELMODE, 0, 0);
    try {
      std::rethrow_exception(current);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
      ShowException(e);
    } catch (const std::exception& e) {
      ShowException(Exception(Utf8ToString(e.what())));
    }
  } catch (...) {
    // Nothing may leave here: the caller is where a window procedure returns to the system.
  }
}

// A missing final full stop is added, so "File not found" becomes "File not found.". An empty
// message becomes a lone full stop.
void TApplication::ShowException(const Exception& e) {
  String text = e.Message();
  if (text.empty() || text.back() != u'.') text += u'.';
  MessageBox(text, Title(), MB_OK | MB_ICONSTOP);
}

// The box's owner is the active window, else the main form's window when it has one, else none.
int TApplication::MessageBox(const String& text, const String& caption, UINT flags) {
  TMessageBoxRequest request;
  request.Owner = ::GetActiveWindow();
  if (request.Owner == nullptr && FMainForm != nullptr && FMainForm->HandleAllocated())
    request.Owner = FMainForm->Handle();
  request.Text = text;
  request.Caption = caption;
  request.Flags = flags;
  return DialogService().MessageBox(request);
}

bool TApplication::Active() const {
  HWND foreground = ::GetForegroundWindow();
  if (foreground == nullptr) return false;
  DWORD process = 0;
  ::GetWindowThreadProcessId(foreground, &process);
  return process == ::GetCurrentProcessId();
}

// Returns the screen's active form when it has a window, else this thread's active window.
HWND TApplication::ActiveFormHandle() const {
  TCustomForm* form = Screen != nullptr ? Screen->ActiveForm() : nullptr;
  if (form != nullptr && form->HandleAllocated()) return form->Handle();
  return ::GetActiveWindow();
}

bool TApplication::HelpContext(int context) { return OnHelp(context); }

namespace {
// Collects the thread's visible, enabled top-level windows. Returning TRUE continues the
// enumeration.
BOOL CALLBACK CollectTaskWindow(HWND window, LPARAM list) {
  if (::IsWindowVisible(window) && ::IsWindowEnabled(window))
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}
}  // namespace

// Returns exactly the windows it disabled, so EnableTaskWindows leaves hidden or already disabled
// windows as they were.
std::vector<HWND> DisableTaskWindows() {
  std::vector<HWND> windows;
  ::EnumThreadWindows(::GetCurrentThreadId(), &CollectTaskWindow,
                      reinterpret_cast<LPARAM>(&windows));
  for (HWND window : windows) ::EnableWindow(window, FALSE);
  return windows;
}

void EnableTaskWindows(const std::vector<HWND>& windows) {
  for (HWND window : windows)
    if (::IsWindow(window)) ::EnableWindow(window, TRUE);
}

// With the main form on the taskbar the form itself minimizes; otherwise the hidden application
// window does.
void TApplication::Minimize() {
  if (FMainFormOnTaskBar && FMainForm != nullptr)
    FMainForm->SetWindowState(wsMinimized);
  else
    ::ShowWindow(Handle(), SW_MINIMIZE);
}

void TApplication::Restore() {
  if (FMainFormOnTaskBar && FMainForm != nullptr) {
    FMainForm->SetWindowState(wsNormal);
    if (FMainForm->HandleAllocated()) ::ShowWindow(FMainForm->Handle(), SW_RESTORE);
  } else {
    ::ShowWindow(Handle(), SW_RESTORE);
  }
  OnRestore(this);
}

// ---------------------------------------------------------------------------------------------
// Hints

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FMouseControl) FMouseControl = nullptr;
  if (component == FHintControl) CancelHint();
  if (component == FHintWindow) FHintWindow = nullptr;
  if (component == FMainForm) FMainForm = nullptr;
}

// The control under the mouse is often the hint's control too, and may be the main form: one
// free notification links the application with a component however many of its fields name it,
// so it is dropped only when the last of them lets go. Dropped earlier, a form freed under the
// pointer would leave the idle handling a freed control.
void TApplication::Unlink(TComponent* component) {
  if (component != nullptr && component != FMouseControl && component != FHintControl &&
      component != FHintWindow && component != FMainForm)
    component->RemoveFreeNotification(this);
}

void TApplication::SetShowHint(bool value) {
  if (FShowHint == value) return;
  FShowHint = value;
  if (!value) CancelHint();
}

// Null while no hint shows, even when a hint window object is kept for reuse.
THintWindow* TApplication::HintWindow() const { return FHintActive ? FHintWindow : nullptr; }

// Changing the class frees the current hint window, so the next ActivateHint builds one of the new
// class.
void TApplication::SetHintWindowClass(TClass value) {
  if (value == nullptr || !value->InheritsFrom(THintWindow::StaticClass()))
    throw EInvalidOperation(u"A hint window class must descend from THintWindow");
  if (FHintWindowClass == value) return;
  FHintWindowClass = value;
  if (FHintWindow == nullptr) return;
  HideHint();
  delete FHintWindow;  // its free notification clears FHintWindow
}

namespace {

// The control whose hint shows for a mouse over `control`: the nearest with a hint to show.
TControl* HintControlFor(TControl* control) {
  // Walks up the parents; null when no control in the chain shows a hint.
  while (control != nullptr && (!control->ShowHint() || control->Hint().empty()))
    control = control->Parent();
  return control;
}

}  // namespace

// LParam holds the pointer in the control's client coordinates. Inside the current hint control's
// screen rectangle nothing restarts. On a change of hint control, a showing hint is hidden and the
// shorter FHintShortPause wait is used instead of FHintPause.
void TApplication::HintMouseMessage(TControl* control, const TMessage& message) {
  if (!FShowHint) return;
  POINT cursor{LParamX(message.LParam), LParamY(message.LParam)};
  TPoint screen = control->ClientToScreen(Point(cursor.x, cursor.y));
  // Mouse messages of a graphic control arrive through its parent: look for the child there.
  if (auto* window = dynamic_cast<TWinControl*>(control)) {
    if (TControl* child = window->ControlAtPos(Point(cursor.x, cursor.y), true)) control = child;
  }
  TControl* hintControl = HintControlFor(control);
  if (hintControl == nullptr) {
    CancelHint();
    return;
  }
  POINT p{screen.X, screen.Y};
  if (hintControl == FHintControl && ::PtInRect(&FHintCursorRect, p)) return;
  bool wasActive = FHintActive;
  TControl* previous = FHintControl;
  FHintControl = hintControl;
  FHintControl->FreeNotification(this);
  Unlink(previous);
  TPoint origin = FHintControl->ClientToScreen(Point(0, 0));
  FHintCursorRect = RECT{origin.X, origin.Y, origin.X + FHintControl->Width(),
                         origin.Y + FHintControl->Height()};
  if (wasActive) HideHint();
  StartHintTimer(wasActive ? FHintShortPause : FHintPause);
}

// SetTimer with the same ID replaces a running timer, so each call restarts the wait.
void TApplication::StartHintTimer(int interval) {
  ::SetTimer(Handle(), kHintTimer, static_cast<UINT>(interval), nullptr);
  FHintTimerRunning = true;
}

void TApplication::StopHintTimer() {
  if (FHintTimerRunning) ::KillTimer(Handle(), kHintTimer);
  FHintTimerRunning = false;
}

// The wait fires only once: the timer is stopped, then the hint shows at the pointer's present
// position.
void TApplication::HintTimerExpired() {
  StopHintTimer();
  POINT p;
  ::GetCursorPos(&p);
  ActivateHint(p);
}

// The control may veto with a nonzero CM_HINTSHOW reply, and OnShowHint may change the text or the
// verdict; an empty text also hides the hint. The window is made once from FHintWindowClass, sized
// by CalcHintRect and placed 20 pixels below the pointer. For example, a pointer at (100, 200)
// puts it at (100, 220).
void TApplication::ActivateHint(POINT cursorPos) {
  if (FHintControl == nullptr) return;
  THintInfo info;
  info.HintControl = FHintControl;
  info.CursorPos = FHintControl->ScreenToClient(Point(cursorPos.x, cursorPos.y));
  info.CursorRect = Rect(0, 0, FHintControl->Width(), FHintControl->Height());
  info.HintMaxWidth = Screen->Width();
  info.HintPos = Point(cursorPos.x, cursorPos.y + 20);
  info.HintStr = GetShortHint(FHintControl->Hint());
  bool canShow = FHintControl->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
  OnShowHint(info.HintStr, canShow, info);
  if (!canShow || info.HintStr.empty()) {
    HideHint();
    return;
  }
  if (FHintWindow == nullptr) {
    FHintWindow = static_cast<THintWindow*>(FHintWindowClass->CreateInstance(this));
    FHintWindow->FreeNotification(this);
  }
  TRect rect = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr);
  rect = Bounds(info.HintPos.X, info.HintPos.Y, rect.Right, rect.Bottom);
  FHintWindow->ActivateHint(rect, info.HintStr);
  FHintActive = true;
  ::SetTimer(Handle(), kHintHideTimer, static_cast<UINT>(FHintHidePause), nullptr);
}

// Only the window's handle is released; the object stays for the next hint.
void TApplication::HideHint() {
  if (FHandle != nullptr) ::KillTimer(FHandle, kHintHideTimer);
  if (FHintWindow != nullptr && FHintWindow->HandleAllocated()) FHintWindow->ReleaseHandle();
  FHintActive = false;
}

// Also drops the hint control, so the next mouse message starts the full FHintPause wait.
void TApplication::CancelHint() {
  StopHintTimer();
  HideHint();
  Unlink(std::exchange(FHintControl, nullptr));
}
