// The library's auxiliary window.
#include "skin/engine/glowform.h"

#include "skin/engine/skinconstants.h"
#include "ui/messages.h"

TacGlowForm::TacGlowForm(TComponent* owner) : TCustomForm(owner) {
  SetTag(SkinExclusionTag);
  SetBorderStyle(bsNone);
}

void TacGlowForm::CreateWnd() {
  TCustomForm::CreateWnd();
  const HWND wnd = Handle();
  ::SetWindowLongPtrW(wnd, GWL_EXSTYLE,
                      ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
  // The class style is shared by every window of the class: none of them casts the shadow.
  ::SetClassLongPtrW(wnd, GCL_STYLE, ::GetClassLongPtrW(wnd, GCL_STYLE) & ~CS_DROPSHADOW);
}

void TacGlowForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_SHOWWINDOW:
    case CM_VISIBLECHANGED:
      if (message.WParam == 0 && HandleAllocated())
        ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_HIDEWINDOW |
                           SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
      break;
    case WM_WINDOWPOSCHANGING:
      // Showing it never takes the activation from the window that has it.
      reinterpret_cast<WINDOWPOS*>(message.LParam)->flags |= SWP_NOACTIVATE;
      break;
    case WM_NCHITTEST:
      // The window's own hit test would answer over this one.
      if (TransparentMouse) {
        message.Result = HTTRANSPARENT;
        return;
      }
      break;
  }
  TCustomForm::WndProc(message);
}
