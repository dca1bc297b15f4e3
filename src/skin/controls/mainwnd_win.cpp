// TacMainWnd: construction and hooking, the message handling every handler inherits, and the
// destruction that gives the window back.
#include "skin/controls/mainwnd_win.h"

#include "skin/controls/handlercache_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/enginestartup.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/buttons.h"
#include "ui/menus.h"
#include "ui/wincontrol.h"

namespace {

// Skin data that belongs to a skin provider's form (its class code).
constexpr std::int32_t ProviderSkinDataCode = 224;
// List views keep their visual styles while desktop composition draws them.
constexpr std::int32_t ListViewSkinDataCode = 10;

// Speed buttons have no window of their own: they let their handlers go when told by hand.
void TellSpeedButtonsOfDestroy(TControl* owner) {
  // Only a windowed control has child controls to walk, so a nil owner or a graphic control has no
  // speed buttons to tell.
  auto win = dynamic_cast<TWinControl*>(owner);
  if (win == nullptr) return;
  for (int i = 0; i < win->ControlCount(); ++i)
    if (auto button = dynamic_cast<TSpeedButton*>(win->Controls(i)))
      button->Perform(WM_DESTROY, 0, 0);
}

// A skin provider draws its form's frame itself, then the theme is the provider's to give back.
bool ThemeGivenBack(const TsCommonData* data) {
  // A provider's form comes first: the theme goes back only when the provider itself draws the
  // non-client area, and a provider's data whose owner object is no TacProviderBase answers False.
  if (data != nullptr && SkinLayerRoutines().SkinDataOfProvider(const_cast<TsCommonData*>(data))) {
    auto provider = dynamic_cast<TacProviderBase*>(data->FOwnerObject);
    return provider != nullptr && provider->FDrawNonClientArea;
  }
  // List-view data gives the theme back only while composition is off; any other data, or none,
  // gives it back.
  if (data != nullptr && data->COC == ListViewSkinDataCode) return !CompositionEnabled();
  return true;
}

}  // namespace

// The order matters: skin data and standard parameters are in place before Install hooks the
// procedure, so the first message routed here finds them. AfterCreation runs last, after the
// owner's style has taken csOpaque.
void TacMainWnd::Construct(HWND handle, TsCommonData* skinData, TsSkinManager* manager,
                           const TacSkinParams& params, bool repaint) {
  CtrlHandle = handle;
  // The window's theme is switched off with blank names unless the data belongs to a provider's
  // form, the section is DIALOG, or handlers are being made for a system dialog.
  if (SetWindowThemeProc != nullptr &&
      (skinData == nullptr || skinData->COC != ProviderSkinDataCode) &&
      params.SkinSection != u"DIALOG" && !DialogControlsMode)
    SetWindowThemeProc(handle, L" ", L" ");
  SkinManager = manager;
  Destroyed = false;
  // Data that is passed in belongs to the caller. Otherwise the handler makes its own and fills it
  // from params; each custom flag is the opposite of its Use switch (flag 1 for the font colour,
  // flag 0 for the colour).
  if (skinData != nullptr) {
    SkinData = skinData;
  } else {
    OwnSkinData = true;
    InitSkinData();
    if (!params.SkinSection.empty()) SkinData->WriteSkinSection(params.SkinSection);
    SkinData->FOwnerControl = params.Control;
    SkinData->FOwnerObject = params.Control;
    SkinData->SetCustomFlag(1, !params.UseSkinFontColor);
    SkinData->SetCustomFlag(0, !params.UseSkinColor);
  }
  // ForceCustomFont can only set the flag. It never clears one the data already had.
  SkinData->FCustomFont = ForceCustomFont || SkinData->FCustomFont;
  SkinData->FSWHandle = handle;
  Tag = 0;
  DlgMode = DialogControlsMode;
  SaveStdParams();
  // ParamsChanged is cleared after the save, so only later SetSkinParams calls mark it.
  ParamsChanged = false;
  Caption = GetWindowTextString(handle);
  Install(handle, repaint);
  // The owner's style from before csOpaque is kept in OldCtrlStyle so the destructor can give it
  // back.
  if (TControl* owner = OwnerControl()) {
    OldCtrlStyle = owner->ControlStyle();
    TControlStyle style = OldCtrlStyle;
    style.Include(csOpaque);
    owner->SetControlStyle(style);
  }
  AfterCreation();
}

void TacMainWnd::Install(HWND handle, bool) { HookWindowProc(this, handle); }

void TacMainWnd::DetachFromWindow() { DetachWindowHandler(this, CtrlHandle, false); }

// Owned data is made only when none is present. It stays Loading until AfterCreation clears the
// flag.
void TacMainWnd::InitSkinData() {
  if (SkinData == nullptr) {
    FOwnedSkinData = std::make_unique<TsCommonData>(nullptr, true);
    SkinData = FOwnedSkinData.get();
  }
  SkinData->Loading = true;
}

void TacMainWnd::AfterCreation() {
  SkinData->Loading = false;
  SkinData->InitCommonProp();
}

// Common properties come off only data the handler owns. ACSBSC is removed only while it still
// names this handler, so a newer handler's entry stays.
void TacMainWnd::RestoreStdParams() {
  if (OwnSkinData && SkinData != nullptr) SkinData->RemoveCommonProp();
  if (HandlerOfWindow(CtrlHandle) == this) ::RemovePropW(CtrlHandle, L"ACSBSC");
}

TControl* TacMainWnd::OwnerControl() const {
  return SkinData != nullptr ? SkinData->FOwnerControl : nullptr;
}

// There are three paths. A handler not yet Destroyed gives back the owner's style, the procedure,
// the parameters (as conditioned below) and possibly the theme. One whose window is gone restores
// parameters only while its owner is not being destroyed. One without skin data just takes its
// hook off.
TacMainWnd::~TacMainWnd() {
  if (SkinData != nullptr && !Destroyed) {
    TControl* owner = OwnerControl();
    if (owner != nullptr && !OldCtrlStyle.Empty()) owner->SetControlStyle(OldCtrlStyle);
    // The hook always comes off: a control that outlives its handler must not call it. Only
    // its standard parameters stay while the adapter drops all its handlers at once.
    GiveWindowProcBack(this, true);
    if (!SkinLayerRoutines().RemovingAdapterItems() ||
        (SkinManager != nullptr && SkinManager->SkinRemoving))
      RestoreStdParams();
    // Passing null theme names lets the window draw with its visual style again, unless
    // ThemeGivenBack leaves that to a provider or to composition.
    if (SetWindowThemeProc != nullptr && ThemeGivenBack(SkinData))
      SetWindowThemeProc(CtrlHandle, nullptr, nullptr);
    Destroyed = true;
  } else if (SkinData != nullptr) {
    TControl* owner = OwnerControl();
    if (owner != nullptr && !BeingDestroyed(owner)) RestoreStdParams();
  } else {
    GiveWindowProcBack(this, true);
  }
  if (HandlerOfWindow(CtrlHandle) == this) ::RemovePropW(CtrlHandle, L"ACSBSC");
  SkinManager = nullptr;
}

LRESULT TacMainWnd::ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Result starts at 0, so a message that no branch answers returns 0.
  TMessage message{msg, wParam, lParam, 0};
  acWndProc(message);
  return message.Result;
}

// Through a class-library hook, the previous WindowProc runs and may change LParam, which is
// copied back to the caller. A subclassed window calls the saved procedure instead. A handler with
// neither answers 0.
LRESULT TacMainWnd::CallPrevWndProc(HWND handle, UINT msg, WPARAM wParam, LPARAM& lParam) {
  if (FHook) {
    TMessage message{msg, wParam, lParam, 0};
    FHook->CallPrevious(message);
    lParam = message.LParam;
    return message.Result;
  }
  if (OldProc != nullptr) {
    try {
      return ::CallWindowProcW(OldProc, handle, msg, wParam, lParam);
    } catch (...) {
      return 0;  // nothing may cross back into the system
    }
  }
  return 0;
}

void TacMainWnd::PassOn(TMessage& message) {
  // LParam goes by reference, so a change made below the hook reaches the message.
  LPARAM lParam = message.LParam;
  message.Result = CallPrevWndProc(CtrlHandle, message.Msg, message.WParam, lParam);
  message.LParam = lParam;
}

void TacMainWnd::SkinOwnerPopupMenu() {
  if (SkinManager != nullptr && OwnerControl() != nullptr && OwnerControl()->PopupMenu() != nullptr)
    SkinLayerRoutines().SkinPopupMenuOf(OwnerControl());
}

void TacMainWnd::HandleDestroyMessage(TMessage& message) {
  if (SkinData != nullptr) {
    // Animation and the glow window are stopped first, while SkinData still names this window.
    StopAnimation(SkinData);
    SkinLayerRoutines().HideGlowWindow(SkinData->GlowID, false);
  }
  TControl* owner = OwnerControl();
  TellSpeedButtonsOfDestroy(owner);
  if (OldProc != nullptr || FHook) {
    // Result 1 on every path, also when the restored procedure raises.
    try {
      // A control's handler detaches and then sends the message again, so the restored procedure
      // handles it without coming here. A bare window passes it on first and detaches only when
      // the previous procedure answered 0.
      if (owner != nullptr) {
        DetachFromWindow();
        message.Result = ::SendMessageW(CtrlHandle, message.Msg, message.WParam, message.LParam);
      } else {
        PassOn(message);
        if (message.Result == 0) DetachFromWindow();
      }
    } catch (...) {
      message.Result = 1;
      throw;
    }
    message.Result = 1;
  } else {
    // With neither hook nor stub, the message is sent straight to the window.
    message.Result = ::SendMessageW(CtrlHandle, message.Msg, message.WParam, message.LParam);
  }
  // The cache is emptied on every path that does not raise.
  if (SkinData != nullptr) SkinData->EmptyCache();
}

void TacMainWnd::acWndProc(TMessage& message) {
  // Cases that return finish the message. Those that break go on to the skin-command check below,
  // which passes on every other message.
  switch (message.Msg) {
    case WM_CREATE:
    case WM_NCCREATE:
      PassOn(message);
      // InitCommonProp runs after the previous procedure has made the window.
      if (SkinData != nullptr) SkinData->InitCommonProp();
      return;
    case WM_DESTROY:
    case WM_NCDESTROY:
      HandleDestroyMessage(message);
      return;
    case WM_SIZE:
      // A new size makes the cached background stale, and the message still goes on.
      if (SkinData != nullptr) SkinData->BGChanged = true;
      break;
    case WM_SETTEXT:
      PassOn(message);
      // Caption is read back after the previous procedure has stored the new text.
      Caption = GetWindowTextString(CtrlHandle);
      return;
    case WM_CONTEXTMENU:
      SkinOwnerPopupMenu();
      break;
    case WM_UPDATEUISTATE:
      return;  // the system would paint focus and accelerator marks over the skin
    case WM_MOUSEMOVE:
      // On mouse move, the default manager's active control becomes this window, except at design
      // time or while the window is disabled; the equality test avoids setting it again.
      if (TsSkinManager* def = TsSkinManager::DefaultManager();
          def != nullptr && !def->ComponentState().Contains(csDesigning) &&
          ::IsWindowEnabled(CtrlHandle) && def->ActiveControl() != CtrlHandle)
        def->SetActiveControl(CtrlHandle);
      break;
    case WM_PRINT:
      // WM_PRINT is answered by sending WM_PAINT with the same parameters, so painting code can
      // take the print DC from WParam.
      message.Result = ::SendMessageW(CtrlHandle, WM_PAINT, message.WParam, message.LParam);
      return;
    default:
      break;
  }
  // Only SM_SKINCMD reaches HandleSkinCommand, and only with data, a manager and an active skin. A
  // False answer there still passes the command on.
  if (SkinData == nullptr || SkinManager == nullptr || !SkinManager->Active() ||
      message.Msg != SM_SKINCMD || !HandleSkinCommand(message))
    PassOn(message);
}

// True when the command is finished here; False passes it on.
bool TacMainWnd::HandleSkinCommand(TMessage& message) {
  TsCommonData& data = *SkinData;
  // ourManager is true when the command's LParam names the manager that owns this data. Changes
  // and removals from other managers are passed on untouched.
  const bool ourManager = message.LParam == reinterpret_cast<LPARAM>(data.ReadSkinManager());
  // The command code is the high word of WParam.
  switch (HIWORD(message.WParam)) {
    case SKINCMD_SKINCHANGED:
      if (ourManager) {
        data.UpdateIndexes(true);
        data.BGChanged = true;
        BroadcastSkinMessage(OwnerControl(), CtrlHandle, message);
      }
      return false;
    case SKINCMD_SKINREMOVED:
      if (ourManager) RestoreStdParams();
      return false;
    case SKINCMD_SKINREFRESH:
      // A refresh for this manager rebuilds indexes, marks the background stale, ends updating and
      // repaints at once unless a form animation runs. Visibility comes from the owner control, or
      // from the window when there is none.
      if (!ourManager) return false;
      data.UpdateIndexes(true);
      data.BGChanged = true;
      data.FUpdating = false;
      if (!FormAnimationRunning) {
        TControl* owner = OwnerControl();
        if (owner != nullptr ? owner->Visible() : ::IsWindowVisible(CtrlHandle) != FALSE)
          ::SendMessageW(CtrlHandle, WM_PAINT, 0, 0);
      }
      BroadcastSkinMessage(OwnerControl(), CtrlHandle, message);
      return true;
    case SKINCMD_PARENTUPDATED:
      // Only a handler still waiting for its parent acts. When RefreshUpdating(true) answers
      // False, the frame and all children are redrawn now; the child controls hear of the update
      // either way.
      if (!data.FUpdating) return false;
      if (!data.RefreshUpdating(true)) {
        ::SendMessageW(CtrlHandle, WM_NCPAINT, 0, 0);
        ::RedrawWindow(CtrlHandle, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
      }
      if (auto win = dynamic_cast<TWinControl*>(OwnerControl())) NotifyChildrenParentUpdated(win);
      return true;
    case SKINCMD_ISBGPENDING:
      message.Result = data.ReadUpdating() ? 1 : 0;
      return true;
    case SKINCMD_GETHANDLER:
      // The handler is answered as a TacHandlerBase pointer, so callers cast back through that
      // base.
      message.Result = reinterpret_cast<LRESULT>(static_cast<TacHandlerBase*>(this));
      return true;
    case SKINCMD_ISBGVARYING:
      // Without an owner control the command is passed on.
      return OwnerControl() != nullptr && DispatchSkinCommand(message, &data);
    case SKINCMD_GETBGCOLOR:
      message.Result = 0;
      // The previous procedure is asked first. A 0 from it is replaced by the skin's state-0
      // colour.
      PassOn(message);
      if (message.Result == 0)
        message.Result = static_cast<LRESULT>(data.GetStateColor(0, CtrlHandle));
      return true;
    case SKINCMD_PREPARECACHE:
      // The cache is built, and the command still passes on.
      PrepareHandlerCache(SkinData, CtrlHandle, false);
      return false;
    case SKINCMD_GETBACKGROUND:
      data.ProvideBackground(*reinterpret_cast<TacBackgroundQuery*>(message.LParam), 0,
                             CtrlHandle);
      return true;
    case SKINCMD_SETPRINTDC:
      // Bit 0x200 of CtrlSkinState follows whether a print DC is set: a non-zero LParam sets it
      // and zero clears it. The DC itself is stored either way.
      if (message.LParam != 0)
        data.CtrlSkinState |= 0x200;
      else
        data.CtrlSkinState &= static_cast<std::uint16_t>(~0x200u);
      data.PrintDC = reinterpret_cast<HDC>(message.LParam);
      return false;
    default:
      // Other commands go to the shared dispatcher, whose answer decides whether they are passed
      // on.
      return DispatchSkinCommand(message, &data);
  }
}
