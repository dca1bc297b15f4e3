// TCustomForm: creation and stored description, window styles from the border properties,
// placement on first show, showing and hiding with their events, modal loops, closing,
// activation and the focus walk among the form's controls.
#include "ui/forms.h"

#include <algorithm>
#include <vector>

#include "ui/application.h"
#include "ui/icon.h"
#include "ui/menus.h"
#include "ui/screen.h"
#include "ui/storeddesc.h"

namespace {

// Disables the thread's other visible top-level windows while a modal form runs and enables
// them again on every path.
class TTaskWindowsDisabled {
 public:
  // DisableTaskWindows returns the windows it disabled, and the destructor enables exactly those
  // again. Copying is deleted so that the list is enabled only once.
  TTaskWindowsDisabled() : FWindows(DisableTaskWindows()) {}
  ~TTaskWindowsDisabled() { EnableTaskWindows(FWindows); }
  TTaskWindowsDisabled(const TTaskWindowsDisabled&) = delete;
  TTaskWindowsDisabled& operator=(const TTaskWindowsDisabled&) = delete;

 private:
  std::vector<HWND> FWindows;
};

// Counts a modal loop in the application's modal level while it runs.
class TModalLevel {
 public:
  // ModalStarted and ModalFinished are paired by scope, so the modal level drops again even when
  // the loop throws.
  TModalLevel() { Application->ModalStarted(); }
  ~TModalLevel() { Application->ModalFinished(); }
  TModalLevel(const TModalLevel&) = delete;
  TModalLevel& operator=(const TModalLevel&) = delete;
};

// Tells the application's OnModalBegin that a modal form's loop waits for input, and its
// OnModalEnd that the loop ended, however it ends.
class TModalLoopNotice {
 public:
  // In ShowModal this object is built after Show and after FModalResult is reset, so OnModalBegin
  // runs only once the form is on screen.
  explicit TModalLoopNotice(TCustomForm* form) : FForm(form) { Application->OnModalBegin(form); }
  ~TModalLoopNotice() { Application->OnModalEnd(FForm); }
  TModalLoopNotice(const TModalLoopNotice&) = delete;
  TModalLoopNotice& operator=(const TModalLoopNotice&) = delete;

 private:
  TCustomForm* FForm;
};

// Hides a modal form when its loop ends, however it ends.
class THiddenAtExit {
 public:
  explicit THiddenAtExit(TCustomForm* form) : FForm(form) {}
  // Hide is called from a destructor that may run during unwinding, so its errors go to
  // HandleException instead of escaping, which would end the program.
  ~THiddenAtExit() {
    try {
      FForm->Hide();
    } catch (...) {
      Application->HandleException(FForm);
    }
  }
  THiddenAtExit(const THiddenAtExit&) = delete;
  THiddenAtExit& operator=(const THiddenAtExit&) = delete;

 private:
  TCustomForm* FForm;
};

}  // namespace

// A form starts hidden, with its own colour and font, at 320 by 240, and registers with Screen so
// that it is counted among the forms.
TCustomForm::TCustomForm(TComponent* owner)
    : TScrollingWinControl(owner),
      FIcon(std::make_unique<TIcon>()),
      FCanvas(std::make_unique<TControlCanvas>(this)) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                   csDoubleClicks};
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  FWidth = 320;
  FHeight = 240;
  // An icon change goes through CM_ICONCHANGED, so the window's icon is updated only once a handle
  // exists.
  FIcon->SetOnChange(TNotifyEvent(this, &TCustomForm::IconChanged));
  Screen->AddForm(this);
}

// OnDestroy errors are reported rather than thrown, because a destructor must not throw. The
// application's main form pointer is cleared so that it does not keep pointing at a deleted form.
TCustomForm::~TCustomForm() {
  Destroying();
  try {
    OnDestroy(this);
  } catch (...) {
    Application->HandleException(this);
  }
  Screen->RemoveForm(this);
  if (Application->FMainForm == this) Application->FMainForm = nullptr;
  if (HandleAllocated()) DestroyHandle();
}

// FCreating is true while the stored description is read and OnCreate runs. During that time
// SetVisible only records the wish in FVisibleAfterCreate, and the form is shown after the scope
// ends. A class derived from TForm must find its description, or EResNotFound is thrown.
void TCustomForm::AfterConstruction() {
  {
    TScopedValue<bool> creating(FCreating, true);
    RegisterGlobalRoot(this);
    if (ClassType() != TForm::StaticClass() && !InitInheritedComponent(this, TForm::StaticClass()))
      throw EResNotFound(u"Resource " + ClassName() + u" not found");
    DoCreate();
  }
  // MDI children are always shown once created, whatever Visible was read as.
  if (FVisibleAfterCreate || FFormStyle == fsMDIChild) SetVisible(true);
}

void TCustomForm::DoCreate() {
  try {
    OnCreate(this);
  } catch (...) {
    Application->HandleException(this);
  }
}

void TCustomForm::Loaded() {
  // Resetting the flag means later SetBorderStyle calls again tie AutoScroll to the border style.
  FAutoScrollRead = false;
  TScrollingWinControl::Loaded();
  // ActiveControl may be set while loading without a notification, so one is registered here. The
  // field is then cleared if that control is removed.
  if (FActiveControl != nullptr) FActiveControl->FreeNotification(this);
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TScrollingWinControl::Notification(component, operation);
  // The four references are cleared when their components go, so that none of them points at a
  // deleted object.
  if (operation == opRemove) {
    if (component == FActiveControl) FActiveControl = nullptr;
    if (component == FFocusedControl) FFocusedControl = nullptr;
    if (component == FMenu) FMenu = nullptr;
    if (component == FWindowMenu) FWindowMenu = nullptr;
  }
}

void TCustomForm::GetChildren(const TGetChildProc& proc, TComponent* root) {
  TScrollingWinControl::GetChildren(proc, root);
  // When the form is the root being written, components it owns that have no parent (non-visual
  // ones) are passed on as its children too, after the controls from the base class.
  if (root != this) return;
  for (int i = 0; i < ComponentCount(); ++i)
    if (TComponent* component = Components(i); !component->HasParent()) proc(component);
}

// ---------------------------------------------------------------------------------------------
// Window

void TCustomForm::FrameStyles(DWORD& style, DWORD& exStyle) const {
  // Icons are pruned by border style before they become styles. For example, bsDialog with
  // {biSystemMenu, biMinimize, biMaximize} keeps only biSystemMenu, which gives WS_SYSMENU, no
  // minimize or maximize box and no context help.
  style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  exStyle = WS_EX_CONTROLPARENT;
  TBorderIcons icons = FBorderIcons;
  switch (FBorderStyle) {
    case bsNone:
      style |= WS_POPUP;
      icons = {};
      break;
    case bsSingle:
    case bsToolWindow:
      style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
    case bsSizeToolWin:
      style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      style |= WS_POPUP | WS_CAPTION;
      exStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      // Only the system menu and help icons that were already set survive on a dialog.
      icons = icons * TBorderIcons{biSystemMenu, biHelp};
      break;
  }
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) {
    exStyle |= WS_EX_TOOLWINDOW;
    icons = icons * TBorderIcons{biSystemMenu};
  }
  // Minimize and maximize boxes appear only with a system menu.
  if (icons.Contains(biSystemMenu)) {
    style |= WS_SYSMENU;
    if (icons.Contains(biMinimize)) style |= WS_MINIMIZEBOX;
    if (icons.Contains(biMaximize)) style |= WS_MAXIMIZEBOX;
  }
  // The help button is added only when neither the minimize nor the maximize icon is set.
  if (icons.Contains(biHelp) && !icons.Contains(biMinimize) && !icons.Contains(biMaximize))
    exStyle |= WS_EX_CONTEXTHELP;
  if (FFormStyle == fsStayOnTop) exStyle |= WS_EX_TOPMOST;
  if (FAlphaBlend) exStyle |= WS_EX_LAYERED;
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TScrollingWinControl::CreateParams(params);
  // A form placed inside another control, or in a foreign parent window, keeps the base class's
  // child-window parameters.
  if (FParent != nullptr || FParentWindow != nullptr) return;
  DWORD style, exStyle;
  FrameStyles(style, exStyle);
  if (FFormStyle == fsMDIChild) {
    // An MDI child drops WS_POPUP and WS_EX_TOPMOST, keeps only WS_DISABLED from the base
    // parameters, and becomes a child of the MDI parent's client window. That is why the parent's
    // handle must exist first.
    params.Style = (style & ~static_cast<DWORD>(WS_POPUP)) | WS_CHILD | (params.Style & WS_DISABLED);
    params.ExStyle = (exStyle & ~static_cast<DWORD>(WS_EX_TOPMOST)) | WS_EX_MDICHILD;
    params.WindowClass.style = CS_DBLCLKS;
    TCustomForm* parent = FindMDIParent();
    parent->HandleNeeded();
    params.WndParent = parent->ClientHandle();
    return;
  }
  params.Style = style | (params.Style & WS_DISABLED);
  params.ExStyle = exStyle;
  params.WindowClass.style = CS_DBLCLKS;
  // With MainFormOnTaskBar, the main form (or any form while there is none) is unowned and gets a
  // taskbar button. Other forms are owned by the main form once it has a handle. Otherwise every
  // form is owned by the application window.
  bool isMain = Application->MainForm() == this || Application->MainForm() == nullptr;
  if (Application->MainFormOnTaskBar() && isMain) {
    params.WndParent = nullptr;
    params.ExStyle |= WS_EX_APPWINDOW;
  } else if (Application->MainFormOnTaskBar() && Application->MainForm()->HandleAllocated()) {
    params.WndParent = Application->MainForm()->Handle();
  } else {
    params.WndParent = Application->Handle();
  }
}

TRect TCustomForm::ClientRect() const {
  // Without a handle the client size is derived from the frame the styles would give. For
  // instance, a 320 by 240 form whose frame adds 16 by 39, with BorderWidth 0, reports 304 by 201.
  // Sizes are clamped at 0.
  if (HandleAllocated() || FParent != nullptr) return TScrollingWinControl::ClientRect();
  DWORD style, exStyle;
  FrameStyles(style, exStyle);
  RECT frame{0, 0, 0, 0};
  ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int inner = 2 * BorderWidth();
  return Rect(0, 0, std::max(0, FWidth - static_cast<int>(frame.right - frame.left) - inner),
              std::max(0, FHeight - static_cast<int>(frame.bottom - frame.top) - inner));
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
  if (FBorderStyle == value) return;
  // The client size is taken before FBorderStyle changes, because without a handle ClientRect is
  // computed from the border style.
  TRect client = ClientRect();
  FBorderStyle = value;
  // AutoScroll follows sizeability unless the stream itself set AutoScroll while reading.
  if (!(FAutoScrollRead && ComponentState().Contains(csReading)))
    TScrollingWinControl::SetAutoScroll(value == bsSizeable || value == bsSizeToolWin);
  // While loading without a handle, the stored size is applied later, so nothing is resized here.
  if (!HandleAllocated() && ComponentState().Contains(csLoading)) return;
  // Keep the client size, as the designer laid the controls out in it.
  SetClientWidth(client.Right);
  SetClientHeight(client.Bottom);
  RecreateWnd();
}

void TCustomForm::SetAutoScroll(bool value) {
  // Remembers that the stream gave AutoScroll explicitly, so SetBorderStyle will not override it
  // during reading.
  if (ComponentState().Contains(csReading)) FAutoScrollRead = true;
  TScrollingWinControl::SetAutoScroll(value);
}

bool TCustomForm::IsAutoScrollStored() const {
  // AutoScroll is stored only when it differs from the value SetBorderStyle would derive, so
  // reading it back gives the same result.
  return AutoScroll() != (FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin);
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
  if (FBorderIcons == value) return;
  FBorderIcons = value;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle value) {
  if (FFormStyle == value) return;
  // Entering or leaving either MDI style changes how CreateParams builds the window, so a new
  // window is needed. Other changes only toggle topmost on the live window.
  bool mdi = FFormStyle == fsMDIChild || FFormStyle == fsMDIForm || value == fsMDIChild ||
             value == fsMDIForm;
  FFormStyle = value;
  if (mdi)
    RecreateWnd();
  else if (HandleAllocated())
    ::SetWindowPos(FHandle, value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState value) {
  if (FWindowState == value) return;
  FWindowState = value;
  if (HandleAllocated() && Showing()) {
    // The table is indexed by TWindowState, so it relies on wsNormal, wsMinimized and wsMaximized
    // being 0, 1 and 2.
    static const int commands[] = {SW_SHOWNORMAL, SW_MINIMIZE, SW_SHOWMAXIMIZED};
    ::ShowWindow(FHandle, commands[value]);
  }
}

void TCustomForm::SetAlphaBlend(bool value) {
  if (FAlphaBlend == value) return;
  FAlphaBlend = value;
  if (!HandleAllocated()) return;
  // The layered style is toggled on the live window, and the alpha value is applied only when
  // blending is turned on.
  LONG_PTR exStyle = ::GetWindowLongPtrW(FHandle, GWL_EXSTYLE);
  ::SetWindowLongPtrW(FHandle, GWL_EXSTYLE, value ? exStyle | WS_EX_LAYERED : exStyle & ~WS_EX_LAYERED);
  if (value) ApplyAlphaBlend();
}

void TCustomForm::SetAlphaBlendValue(int value) {
  // Out-of-range values are clamped: 300 becomes 255 and -5 becomes 0.
  value = std::clamp(value, 0, 255);
  if (FAlphaBlendValue == value) return;
  FAlphaBlendValue = value;
  if (FAlphaBlend && HandleAllocated()) ApplyAlphaBlend();
}

void TCustomForm::ApplyAlphaBlend() {
  ::SetLayeredWindowAttributes(FHandle, 0, static_cast<BYTE>(FAlphaBlendValue), LWA_ALPHA);
}

void TCustomForm::SetIcon(const TIcon* value) { FIcon->Assign(value); }

void TCustomForm::IconChanged(TObject*) { Perform(CM_ICONCHANGED); }

void TCustomForm::CMIconChanged(TMessage&) {
  if (!HandleAllocated()) return;
  // An empty form icon falls back to the application's icon, which is used for both the big and
  // the small icon.
  HICON icon = FIcon->Empty() ? Application->Icon()->Handle() : FIcon->Handle();
  ::SendMessageW(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  ::SendMessageW(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

// ---------------------------------------------------------------------------------------------
// Showing, hiding, closing

void TCustomForm::SetVisible(bool value) {
  // During creation Visible is only recorded; AfterConstruction applies it once OnCreate has run.
  if (FCreating) {
    FVisibleAfterCreate = value;
    return;
  }
  TScrollingWinControl::SetVisible(value);
}

void TCustomForm::Show() {
  SetVisible(true);
  // Brings the form to the top of the z-order even when it was already visible.
  if (HandleAllocated())
    ::SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TCustomForm::PlaceOnShow() {
  // Example: centring a 320 by 240 form on a form at 100,100 of 800 by 600 gives x = 100 + (800 -
  // 320) / 2 = 340 and y = 100 + (600 - 240) / 2 = 280. Negative results are clamped to 0.
  if (FFormStyle == fsMDIChild) return;  // the client window places its children
  TCustomForm* center = nullptr;
  switch (FPosition) {
    case poMainFormCenter:
      center = Application->MainForm();
      break;
    case poOwnerFormCenter:
      // An owner that is not a form falls back to the main form.
      center = dynamic_cast<TCustomForm*>(Owner());
      if (center == nullptr) center = Application->MainForm();
      break;
    case poScreenCenter:
    case poDesktopCenter:
      break;
    default:
      return;
  }
  int x, y;
  // A form centred on itself, or with no form to centre on, is centred on the screen instead.
  if (center != nullptr && center != this) {
    x = center->Left() + (center->Width() - FWidth) / 2;
    y = center->Top() + (center->Height() - FHeight) / 2;
  } else {
    x = (Screen->Width() - FWidth) / 2;
    y = (Screen->Height() - FHeight) / 2;
  }
  SetBounds(std::max(x, 0), std::max(y, 0), FWidth, FHeight);
  FPosition = poDesigned;  // placed once; later shows keep where the form is
}

void TCustomForm::CMShowingChanged(TMessage&) {
  // FShowingNow guards against OnShow or OnHide changing Visible again. The scoped value clears
  // the flag however this handler ends.
  if (FShowingNow) throw EInvalidOperation(u"Cannot change Visible in OnShow or OnHide");
  TScopedValue<bool> showing(FShowingNow, true);
  if (Showing()) {
    try {
      // OnShow runs before placement and before the window appears, so it may still change the
      // form's size or position.
      DoShow();
    } catch (...) {
      Application->HandleException(this);
    }
    PlaceOnShow();
    // A modal form is shown through SetWindowPos at the top, and a maximized state is applied
    // afterwards.
    if (FModal) {
      ::SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
      if (FWindowState == wsMaximized) ::ShowWindow(FHandle, SW_SHOWMAXIMIZED);
    } else {
      // Minimized non-modal forms are shown without activation. The table relies on the order of
      // TWindowState, as in SetWindowState.
      static const int commands[] = {SW_SHOWNORMAL, SW_SHOWMINNOACTIVE, SW_SHOWMAXIMIZED};
      ::ShowWindow(FHandle, commands[FWindowState]);
      // A top-level MDI child is made the active child of its client window.
      if (FFormStyle == fsMDIChild && FParent == nullptr)
        ::SendMessageW(::GetParent(FHandle), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(FHandle), 0);
    }
  } else {
    try {
      // OnHide runs while the window is still visible. A modal form is hidden without activating
      // another window.
      DoHide();
    } catch (...) {
      Application->HandleException(this);
    }
    if (FModal)
      ::SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
      ::ShowWindow(FHandle, SW_HIDE);
  }
}

void TCustomForm::DoShow() { OnShow(this); }

void TCustomForm::DoHide() { OnHide(this); }

void TCustomForm::DoClose(TCloseAction& action) { OnClose(this, action); }

bool TCustomForm::CloseQuery() {
  // With no OnCloseQuery handler the form may always close.
  bool canClose = true;
  OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  // A modal form only gets mrCancel here; the ShowModal loop then runs CloseModal.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  // An MDI child is minimized if it has a minimize icon, otherwise it stays open, unless OnClose
  // says otherwise.
  if (FFormStyle == fsMDIChild) action = FBorderIcons.Contains(biMinimize) ? caMinimize : caNone;
  DoClose(action);
  switch (action) {
    case caNone:
      return;
    case caHide:
      // For the main form, every action except caNone ends the application instead of acting on
      // the form.
      if (Application->MainForm() == this)
        Application->Terminate();
      else
        Hide();
      return;
    case caMinimize:
      if (Application->MainForm() == this)
        Application->Terminate();
      else
        SetWindowState(wsMinimized);
      return;
    case caFree:
      if (Application->MainForm() == this)
        Application->Terminate();
      else
        Release();
      return;
  }
}

// Called by the modal loop once a result is set. A refused CloseQuery, or caNone from OnClose,
// resets the result to mrNone so that the loop keeps going. caFree keeps the result and also posts
// a release.
void TCustomForm::CloseModal() {
  try {
    TCloseAction action = caNone;
    if (CloseQuery()) {
      action = caHide;
      DoClose(action);
    }
    if (action == caNone)
      FModalResult = mrNone;
    else if (action == caFree)
      Release();
  } catch (...) {
    // A failing handler keeps the form open and reports the error.
    FModalResult = mrNone;
    Application->HandleException(this);
  }
}

// The delete is posted, so it happens after the current message returns rather than while this
// form's code is still on the stack.
void TCustomForm::Release() { ::PostMessageW(Handle(), CM_RELEASE, 0, 0); }

void TCustomForm::CMRelease(TMessage&) { delete this; }

void TCustomForm::WMClose(TMessage&) { Close(); }

TModalResult TCustomForm::ShowModal() {
  // Only a hidden, enabled, non-MDI form that is not already modal can run a modal loop.
  if (Visible() || !Enabled() || FModal || FFormStyle == fsMDIChild)
    throw EInvalidOperation(u"Cannot make a visible window modal");
  // Any mouse capture is cancelled so that another window does not keep receiving input meant for
  // the modal form.
  if (HWND capture = ::GetCapture()) ::SendMessageW(capture, WM_CANCELMODE, 0, 0);
  ::ReleaseCapture();
  HWND activeWindow = ::GetActiveWindow();
  TModalResult result;
  {
    // The scope objects are destroyed in reverse order: OnModalEnd runs first, then the form hides
    // while FModal is still true, then the other windows are enabled again, and the level drops
    // last.
    TModalLevel level;
    TScopedValue<bool> modal(FModal, true);
    TTaskWindowsDisabled disabled;
    THiddenAtExit hidden(this);
    Show();
    // Reset after Show, so a result set during OnShow is discarded.
    FModalResult = mrNone;
    TModalLoopNotice notice(this);
    do {
      Application->HandleMessage();
      // When the application terminates, the loop ends with mrCancel without asking CloseQuery.
      if (Application->Terminated())
        FModalResult = mrCancel;
      else if (FModalResult != mrNone)
        CloseModal();
    } while (FModalResult == mrNone);
    result = FModalResult;
  }
  // The window that was active before the loop is activated again, if it still exists.
  if (activeWindow != nullptr && ::IsWindow(activeWindow)) ::SetActiveWindow(activeWindow);
  return result;
}

// ---------------------------------------------------------------------------------------------
// Activation and focus

// The system's own handling would put the focus on the form itself, leaving the active control
// (and running its OnExit) whenever the application is switched away and back.
void TCustomForm::WMActivate(TMessage& message) { SetActive(LOWORD(message.WParam) != WA_INACTIVE); }

void TCustomForm::SetActive(bool value) {
  // On activation with no active control, FindNextControl supplies one before the focus is set and
  // OnActivate runs.
  if (FActive == value) return;
  FActive = value;
  if (value) {
    Screen->SetActiveForm(this);
    if (FActiveControl == nullptr) FActiveControl = FindNextControl(nullptr, true, true, false);
    SetWindowFocus();
    Activate();
  } else {
    Deactivate();
  }
}

void TCustomForm::Activate() { OnActivate(this); }

void TCustomForm::Deactivate() { OnDeactivate(this); }

void TCustomForm::SetWindowFocus() {
  // The focus goes to the active control's window, or to the form itself when there is none.
  HWND target = FActiveControl != nullptr ? FActiveControl->Handle() : Handle();
  ::SetFocus(target);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (FActiveControl == control) return;
  bool loading = ComponentState().Contains(csLoading);
  // The control must be on this form and must not be the form itself. It must also be focusable,
  // except while loading, when controls may not be ready yet.
  if (control != nullptr &&
      (control == this || GetParentForm(control) != this || (!loading && !control->CanFocus())))
    throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
  // The free notification moves with the field, so removing the control clears the field through
  // Notification.
  if (FActiveControl != nullptr) FActiveControl->RemoveFreeNotification(this);
  FActiveControl = control;
  if (control != nullptr) control->FreeNotification(this);
  // Only an active form moves the real focus; otherwise SetWindowFocus runs later, in SetActive.
  if (!loading && FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* control) {
  bool wasActive = FActive;
  SetActiveControl(control);
  // An inactive form does not move the focus in SetActiveControl, so SetFocus does it here.
  if (!wasActive) SetFocus();
}

void TCustomForm::SetFocus() {
  if (FActive) return;
  if (!Visible() || !Enabled()) throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
  SetWindowFocus();
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
  // When the removed control holds the focused one, the focus chain falls back to that control's
  // parent.
  if (removing && FFocusedControl != nullptr && control->ContainsControl(FFocusedControl))
    FFocusedControl = control->Parent();
  if (FActiveControl != nullptr && control->ContainsControl(FActiveControl))
    SetActiveControl(nullptr);
}

bool TCustomForm::SetFocusedControl(TWinControl* control) {
  // Each call bumps FFocusCount. A nested call from OnExit or OnEnter changes it, which tells this
  // walk that the focus moved, so the walk stops and returns false.
  ++FFocusCount;
  if (FActiveControl != control) {
    if (FActiveControl != nullptr) FActiveControl->RemoveFreeNotification(this);
    // The form itself is never recorded as its own active control.
    FActiveControl = control != this ? control : nullptr;
    if (FActiveControl != nullptr) FActiveControl->FreeNotification(this);
  }
  Screen->SetActiveControl(control);
  Screen->SetActiveForm(this);
  if (FFocusedControl != control) {
    // Leave the controls that do not contain the new one, innermost first...
    while (FFocusedControl != nullptr && !FFocusedControl->ContainsControl(control)) {
      int count = FFocusCount;
      FFocusedControl->Perform(CM_EXIT);
      if (count != FFocusCount) return false;  // OnExit moved the focus elsewhere
      FFocusedControl = FFocusedControl->Parent();
    }
    if (FFocusedControl == nullptr) FFocusedControl = this;
    // ...then enter those down to it, outermost first.
    while (FFocusedControl != control) {
      TWinControl* next = control;
      while (next->Parent() != FFocusedControl) next = next->Parent();
      FFocusedControl = next;
      int count = FFocusCount;
      next->Perform(CM_ENTER);
      if (count != FFocusCount) return false;
    }
  }
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
  return true;
}

void TCustomForm::SendCancelMode(TControl* sender) {
  if (FActive && FActiveControl != nullptr)
    FActiveControl->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(sender));
}

void TCustomForm::CMDialogKey(TMessage& message) {
  // Keys pressed with Alt held go straight to the base handling.
  if (::GetKeyState(VK_MENU) >= 0) {
    switch (message.WParam) {
      case VK_TAB:
        if (::GetKeyState(VK_CONTROL) >= 0) {
          // Tab moves forward and Shift+Tab moves back through the whole form. Ctrl+Tab falls
          // through to the base handling.
          SelectNext(FActiveControl, ::GetKeyState(VK_SHIFT) >= 0, true);
          message.Result = 1;
          return;
        }
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        // Arrow keys move among the active control's siblings, right and down moving forward. They
        // never reach the base handling, even with no active control.
        if (FActiveControl != nullptr && FActiveControl->Parent() != nullptr) {
          FActiveControl->Parent()->SelectNext(
              FActiveControl, message.WParam == VK_RIGHT || message.WParam == VK_DOWN, false);
          message.Result = 1;
        }
        return;
    }
  }
  Inherited(message);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TCustomForm::WMPaint(TMessage& message) {
  // csCustomPaint is set only for the length of this paint message and restored afterwards.
  TScopedValue<TControlState> state(FControlState, FControlState + TControlState{csCustomPaint});
  Inherited(message);
}

void TCustomForm::PaintWindow(HDC dc) {
  // The canvas draws on the message's device context only while Paint runs.
  TControlCanvas::TPaintScope scope(*FCanvas, dc);
  Paint();
}

void TCustomForm::Paint() { OnPaint(this); }

void TSizeConstraints::Assign(const TPersistent* source) {
  // Only another constraints object is copied field by field; any other source goes to the base
  // Assign.
  auto* other = dynamic_cast<const TSizeConstraints*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  FMinWidth = other->FMinWidth;
  FMinHeight = other->FMinHeight;
  FMaxWidth = other->FMaxWidth;
  FMaxHeight = other->FMaxHeight;
}

void TSizeConstraints::Published(TPublished<TSizeConstraints>& p) {
  using C = TSizeConstraints;
  p.Property(u"MaxHeight", &C::MaxHeight, &C::SetMaxHeight).Default(0);
  p.Property(u"MaxWidth", &C::MaxWidth, &C::SetMaxWidth).Default(0);
  p.Property(u"MinHeight", &C::MinHeight, &C::SetMinHeight).Default(0);
  p.Property(u"MinWidth", &C::MinWidth, &C::SetMinWidth).Default(0);
}

// The system's limits first, then the form's own where it sets one.
void TCustomForm::WMGetMinMaxInfo(TMessage& message) {
  Inherited(message);
  auto& info = *reinterpret_cast<MINMAXINFO*>(message.LParam);
  // A limit of 0 means unset, so the system's value stays in place.
  if (FConstraints->MinWidth() > 0) info.ptMinTrackSize.x = FConstraints->MinWidth();
  if (FConstraints->MinHeight() > 0) info.ptMinTrackSize.y = FConstraints->MinHeight();
  if (FConstraints->MaxWidth() > 0) info.ptMaxTrackSize.x = FConstraints->MaxWidth();
  if (FConstraints->MaxHeight() > 0) info.ptMaxTrackSize.y = FConstraints->MaxHeight();
}

TFormState TCustomForm::FormState() const {
  // The state is derived from fields each time rather than stored.
  TFormState state;
  if (FCreating) state.Include(fsCreating);
  if (FShowingNow) state.Include(fsShowing);
  if (FModal) state.Include(fsModal);
  if (FFormStyle == fsMDIChild && HandleAllocated()) state.Include(fsCreatedMDIChild);
  return state;
}

// ---------------------------------------------------------------------------------------------
// TForm

void TForm::Published(TPublished<TForm>& p) {
  // The Default values let the writer skip properties equal to them. Size and AutoScroll use
  // predicates instead.
  p.Property(u"Caption", &TForm::Caption, &TForm::SetCaption);
  p.Property(u"HorzScrollBar", &TForm::HorzScrollBar, &TForm::SetHorzScrollBar);
  p.Property(u"VertScrollBar", &TForm::VertScrollBar, &TForm::SetVertScrollBar);
  p.Property(u"Width", &TForm::Width, &TForm::SetWidth).Stored(&TForm::IsFormSizeStored);
  p.Property(u"Height", &TForm::Height, &TForm::SetHeight).Stored(&TForm::IsFormSizeStored);
  p.Property(u"ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
      .Stored(&TForm::IsClientSizeStored);
  p.Property(u"ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
      .Stored(&TForm::IsClientSizeStored);
  p.Property(u"Position", &TForm::Position, &TForm::SetPosition).Default(poDesigned);
  p.Property(u"BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle).Default(bsSizeable);
  p.Property(u"BorderIcons", &TForm::BorderIcons, &TForm::SetBorderIcons)
      .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
  p.Property(u"BorderWidth", &TForm::BorderWidth, &TForm::SetBorderWidth).Default(0);
  p.Property(u"FormStyle", &TForm::FormStyle, &TForm::SetFormStyle).Default(fsNormal);
  p.Property(u"WindowState", &TForm::WindowState, &TForm::SetWindowState).Default(wsNormal);
  p.Property(u"AutoScroll", &TForm::AutoScroll, &TForm::SetAutoScroll)
      .Stored(&TForm::IsAutoScrollStored);
  p.Property(u"KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview).Default(false);
  p.Property(u"Constraints", &TForm::Constraints, [](TForm& form, TSizeConstraints* value) {
    // A null value is ignored, so reading cannot leave the form without its constraints object.
    if (value != nullptr) form.SetConstraints(value);
  });
  p.Property(u"AlphaBlend", &TForm::AlphaBlend, &TForm::SetAlphaBlend).Default(false);
  p.Property(u"AlphaBlendValue", &TForm::AlphaBlendValue, &TForm::SetAlphaBlendValue)
      .Default(255);
  p.Property(u"ActiveControl", &TForm::ActiveControl, &TForm::SetActiveControl);
  p.Property(u"Menu", &TForm::Menu, &TForm::SetMenu);
  p.Property(u"WindowMenu", &TForm::WindowMenu, &TForm::SetWindowMenu);
  p.Property(u"ModalResult", &TForm::ModalResult, &TForm::SetModalResult).Default(mrNone);
  p.Property(u"OldCreateOrder", &TForm::OldCreateOrder, &TForm::SetOldCreateOrder);
  p.Property(u"PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch);
  p.Property(u"TextHeight", &TForm::TextHeight, &TForm::SetTextHeight);
  p.Property(u"OnCreate", &TForm::OnCreate);
  p.Property(u"OnShow", &TForm::OnShow);
  p.Property(u"OnHide", &TForm::OnHide);
  p.Property(u"OnClose", &TForm::OnClose);
  p.Property(u"OnCloseQuery", &TForm::OnCloseQuery);
  p.Property(u"OnActivate", &TForm::OnActivate);
  p.Property(u"OnDeactivate", &TForm::OnDeactivate);
  p.Property(u"OnDestroy", &TForm::OnDestroy);
  p.Property(u"OnPaint", &TForm::OnPaint);
}
