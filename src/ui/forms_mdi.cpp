// The multiple-document styles of TCustomForm: an MDI form makes the system's MDI client window
// beside its aligned controls and hands its messages to the frame procedure; an MDI child is made
// by that client, destroyed through it and activated by it. Also the window state, which follows
// what the user does to the window.
#include <algorithm>

#include "base/numbers.h"
#include "base/win_text.h"
#include "ui/application.h"
#include "ui/forms.h"
#include "ui/screen.h"

namespace {

// The command numbers the client gives its children's entries in a Window menu start here,
// above those of the library's menus.
constexpr UINT kFirstMDIChildId = 0xFF00;

// Whether `window` was made by an MDI client (a form of that style embedded in a control was not).
bool IsMDIChildWindow(HWND window) {
  return (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
}

}  // namespace

TCustomForm* TCustomForm::MDIParent() const {
  for (TComponent* candidate : {Owner(), static_cast<TComponent*>(Application->MainForm())}) {
    auto* form = dynamic_cast<TCustomForm*>(candidate);
    if (form != nullptr && form->FFormStyle == fsMDIForm && form != this) return form;
  }
  return nullptr;
}

TCustomForm* TCustomForm::FindMDIParent() const {
  if (TCustomForm* parent = MDIParent()) return parent;
  throw EInvalidOperation(u"Cannot create form. No MDI forms are currently active");
}

void TCustomForm::CreateWindowHandle(const TCreateParams& params) {
  if (FFormStyle != fsMDIChild || FParent != nullptr || FParentWindow != nullptr) {
    TScrollingWinControl::CreateWindowHandle(params);
    return;
  }
  // Made by the client window itself, so that whatever watches the client sees each new child.
  MDICREATESTRUCTW create{Wide(params.WinClassName), Wide(params.Caption), params.WindowClass.hInstance,
                          params.X, params.Y, params.Width, params.Height, params.Style, 0};
  ::SendMessageW(params.WndParent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create));
}

void TCustomForm::CreateWindowExtras() {
  TScrollingWinControl::CreateWindowExtras();
  Perform(CM_ICONCHANGED);
  ApplyMenu();
  if (FAlphaBlend) ApplyAlphaBlend();
  if (FFormStyle != fsMDIForm || FParent != nullptr || FParentWindow != nullptr) return;
  CLIENTCREATESTRUCT client{nullptr, kFirstMDIChildId};
  TRect area = TScrollingWinControl::ClientRect();
  FClientHandle = ::CreateWindowExW(
      WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL |
          MDIS_ALLCHILDSTYLES,
      0, 0, area.Right, area.Bottom, FHandle, nullptr, ::GetModuleHandleW(nullptr), &client);
  if (FClientHandle == nullptr)
    throw EOSError(u"Cannot create the MDI client window of " + Name() + u": " +
                   SystemErrorMessage(::GetLastError()));
  // Shown children whose windows went with an earlier window of this form (its border style
  // changed) come back in the new client.
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* child = Screen->Forms(i);
    if (child->FFormStyle == fsMDIChild && child->Visible() && !child->HandleAllocated() &&
        child->FParent == nullptr && child->FParentWindow == nullptr && child->MDIParent() == this)
      child->UpdateShowing();
  }
}

void TCustomForm::DestroyWindowHandle() {
  if (FClientHandle != nullptr) {
    // The children's windows go with the client: let their forms forget them first.
    for (TCustomForm* child : MDIChildList()) child->DestroyHandle();
    FClientHandle = nullptr;
  }
  // The client must learn of a child leaving (its Window menu, the maximized state); the base
  // then only forgets the window that is gone.
  if (::IsWindow(FHandle) && IsMDIChildWindow(FHandle)) {
    MergeMenu(false);
    ::SendMessageW(::GetParent(FHandle), WM_MDIDESTROY, reinterpret_cast<WPARAM>(FHandle), 0);
  }
  TScrollingWinControl::DestroyWindowHandle();
}

void TCustomForm::DefaultHandler(TMessage& message) {
  if (HandleAllocated() && FClientHandle != nullptr && message.Msg != WM_SIZE) {
    // The frame procedure would size the client over the whole client area, aligned controls
    // included: AlignControls places it instead.
    message.Result = ::DefFrameProcW(FHandle, FClientHandle, message.Msg, message.WParam,
                                     message.LParam);
  } else if (HandleAllocated() && FFormStyle == fsMDIChild && IsMDIChildWindow(FHandle)) {
    message.Result = ::DefMDIChildProcW(FHandle, message.Msg, message.WParam, message.LParam);
  } else {
    TScrollingWinControl::DefaultHandler(message);
  }
}

void TCustomForm::AlignControls(TControl* control, TRect& rect) {
  struct TScreenAlignScope {
    TScreenAlignScope() { Screen->DisableAlign(); }
    ~TScreenAlignScope() { Screen->EnableAlign(); }
  } const aligning;
  TScrollingWinControl::AlignControls(control, rect);
  if (FClientHandle != nullptr)
    ::SetWindowPos(FClientHandle, HWND_BOTTOM, rect.Left, rect.Top, rect.Right - rect.Left,
                   rect.Bottom - rect.Top, SWP_NOACTIVATE);
}

std::vector<TCustomForm*> TCustomForm::MDIChildList() const {
  std::vector<TCustomForm*> children;
  if (FClientHandle == nullptr) return children;
  for (HWND window = ::GetWindow(FClientHandle, GW_CHILD); window != nullptr;
       window = ::GetWindow(window, GW_HWNDNEXT)) {
    auto* form = dynamic_cast<TCustomForm*>(FindControl(window));
    if (form != nullptr && form->FFormStyle == fsMDIChild) children.push_back(form);
  }
  return children;
}

int TCustomForm::MDIChildCount() const { return static_cast<int>(MDIChildList().size()); }

TCustomForm* TCustomForm::MDIChildren(int index) const {
  std::vector<TCustomForm*> children = MDIChildList();
  if (index < 0 || index >= static_cast<int>(children.size()))
    throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return children[static_cast<size_t>(index)];
}

TCustomForm* TCustomForm::ActiveMDIChild() const {
  if (FClientHandle == nullptr) return nullptr;
  auto active = reinterpret_cast<HWND>(::SendMessageW(FClientHandle, WM_MDIGETACTIVE, 0, 0));
  return active != nullptr ? dynamic_cast<TCustomForm*>(FindControl(active)) : nullptr;
}

void TCustomForm::Tile() {
  if (FClientHandle != nullptr) ::SendMessageW(FClientHandle, WM_MDITILE, MDITILE_HORIZONTAL, 0);
}

void TCustomForm::Cascade() {
  if (FClientHandle != nullptr) ::SendMessageW(FClientHandle, WM_MDICASCADE, 0, 0);
}

void TCustomForm::WMMDIActivate(TMessage& message) {
  if (reinterpret_cast<HWND>(message.LParam) == FHandle) {
    SetActive(true);
    MergeMenu(true);
  } else if (reinterpret_cast<HWND>(message.WParam) == FHandle) {
    SetActive(false);
    MergeMenu(false);
  }
  Inherited(message);
}

void TCustomForm::WMSize(TMessage& message) {
  // Only a shown window's size tells its state: a hidden one is restored until shown as asked.
  if (::IsWindowVisible(FHandle)) {
    switch (message.WParam) {
      case SIZE_MAXIMIZED: FWindowState = wsMaximized; break;
      case SIZE_MINIMIZED: FWindowState = wsMinimized; break;
      case SIZE_RESTORED: FWindowState = wsNormal; break;
      default: break;
    }
  }
  Inherited(message);
}
