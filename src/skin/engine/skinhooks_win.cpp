// The default manager's reach into the process: the thread hook that hands new windows to the
// automatic skinning, and the hook on the application window that animates minimizing and
// restoring, draws pop-up menu borders, receives skins sent by a skin editor and repaints forms.
#include "skin/engine/skinhooks.h"

#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/glowform.h"
#include "skin/engine/previewdata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinforms.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/sysredirect.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/system_win.h"
#include "ui/application.h"
#include "ui/forms.h"
#include "ui/screen.h"

#include <algorithm>
#include <vector>

namespace {

// Set by InstallHook and reset to nullptr by UnInstallHook.
HHOOK TheHook = nullptr;

// Every CBT notification goes to the layer routines' hook procedure, and its result is the hook's
// answer.
LRESULT CALLBACK SkinHookProc(int code, WPARAM wParam, LPARAM lParam) {
  return SkinLayerRoutines().HookProc(code, wParam, lParam);
}

// Provider form-state bits. HideMainFormAtEnd sets the hidden bit and RestoreMainForm clears it;
// MinimizeMainForm reads the minimizing bit.
constexpr std::uint32_t StateHiddenForAnimation = 0x200;
constexpr std::uint32_t StateMinimizing = 0x100;
constexpr UINT WM_TASKBARMENU = 0x0313;
// Posted by AskMenuBorder to the application window, with the menu item pointer in LParam.
constexpr UINT WM_MENUITEMDRAWN = 0xBCB3;
// This message carries a window handle in LParam. It is acted on only for a pop-up menu window.
constexpr UINT WM_MENUWINDOWBORDER = 0xBCB4;

// The items whose pop-up border was asked for by a posted message not handled yet. The message
// names the item, and a menu may be freed before it arrives (a click that closes the form): only an
// item still listed here is read.
class TMenuBorderRequests final : public TComponent {
  VELMORA_CLASS(TMenuBorderRequests, TComponent)

 public:
  explicit TMenuBorderRequests(TComponent* owner = nullptr) : TComponent(owner) {}

  // An item already listed is not added twice. The free notification lets Notification drop the
  // item when it is freed.
  void Add(TComponent* item) {
    if (std::ranges::find(FItems, item) != FItems.end()) return;
    item->FreeNotification(this);
    FItems.push_back(item);
  }
  // The item a request names, taken off the list; nullptr once the item is gone (or a request
  // before it drew the border already).
  TComponent* Take(LPARAM named) {
    // LParam is only compared as a pointer value. It is not dereferenced unless it matches a
    // listed item.
    const auto at = std::ranges::find(FItems, reinterpret_cast<TComponent*>(named));
    if (at == FItems.end()) return nullptr;
    TComponent* item = *at;
    FItems.erase(at);
    // Once taken, the item no longer notifies this list when it is freed.
    item->RemoveFreeNotification(this);
    return item;
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // Any component removed from this list's watch is erased. This keeps Take from ever returning
    // a freed item.
    if (operation == opRemove) std::erase(FItems, component);
  }

 private:
  std::vector<TComponent*> FItems;
};

TMenuBorderRequests& MenuBorderRequests() {
  // Made on first use and kept until the program ends.
  static TMenuBorderRequests requests;
  return requests;
}

// Only a window whose class name is exactly "#32768", the system pop-up menu class, counts as a
// menu window.
bool IsMenuWindow(HWND wnd) {
  wchar_t name[16] = {};
  return wnd != nullptr && ::GetClassNameW(wnd, name, 16) > 0 && String(reinterpret_cast<Char*>(name)) == u"#32768";
}

// The system's own minimize animation stays off while the application window changes state.
template <class Action>
void WithoutSystemAnimation(Action action) {
  // The system setting is saved, switched off for the action and then set back to its earlier
  // value.
  const bool old = GetMinimizeAnimation();
  SetMinimizeAnimation(false);
  action();
  SetMinimizeAnimation(old);
}

// The border window is freed and its pointer cleared, while ExBorderShowing is left true.
// MinimizeMainForm sets it back to false on one of its paths.
void CloseBorderWindow(TacProviderBase& provider) {
  provider.BorderForm->ExBorderShowing = true;
  delete provider.BorderForm->AForm;
  provider.BorderForm->AForm = nullptr;
}

void RedrawForm(HWND wnd) {
  ::RedrawWindow(wnd, nullptr, nullptr,
                 RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

}  // namespace

HHOOK SkinHookHandle() { return TheHook; }

// Only the default manager installs the hook, only at run time, and only once while
// GlobalHookInstalled is set. The hook covers the current thread alone. System colours are
// redirected when the ChangeSysColors option is on.
void TsSkinManager::InstallHook() {
  if (!IsDefault() || ComponentState().Contains(csDesigning) || GlobalHookInstalled) return;
  GlobalHookInstalled = true;
  TheHook = ::SetWindowsHookExW(WH_CBT, SkinHookProc, nullptr, ::GetCurrentThreadId());
  if (FOptions->GetBoolOption(TacOptions::ChangeSysColors)) InstallSysColorRedirects();
}

// This undoes InstallHook under the same conditions. It also frees the menu window handlers and
// empties ProviderList before the flag is reset.
void TsSkinManager::UnInstallHook() {
  if (!IsDefault() || ComponentState().Contains(csDesigning) || !GlobalHookInstalled) return;
  SkinLayerRoutines().FreeMenuWndHandlers();
  if (TheHook != nullptr) ::UnhookWindowsHookEx(TheHook);
  ProviderList.clear();
  if (FOptions->GetBoolOption(TacOptions::ChangeSysColors)) RemoveSysColorRedirects();
  GlobalHookInstalled = false;
  TheHook = nullptr;
}

// Only at run time on an NT platform. The key returned is kept so that UnhookMainWindow can remove
// this hook.
void TsSkinManager::HookMainWindow() {
  if (Application != nullptr && IsNTPlatform && !ComponentState().Contains(csDesigning))
    FMainWindowHookKey =
        Application->HookMainWindow([this](TMessage& message) { return MainWindowHook(message); });
}

// A key of 0 means nothing is hooked. The key is reset, so a second call does nothing.
void TsSkinManager::UnhookMainWindow() {
  if (Application != nullptr && FMainWindowHookKey != 0)
    Application->UnhookMainWindow(FMainWindowHookKey);
  FMainWindowHookKey = 0;
}

// Returning true marks the message as handled by this hook; false lets the application window
// handle it as usual.
bool TsSkinManager::MainWindowHook(TMessage& message) {
  switch (message.Msg) {
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(message.LParam);
      // HideMainFormAtEnd acts only when the application is terminating, so ordinary hides of the
      // window pass through.
      if (pos != nullptr && (pos->flags & SWP_HIDEWINDOW) != 0) HideMainFormAtEnd();
      return false;
    }
    case WM_COPYDATA:
      // A nonzero Result means another handler already answered. CopyDataInProgress keeps a nested
      // WM_COPYDATA from refilling the buffer. The load is posted, so it runs only after the
      // sender's call has returned.
      if (message.Result == 0 && !CopyDataInProgress) {
        CopyDataInProgress = true;
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(message.LParam);
        if (data != nullptr &&
            TakePreviewData(data->dwData, data->lpData, data->cbData,
                            std::span<Byte>(reinterpret_cast<Byte*>(&PreviewBuffer),
                                            sizeof(PreviewBuffer))))
          ::PostMessageW(Application->Handle(), SM_SKINCMD,
                         SkinCommandWParam(SKINCMD_LOADPREVIEW), 0);
        CopyDataInProgress = false;
      }
      // Answered True whatever it held, taken or not.
      message.Result = TRUE;
      return true;
    case WM_SYSCOMMAND:
      // The low four bits of the command are masked off before comparing. Any other command resets
      // ShowState to saIgnore, and the system carries it out.
      if (!CommonSkinData.Active) return false;
      switch (message.WParam & 0xFFF0) {
        case SC_MINIMIZE: return MinimizeMainForm();
        case SC_RESTORE: return RestoreMainForm();
        default: ShowState = saIgnore; return false;
      }
    case WM_TASKBARMENU: {
      TCustomForm* main = Application->MainForm();
      // Only acted on when the main form is shown on the taskbar and has a window handle.
      if (main == nullptr || !Application->MainFormOnTaskBar() || !main->HandleAllocated())
        return false;
      TacProviderBase* provider = nullptr;
      try {
        provider = ProviderOf(main);
      } catch (const Exception&) {
        provider = nullptr;  // a form that cannot say has no provider
      }
      // The provider's system menu drops at the cursor. The message is reported handled even when
      // no provider was found.
      if (provider != nullptr) {
        const TPoint p = GetMousePosition();
        provider->DropSysMenu(p.X, p.Y);
      }
      return true;
    }
    // Theme changes sent to the application window stop here.
    case WM_THEMECHANGED:
      return true;
    case SM_SKINCMD:
      // Only the preview load posted by WM_COPYDATA is handled. Other skin commands fall through.
      if (HIWORD(message.WParam) != SKINCMD_LOADPREVIEW) return false;
      LoadFromPreviewBuffer();
      return true;
    case CM_ACTIVATE:
      // Each screen form with a handle gets the invalidate skin command. The message itself still
      // goes on to the application.
      for (int i = Screen->FormCount() - 1; i >= 0; --i) {
        TCustomForm* form = Screen->Forms(i);
        if (form->HandleAllocated()) SendSkinCommand(form->Handle(), SKINCMD_INVALIDATE, 0);
      }
      return false;
    case WM_MENUITEMDRAWN: {
      // Taking the item removes the request. A freed item, or a repeat request, yields nullptr and
      // is left to the default handling.
      TComponent* item = MenuBorderRequests().Take(message.LParam);
      if (item == nullptr || !FSkinnedPopups) return false;
      DrawMenuWindowBorder(item, nullptr);
      return true;
    }
    case WM_MENUWINDOWBORDER:
      if (!FSkinnedPopups) return false;
      // The answer is true with skinned pop-ups on, whether or not LParam named a menu window.
      if (message.LParam != 0 && IsMenuWindow(reinterpret_cast<HWND>(message.LParam)))
        DrawMenuWindowBorder(nullptr, reinterpret_cast<HWND>(message.LParam));
      return true;
  }
  return false;
}

// Nothing is asked without an application window. The item is listed before the post, so
// WM_MENUITEMDRAWN can find it.
void TsSkinManager::AskMenuBorder(TComponent* item) {
  if (Application == nullptr || Application->Handle() == nullptr) return;
  MenuBorderRequests().Add(item);
  ::PostMessageW(Application->Handle(), WM_MENUITEMDRAWN, 0, reinterpret_cast<LPARAM>(item));
}

void TsSkinManager::DrawMenuWindowBorder(TObject* item, HWND wnd) {
  if (FSkinableMenus == nullptr) return;
  // The menu painter's record of the item's menu knows the window it shows in.
  const TacMenuInfo info = FSkinableMenus->GetMenuInfo(item, 0, 0, nullptr, wnd);
  if (wnd == nullptr) wnd = info.Wnd;
  // Nothing is drawn without the menu's bitmap or when the window is not a pop-up menu.
  if (info.Bmp != nullptr && IsMenuWindow(wnd)) FSkinableMenus->DrawWndBorder(wnd, info.Bmp);
}

// This runs only for a terminating, non-iconic application with layered windows, a form-hide
// animation of nonzero time and animations allowed. The main form must be visible, draw its own
// frame, allow animation and not be skipping it.
void TsSkinManager::HideMainFormAtEnd() {
  if (!LayeredWindowsAvailable() || !FAnimEffects->FormHide->FActive ||
      FAnimEffects->FormHide->FTime == 0 || !FEffects->AllowAnimation ||
      ::IsIconic(Application->Handle()) || !Application->Terminated())
    return;
  TCustomForm* main = Application->MainForm();
  TacProviderBase* provider = main != nullptr && main->Visible() ? ProviderOf(main) : nullptr;
  if (provider == nullptr || !provider->FDrawNonClientArea || provider->SkipAnimation ||
      !provider->FAllowAnimation)
    return;
  // SkipAnimation stops this hide from starting twice. The hidden bit tells RestoreMainForm to
  // undo the hide.
  provider->SkipAnimation = true;
  provider->SetFormState(provider->FFormState | StateHiddenForAnimation);
  if (provider->BorderForm != nullptr && provider->BorderForm->AForm != nullptr) {
    HRGN region = provider->BorderForm->MakeRgn(0, 0);
    ::SetWindowRgn(provider->BorderForm->AForm->Handle(), region, FALSE);
  }
  // With composition the main form window is made layered with a constant alpha before the fade.
  if (CompositionEnabled()) {
    const HWND wnd = main->Handle();
    ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    if (auto setAttributes = SetLayeredWindowAttributesEntry()) setAttributes(wnd, 0, 254, LWA_ALPHA);
  }
  main->Update();
  // A hide still fading keeps its timer; this one runs its frames at once on a timer of its own.
  FormHideTimer = nullptr;
  // The loop after this call pumps messages until the animation clears FormAnimationRunning, so
  // this method returns only when the fade has ended.
  AnimateFormHide(provider);
  while (FormAnimationRunning) Application->ProcessMessages();
}

bool TsSkinManager::MinimizeMainForm() {
  // ShowState is recorded first, even when the method returns early. A false result lets the
  // system minimize as usual.
  ShowState = saMinimize;
  if (::IsIconic(Application->Handle())) return false;
  TCustomForm* main = Application->MainForm();
  TacProviderBase* provider = main != nullptr && main->Visible() ? ProviderOf(main) : nullptr;
  if (provider == nullptr) return false;
  // With minimize animation off or not allowed, only the border window is closed before the system
  // minimizes.
  if (!FAnimEffects->Minimizing->FActive || !FEffects->AllowAnimation) {
    if (provider->BorderForm != nullptr) CloseBorderWindow(*provider);
    return false;
  }
  if (!provider->FDrawNonClientArea) return false;
  provider->SkipAnimation = true;
  const bool started = SkinLayerRoutines().AnimateMinimize(provider);
  bool handled = false;
  // Without composition the application is minimized here, with the system animation off, and the
  // command is reported handled. With composition the system still minimizes.
  if (!CompositionEnabled()) {
    handled = true;
    WithoutSystemAnimation([] { Application->Minimize(); });
  }
  // When no animation started and the form is not mid-minimize, the border window is closed and
  // ExBorderShowing reset.
  if (!started && provider->BorderForm != nullptr &&
      (provider->FFormState & StateMinimizing) == 0) {
    CloseBorderWindow(*provider);
    provider->BorderForm->ExBorderShowing = false;
  }
  return handled;
}

// ShowState is recorded first. A main form must be showing, or be on the taskbar, for anything to
// be done.
bool TsSkinManager::RestoreMainForm() {
  ShowState = saRestore;
  TCustomForm* main = Application->MainForm();
  if (main == nullptr || !(main->Showing() || Application->MainFormOnTaskBar())) return false;
  TacProviderBase* provider = ProviderOf(main);
  if (provider == nullptr) return false;
  const bool composition = CompositionEnabled();
  // This undoes HideMainFormAtEnd. The cache bitmap is dropped for extended borders without a
  // border form. With composition the form is redrawn and its layered style removed, marking the
  // background changed. False is returned, so the system restores as well.
  if ((provider->FFormState & StateHiddenForAnimation) != 0) {
    provider->SetFormState(provider->FFormState & ~StateHiddenForAnimation);
    if (ExtendedBorders() && provider->BorderForm == nullptr && provider->FCommonData != nullptr)
      provider->FCommonData->FCacheBmp.reset();
    if (provider->BorderForm != nullptr) provider->BorderForm->ExBorderShowing = false;
    WithoutSystemAnimation([&] {
      Application->Restore();
      if (!composition) return;
      const HWND wnd = main->Handle();
      RedrawForm(wnd);
      if ((::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0) {
        if (provider->FCommonData != nullptr) provider->FCommonData->BGChanged = true;
        ::SetWindowLongPtrW(wnd, GWL_EXSTYLE,
                            ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
      }
    });
    return false;
  }
  if (FAnimEffects->Minimizing->FActive && FEffects->AllowAnimation && main->Visible()) {
    // When AnimateRestore did not run, the form is placed from its cover form, which is then
    // freed. Without a cover form the form is restored directly, then invalidated and redrawn.
    if (provider->FDrawNonClientArea && !SkinLayerRoutines().AnimateRestore(provider)) {
      const HWND wnd = main->Handle();
      if (provider->CoverForm != nullptr) {
        ::SetWindowPos(wnd, provider->CoverForm->Handle(), 0, 0, 0, 0, 0x65B);
        ::InvalidateRect(wnd, nullptr, TRUE);
        ::RedrawWindow(wnd, nullptr, nullptr, 0x585);
        delete provider->CoverForm;
        provider->CoverForm = nullptr;
      } else {
        ::ShowWindow(wnd, SW_RESTORE);
        ::InvalidateRect(wnd, nullptr, TRUE);
        ::RedrawWindow(wnd, nullptr, nullptr, 0x585);
      }
    }
    // With composition the system carries out the restore; without it the application is restored
    // here and the command reported handled.
    if (composition) return false;
    WithoutSystemAnimation([] { Application->Restore(); });
    return true;
  }
  // Without animation, only a composited main form not on the taskbar is restored and redrawn
  // here. In every other case the system handles the command.
  if (!composition || Application->MainFormOnTaskBar()) return false;
  WithoutSystemAnimation([&] {
    Application->Restore();
    if (!main->Visible()) main->Show();
    ::InvalidateRect(main->Handle(), nullptr, TRUE);
    RedrawForm(main->Handle());
  });
  return true;
}
