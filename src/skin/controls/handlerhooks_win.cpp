// Attaching window handlers to their windows and giving the windows back exactly as found.
#include <memory>

#include "skin/controls/mainwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/system_win.h"
#include "ui/forms.h"
#include "ui/objinstance.h"

namespace {

// The provider that owns skin data, when a skin provider's form is skinned through it.
TacProviderBase* ProviderOfSkinData(const TsCommonData* data) {
  return data != nullptr ? dynamic_cast<TacProviderBase*>(data->FOwnerObject) : nullptr;
}

// Whose WindowProc a handler chains into: the provider's form, else the owner control.
TControl* ChainTarget(const TsCommonData* data) {
  if (TacProviderBase* provider = ProviderOfSkinData(data))
    return provider->Form;
  return data != nullptr ? data->FOwnerControl : nullptr;
}

}  // namespace

void HookWindowProc(TacMainWnd* handler, HWND wnd) {
  handler->DontRepaint = false;
  handler->CtrlHandle = wnd;
  TsCommonData* data = handler->SkinData;
  const TWndMethod entry(handler, &TacMainWnd::EntryProc);
  TControl* target = ChainTarget(data);
  if (target == nullptr) {
    handler->OldProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(wnd, GWLP_WNDPROC));
    handler->NewWndProcInstance = MakeObjectInstance(entry);
    ::SetWindowLongPtrW(wnd, GWLP_WNDPROC,
                        reinterpret_cast<LONG_PTR>(handler->NewWndProcInstance));
    return;
  }
  data->WndProc = entry;
  handler->OldWndProc = target->WindowProc();
  handler->FHook = std::make_unique<TWindowProcHook>(target, entry);
}

bool GiveWindowProcBack(TacMainWnd* handler, bool forGood) {
  if (handler->FHook) {
    // A hook comes off the chain in any order: controls and other hooks keep their places.
    if (handler->SkinData != nullptr) handler->SkinData->WndProc = handler->OldWndProc;
    handler->FHook.reset();
    return true;
  }
  if (handler->NewWndProcInstance == nullptr) return true;
  const HWND wnd = handler->CtrlHandle;
  const auto current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(wnd, GWLP_WNDPROC));
  if (current == handler->NewWndProcInstance) {
    ::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(handler->OldProc));
    FreeObjectInstance(handler->NewWndProcInstance);
  } else if (!forGood) {
    return false;  // the later subclass still calls the stub, which still calls the handler
  } else if (::IsWindow(wnd)) {
    // The later subclass keeps calling the stub and may put it back when it unhooks itself:
    // the stub outlives the handler as a pass-through until the window is gone.
    PassObjectInstanceThrough(handler->NewWndProcInstance, wnd, handler->OldProc);
  } else {
    FreeObjectInstance(handler->NewWndProcInstance);  // the window is gone: nothing calls it
  }
  handler->NewWndProcInstance = nullptr;
  handler->OldProc = nullptr;
  return true;
}

void DetachWindowHandler(TacMainWnd* handler, HWND wnd, bool frameChanged) {
  if (handler == nullptr || handler->Destroyed) return;
  const bool restored = GiveWindowProcBack(handler, false);
  handler->RestoreStdParams();
  if (::IsWindowVisible(wnd)) RefreshWindowFrame(wnd, frameChanged);
  if (handler->OwnSkinData && handler->SkinData != nullptr) handler->SkinData->ClearLinks();
  handler->Destroyed = restored;
}

void UnhookWindowHandler(HWND wnd, bool freeIt, bool frameChanged,
                         std::unique_ptr<TacMainWnd>& handler) {
  DetachWindowHandler(handler.get(), wnd, frameChanged);
  if (freeIt) handler.reset();
}

TacHandlerBase* HandlerOfWindow(HWND wnd) {
  auto handler = static_cast<TacHandlerBase*>(::GetPropW(wnd, L"ACSBSC"));
  return TacHandlerBase::IsLive(handler) ? handler : nullptr;
}

void RefreshWindowFrame(HWND wnd, bool frameChanged) {
  if (frameChanged)
    ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOCOPYBITS |
                       SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
  else
    DeliverWindowMessage(wnd, WM_NCPAINT, 1, 0);
}

void BroadcastSkinMessage(TControl* control, HWND wnd, TMessage& message) {
  if (auto win = dynamic_cast<TWinControl*>(control))
    BroadcastToChildControls(win, message);
  else if (control == nullptr)
    BroadcastToChildWindows(wnd, message);
}

void RequestTopLevelAdoption(HWND wnd) {
  // The root of the parent chain: GetParent of a top-level window would give its owner.
  if (HWND top = ::GetAncestor(wnd, GA_ROOT)) SendSkinCommand(top, SKINCMD_ADOPTCONTROLS, 0);
}

void SetOrdPropIfPresent(TObject* object, StringView name, std::int64_t value) {
  if (object != nullptr) SetOrdPropByName(object, name, value);
}

std::int64_t GetOrdPropIfPresent(const TObject* object, StringView name) {
  return object != nullptr && HasPublishedProp(object, name) ? GetOrdPropByName(object, name) : 0;
}
