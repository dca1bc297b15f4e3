// The skin provider while its form changes state: system commands, sizing and placing, the
// maximized size, showing and hiding with the engine's animations, application activation and
// the end of the session; sizing and placing are providerplacement_win.cpp's.
#include <algorithm>

#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/formshow.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/statefade.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/system_win.h"
#include "skin/windows/borderform_win.h"
#include "skin/windows/ctrladapter_win.h"
#include "skin/windows/dwmaccess_win.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/mdiform_win.h"
#include "skin/windows/minimizeanim_win.h"
#include "skin/windows/moveblend_win.h"
#include "skin/windows/popupcontroller_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"

namespace {

// The system's own minimize and restore animation, off while the provider animates.
class TSystemAnimationOff {
 public:
  // Reads the current system setting before switching it off, so the destructor restores exactly
  // what was there. When two of these nest, the inner one restores false and the outer one
  // restores the original value.
  TSystemAnimationOff() : FWasOn(GetMinimizeAnimation()) { SetMinimizeAnimation(false); }
  // Runs on every way out of the scope, including when the bracketed CallPrevious throws, so the
  // setting comes back after the provider's animation and the default command.
  ~TSystemAnimationOff() { SetMinimizeAnimation(FWasOn); }
  // Copying is deleted so that each object restores the saved setting once only.
  TSystemAnimationOff(const TSystemAnimationOff&) = delete;
  TSystemAnimationOff& operator=(const TSystemAnimationOff&) = delete;

 private:
  // The system setting found at construction. It is restored unchanged, whatever was set in
  // between.
  bool FWasOn;
};

// The MDI parent's update bracket of one child command: begun at most once, ended exactly once.
class TParentUpdate {
 public:
  // A null pointer makes the whole bracket do nothing. Otherwise BeginUpdate runs at once, so the
  // update covers the entire command.
  explicit TParentUpdate(TsCommonData* parentData) : FData(parentData) {
    if (FData != nullptr) FData->BeginUpdate();
  }
  ~TParentUpdate() {
    // The parent's data can be gone by the time the command ends. EndUpdate(true) is called only
    // while IsLive still finds that data.
    if (FData != nullptr && TsCommonData::IsLive(FData)) FData->EndUpdate(true);
  }
  TParentUpdate(const TParentUpdate&) = delete;
  TParentUpdate& operator=(const TParentUpdate&) = delete;

 private:
  TsCommonData* FData;
};

// Reads WS_THICKFRAME from the window's live style rather than from the form's properties, so a
// style changed directly on the window counts.
bool StatesSizeable(HWND wnd) { return (::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_THICKFRAME) != 0; }

}  // namespace

// Replaceable hook for the show animation. It defaults to AnimateFormShow. AC_CMShowingChanged
// calls it with the FormShow effect's time and mode and the form's alpha.
TProviderShowAnimation ProviderShowAnimation = &AnimateFormShow;

void RemoveLayeredStyle(HWND wnd) {
  // At most four attempts, and they stop as soon as the window no longer exists.
  for (int attempt = 0; attempt < 4 && ::IsWindow(wnd); ++attempt) {
    const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    // This is also how a later pass ends: once an earlier attempt has cleared the bit, the next
    // read finds it clear and returns.
    if ((style & WS_EX_LAYERED) == 0) return;
    ::SetLastError(0);
    // SetWindowLongPtrW returns the previous style, which can be zero. Because the last error was
    // cleared just before, a zero return with no error still counts as success, and only a real
    // failure retries.
    if (::SetWindowLongPtrW(wnd, GWL_EXSTYLE, style & ~WS_EX_LAYERED) != 0 ||
        ::GetLastError() == 0)
      return;
  }
}

bool TsSkinProvider::StateRow(TMessage& message) {
  // Returns true when the message belongs to the form's state handling; each handler then decides
  // whether the previous window procedure runs. Any other message returns false so the caller can
  // route it elsewhere.
  switch (message.Msg) {
    case WM_SIZE:
      AC_WMSize(message);
      return true;
    case WM_CLOSE:
      AC_WMClose(message);
      return true;
    case WM_QUERYENDSESSION:
      AC_WMQueryEndSession(message);
      return true;
    case WM_SHOWWINDOW:
      AC_WMShowWindow(message);
      return true;
    case WM_SETTINGCHANGE:
      AC_WMSettingChange(message);
      return true;
    case WM_ACTIVATEAPP:
      AC_WMActivateApp(message);
      return true;
    case WM_GETMINMAXINFO:
      AC_WMGetMinMaxInfo(message);
      return true;
    case WM_WINDOWPOSCHANGING:
      AC_WMWindowPosChanging(message);
      return true;
    case WM_WINDOWPOSCHANGED:
      AC_WMWindowPosChanged(message);
      return true;
    case WM_NCLBUTTONDBLCLK:
      AC_WMNCLButtonDblClk(message);
      return true;
    case WM_SYSCOMMAND:
      AC_WMSysCommand(message);
      return true;
    case CM_VISIBLECHANGED:
      AC_CMVisibleChanged(message);
      return true;
    case CM_SHOWINGCHANGED:
      AC_CMShowingChanged(message);
      return true;
    default:
      return false;
  }
}

bool TsSkinProvider::GripVisible() const {
  // The grip shows only in the right-bottom grip mode, on a form with a handle that is not
  // maximized and has a sizing border. A form with no handle yet reports no grip.
  return FGripMode == gmRightBottom && Form->HandleAllocated() && !::IsZoomed(Form->Handle()) &&
         StatesSizeable(Form->Handle());
}

bool TsSkinProvider::HideAnimationAllowed() {
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  // Three switches must all be on: the provider's own FAllowAnimation, the manager's FormHide
  // effect and the manager's global AllowAnimation. With no manager there is no hide animation.
  return FAllowAnimation && manager != nullptr && manager->AnimEffects()->FormHide->FActive &&
         manager->Effects()->AllowAnimation;
}

// The form's last image kept for the hide animation, in a window of its own.
void TsSkinProvider::TakeSnapshot() {
  // FS_ANIMCLOSING is set only while MakeFormImage draws, so the image is made in the closing
  // state. It is cleared right after.
  SetFormState(FFormState | FS_ANIMCLOSING);
  TSkinLayerRoutines& routines = SkinLayerRoutines();
  // A null image leaves the previous cache untouched. Otherwise the cache takes ownership of the
  // new bitmap.
  if (TBitmap* image = routines.MakeFormImage(this, true)) FCommonData->FCacheBmp.reset(image);
  SetFormState(FFormState & ~FS_ANIMCLOSING);
  // Marks the background as matching the image just cached.
  FCommonData->BGChanged = false;
  if (BorderForm == nullptr) {
    // With no border window, the snapshot goes into a separate window kept in CoverForm. A form
    // with no handle gets none.
    if (Form->HandleAllocated()) CoverForm = routines.CreateSnapshotForm(Form->Handle());
    return;
  }
  ShowCacheInBorderWindow();
}

// The border window shows the form's last image whole, in front, until the hide animation
// takes it.
void TsSkinProvider::ShowCacheInBorderWindow() {
  TacGlowForm* wnd = BorderForm->AForm;
  // Needs a border window with a handle and a cached image; if any of these is missing, nothing
  // changes.
  if (wnd == nullptr || !wnd->HandleAllocated() || FCommonData->FCacheBmp == nullptr) return;
  ::SetWindowRgn(wnd->Handle(), BorderForm->MakeRgn(0, 0), FALSE);
  // The image's alpha follows the form: AlphaBlendValue when AlphaBlend is on, otherwise 255. For
  // example, AlphaBlend with a value of 200 shows the snapshot at 200.
  UpdateLayeredWindowBitmap(wnd->Handle(), FCommonData->FCacheBmp.get(),
                            static_cast<Byte>(Form->AlphaBlend() ? Form->AlphaBlendValue() : 255),
                            nullptr);
  ::SetWindowPos(wnd->Handle(), nullptr, 0, 0, 0, 0, 0x65B);
}

// Null when FormTimer is empty or holds a timer of another kind.
TacMinTimer* TsSkinProvider::MinTimer() const { return dynamic_cast<TacMinTimer*>(FormTimer.get()); }

bool TsSkinProvider::MinimizedByAnimation() const {
  const TacMinTimer* timer = MinTimer();
  // True only for a TacMinTimer that reports its form as minimized.
  return timer != nullptr && timer->Minimized;
}

// System commands

void TsSkinProvider::AC_WMSysCommand(TMessage& message) {
  // A form that is not an MDI child first offers the command to TopLevelSysCommand. When that
  // reports it done, nothing below runs, including the minimize cleanup at the end.
  if (Form->FormStyle() != fsMDIChild && TopLevelSysCommand(message)) return;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (Form->FormStyle() == fsMDIChild) {
    MDIChildSysCommand(message);
  } else if (Form->FormStyle() == fsMDIForm) {
    // For an MDI parent, the default handling runs first. The frame is refreshed only afterwards,
    // once the new state is in place.
    CallPrevious(message);
    const WPARAM command = message.WParam;
    // After minimize, maximize or restore, the parent provider's background is marked changed and
    // its line count reset to -1. A WM_NCPAINT is processed at once so the frame repaints in the
    // new state.
    if ((command == SC_MINIMIZE || command == SC_MAXIMIZE || command == SC_RESTORE) &&
        MDIParentProvider != nullptr && MDIParentProvider->FCommonData != nullptr) {
      MDIParentProvider->FCommonData->BGChanged = true;
      auto* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider);
      if (parent != nullptr) parent->FLinesCount = -1;
      MDIParentProvider->ProcessMessage(WM_NCPAINT, 0, 0);
      if (command == SC_MAXIMIZE && parent != nullptr && parent->BorderForm != nullptr)
        parent->BorderForm->UpdateExBordersPos(true, 255);
    }
  } else {
    FormSysCommand(message);
  }
  // WM_SYSCOMMAND keeps flags in the low four bits, so they are masked off before the comparison;
  // for example, 0xF021 compares as SC_MINIMIZE (0xF020).
  if ((message.WParam & 0xFFF0) != SC_MINIMIZE) return;
  // Once a minimize has passed with the minimizing effect active, fAnimating no longer holds.
  if (manager != nullptr && manager->AnimEffects()->Minimizing->FActive) fAnimating = false;
  // A minimized form shows no border window; the restore makes a new one.
  if (BorderForm != nullptr && BorderForm->AForm != nullptr && (FFormState & FS_ANIMMINIMIZING) == 0)
    FreeBorderWindow();
}

// The commands of a form that is not an MDI child that the animations of minimizing and
// restoring take over; true when the command is done.
bool TsSkinProvider::TopLevelSysCommand(TMessage& message) {
  const bool mainForm = Application != nullptr && Application->MainForm() == Form;
  const bool iconic = Form->HandleAllocated() && ::IsIconic(Form->Handle());
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  // Only the low word is compared; the switch below also drops the low four bits.
  const WPARAM command = message.WParam & 0xFFFF;
  if (command == 0xF012) {  // moved by the caption
    Form->Repaint();
    return false;
  }
  switch (command & 0xFFF0) {
    case SC_MINIMIZE:
      // The main form, a missing manager or an inactive minimizing effect leave minimizing to the
      // default path, so the function returns false.
      if (mainForm || manager == nullptr || !manager->AnimEffects()->Minimizing->FActive) return false;
      {
        TSystemAnimationOff off;
        // The skin animation plays before the default minimize, and both run inside the scope that
        // keeps the system's own animation off.
        SkinLayerRoutines().AnimateMinimize(this);
        CallPrevious(message);
      }
      return true;
    case SC_MAXIMIZE:
      // A form the animation minimized grows back from the task bar straight to maximized.
      if (Form->Parent() != nullptr || !MinimizedByAnimation()) return false;
      // FS_MAXIMIZING is held only while the restore animation and the default maximize run.
      SetFormState(FFormState | FS_MAXIMIZING);
      {
        TSystemAnimationOff off;
        SkinLayerRoutines().AnimateRestore(this);
        CallPrevious(message);
      }
      SetFormState(FFormState & ~FS_MAXIMIZING);
      return true;
    case SC_RESTORE:
      // The main-form and iconic flags are read before any handling and passed on, since the
      // restore itself changes the iconic state.
      return RestoreSysCommand(message, mainForm, iconic);
    default:
      break;
  }
  // Covers every other command on an iconic main form that shows on the task bar and has no
  // parent. With a FormTimer, the command is sent to the application window and its result
  // returned. With composition on and no border window, the default runs, then the frame, children
  // and client are repainted. Anything else returns false.
  if (Application != nullptr && Application->MainFormOnTaskBar() && mainForm && iconic &&
      Form->Parent() == nullptr) {
    if (FormTimer != nullptr) {
      message.Result = ::SendMessageW(Application->Handle(), message.Msg, message.WParam,
                                      message.LParam);
      return true;
    }
    if (CompositionEnabled() && BorderForm == nullptr) {
      CallPrevious(message);
      ::RedrawWindow(Form->Handle(), nullptr, nullptr,
                     RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
      ::InvalidateRect(Form->Handle(), nullptr, TRUE);
      return true;
    }
  }
  return false;
}

bool TsSkinProvider::RestoreSysCommand(TMessage& message, bool mainForm, bool iconic) {
  // A restore during the closing animation cancels it: FS_ANIMCLOSING is swapped for FS_RESTORING
  // in a single state change, and the default restore runs with the system animation off.
  if ((FFormState & FS_ANIMCLOSING) != 0) {
    SetFormState((FFormState | FS_RESTORING) & ~FS_ANIMCLOSING);
    if (BorderForm != nullptr) BorderForm->ExBorderShowing = false;
    {
      TSystemAnimationOff off;
      CallPrevious(message);
    }
    SetFormState(FFormState & ~FS_RESTORING);
    return true;
  }
  // Without MainFormOnTaskBar, the main form's restore is left entirely to the default path.
  if (!(Application != nullptr && Application->MainFormOnTaskBar()) && mainForm) return false;
  if (iconic) {
    SetFormState(FFormState | FS_RESTORING);
    {
      TSystemAnimationOff off;
      // RgnChanged is set before the restore animation, BGChanged after it, and both before the
      // default restore changes the window.
      RgnChanged = true;
      SkinLayerRoutines().AnimateRestore(this);
      FCommonData->BGChanged = true;
      CallPrevious(message);
      // A border-window object that lost its window gets FInAnimation cleared and its borders
      // placed again once the default restore has run.
      if (BorderForm != nullptr && BorderForm->AForm == nullptr) {
        FInAnimation = false;
        BorderForm->UpdateExBordersPos(true, 255);
      }
    }
    SetFormState(FFormState & ~FS_RESTORING);
    return true;
  }
  // A border window lost while the form was away is made anew before the form comes back.
  if ((BorderForm != nullptr && BorderForm->AForm == nullptr) ||
      (BorderForm == nullptr && UseExtBorders())) {
    UpdateBorderForm(false);
    UpdateBorderForm(true);
    ApplyWindowRegion(false, false);
  }
  return false;
}

void TsSkinProvider::MDIChildSysCommand(TMessage& message) {
  const bool maximized = Form->HandleAllocated() && ::IsZoomed(Form->Handle());
  const bool wasIconic = Form->HandleAllocated() && ::IsIconic(Form->Handle());
  const WPARAM command = message.WParam & 0xFFF0;
  TsSkinProvider* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider);
  // flag means the child is maximized and the command is anything but SC_MAXIMIZE, so it takes the
  // child out of maximized. Only then is the parent held in an update and its frame renewed in the
  // cases below.
  const bool flag = maximized && command != SC_MAXIMIZE;
  // withCompanion requires the parent provider to have an MDIForm. Only then do maximize and close
  // renew the parent frame.
  const bool withCompanion = parent != nullptr && parent->MDIForm != nullptr;
  // Each update the parent is put into here ends once the command is done.
  TParentUpdate update(flag && parent != nullptr ? parent->FCommonData : nullptr);
  switch (command) {
    case SC_MINIMIZE:
      CallPrevious(message);
      if (flag) UpdateMDIParentFrame(true);
      if (SystemMenu != nullptr) SystemMenu->UpdateItems(true);
      FCommonData->BGChanged = true;
      UpdateMDIParentFrame(true);
      return;
    case SC_MAXIMIZE: {
      // MDIChildProvider points at this child before the maximize runs.
      MDIChildProvider = this;
      HWND wnd = Form->Handle();
      const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
      ::SetWindowLongPtrW(wnd, GWL_STYLE, style & ~WS_VISIBLE);
      CallPrevious(message);
      ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) | WS_VISIBLE);
      ::RedrawWindow(wnd, nullptr, nullptr,
                     RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT);
      if (withCompanion) UpdateMDIParentFrame(true);
      if (SystemMenu != nullptr) SystemMenu->UpdateItems(true);
      return;
    }
    case SC_CLOSE:
      if (parent != nullptr) {
        if (flag && withCompanion) UpdateMDIParentFrame(true);
        // The parent's InMenu holds true only while the default close runs.
        parent->InMenu = true;
        CallPrevious(message);
        parent->InMenu = false;
        // The close can start destroying the child or the provider, so the hot element is reset
        // only when neither is being destroyed.
        if (!Form->ComponentState().Contains(csDestroying) &&
            !ComponentState().Contains(csDestroying))
          SetHotHT(0, false);
        if (flag && withCompanion) UpdateMDIParentFrame(true);
        return;
      }
      break;  // with no parent provider the child still closes
    case SC_KEYMENU:
      // SC_KEYMENU never reaches the default procedure for an MDI child.
      return;
    case SC_RESTORE: {
      // A child maximized on creation ignores restore completely.
      if (MDIChildMaximizedOnCreate) return;
      CallPrevious(message);
      FCommonData->BGChanged = true;
      HWND wnd = Form->Handle();
      // When the provider draws the non-client area, WS_SYSMENU is removed from the restored
      // child's style before its frame is redrawn.
      if (FDrawNonClientArea)
        ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) & ~WS_SYSMENU);
      ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
      if (parent != nullptr && parent->Form != nullptr) {
        // Every other child is visited: a maximized sibling is set to normal, and each sibling
        // with a handle has its frame redrawn.
        for (int i = 0; i < parent->Form->MDIChildCount(); ++i) {
          TCustomForm* child = parent->Form->MDIChildren(i);
          if (child == Form) continue;
          if (child->WindowState() == wsMaximized) child->SetWindowState(wsNormal);
          if (child->HandleAllocated())
            ::RedrawWindow(child->Handle(), nullptr, nullptr,
                           RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT);
        }
      }
      // The parent frame is renewed when the child left maximized or iconic.
      if (flag || wasIconic) UpdateMDIParentFrame(true);
      if (SystemMenu != nullptr) SystemMenu->UpdateItems(true);
      return;
    }
    default:
      break;
  }
  CallPrevious(message);
}

void TsSkinProvider::FormSysCommand(TMessage& message) {
  const WPARAM command = message.WParam & 0xFFF0;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (command == SC_MAXIMIZE) {
    // With the NativeBordersMaximized option, the border window is removed before maximizing.
    if (manager != nullptr && manager->Options()->GetBoolOption(TacOptions::NativeBordersMaximized))
      UpdateBorderForm(false);
    SetFormState(FFormState | FS_MAXIMIZING);
  }
  CallPrevious(message);
  if (command == SC_KEYMENU) {
    // When the command's low parameter word is 32 and the form has a skinned system menu and a
    // border, the menu drops below the icon. For example, with an origin of (100,50), a border
    // width of 8, a border height of 30 and an icon 16 tall, on a form that is not iconic, it
    // opens at (108,96).
    if (LOWORD(message.LParam) == 32 && SystemMenu != nullptr && HasSystemMenu() &&
        Form->BorderStyle() != bsNone) {
      const TPoint origin = FormLeftTop();
      const bool iconic = ::IsIconic(Form->Handle()) != FALSE;
      DropSysMenu(WindowBorderWidth(Form->Handle(), BorderForm, true) + origin.X,
                  origin.Y + BorderHeight(true) + (FIconRect.Bottom - FIconRect.Top) -
                      (iconic ? 16 : 0));
    }
    return;
  }
  // From here on, only maximize and restore continue.
  if (command != SC_MAXIMIZE && command != SC_RESTORE) return;
  // The new size has renewed the region and the image already (WM_SIZE).
  if (command == SC_MAXIMIZE) SetFormState(FFormState & ~FS_MAXIMIZING);
  // A restore from maximized ends what the minimize animation kept of the form.
  if (command == SC_RESTORE && MinimizedByAnimation()) FormTimer.reset();
  // The maximize button changes its glyph: it is made normal and repainted.
  if (SystemMenu != nullptr && SystemMenu->VisibleMax()) CurrentHT = HTMAXBUTTON;
  // Resets the hot element so the caption buttons repaint as normal.
  SetHotHT(0, true);
  HWND wnd = Form->Handle();
  if (command == SC_RESTORE) {
    FCommonData->BGChanged = true;
    // Restoring with extended borders allowed on a top-level framed form: an existing border
    // window is repositioned; otherwise one is made and the region applied.
    if (Form->BorderStyle() != bsNone && manager != nullptr && manager->ExtendedBorders() &&
        FAllowExtBorders && FDrawNonClientArea && Form->Parent() == nullptr) {
      FInAnimation = false;
      if (BorderForm != nullptr) {
        BorderForm->UpdateExBordersPos(true, 255);
      } else {
        UpdateBorderForm(true);
        ApplyWindowRegion(true, true);
      }
    }
  }
  // Framed forms redraw their frame and children. A borderless form has its window region removed
  // instead.
  if (Form->BorderStyle() != bsNone)
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
  else
    ::SetWindowRgn(wnd, nullptr, TRUE);
}

void TsSkinProvider::AC_WMNCLButtonDblClk(TMessage& message) {
  HWND wnd = Form->Handle();
  switch (message.WParam) {
    case HTCAPTION: {
      const bool iconic = ::IsIconic(wnd) != FALSE;
      const bool framed = Form->BorderStyle() != bsNone;
      // The click toggles the state when the system menu allows maximize or restore, or for a
      // borderless iconic form. A zoomed or iconic form gets SC_RESTORE, and any other form gets
      // SC_MAXIMIZE.
      if ((SystemMenu != nullptr && HasSystemMenu() &&
           (SystemMenu->EnabledMax() || SystemMenu->EnabledRestore())) ||
          (!framed && iconic)) {
        DeliverWindowMessage(wnd, WM_SYSCOMMAND,
                             ::IsZoomed(wnd) || iconic ? SC_RESTORE : SC_MAXIMIZE, 0);
        if (SystemMenu != nullptr) SystemMenu->UpdateItems(false);
      } else if (iconic) {
        DeliverWindowMessage(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        if (SystemMenu != nullptr) SystemMenu->UpdateItems(false);
      }
      // WParam is zeroed and the previous procedure is not called, so no default caption
      // double-click acts as well.
      message.WParam = 0;
      return;
    }
    case HTSYSMENU: {
      TsSkinManager* manager = FCommonData->ReadSkinManager();
      // Without skinned popups, FUpdating is set before the form closes.
      if (manager == nullptr || !manager->SkinnedPopups()) FCommonData->FUpdating = true;
      Form->Close();
      return;
    }
    default:
      CallPrevious(message);
  }
}

// Showing and hiding

void TsSkinProvider::AC_WMShowWindow(TMessage& message) {
  HWND wnd = Form->Handle();
  if (Form->FormStyle() != fsMDIChild) {
    // WParam 1 means the window is being shown.
    if (message.WParam == 1) {
      if (BorderForm != nullptr) BorderForm->ExBorderShowing = false;
      SetFormState(FFormState & ~FS_ANIMRESTORING);
      if (CompositionEnabled() && !FormAnimationRunning &&
          (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) == 0)
        ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
    }
    // When the owner closes, ShowAction remembers the state to return to: iconic gives saMinimize,
    // zoomed gives saMaximize, anything else saRestore. saIgnore is left as it is.
    if (message.LParam == SW_PARENTCLOSING && ShowAction != saIgnore)
      ShowAction = ::IsIconic(wnd) ? saMinimize : ::IsZoomed(wnd) ? saMaximize : saRestore;
    TsSkinManager* manager = FCommonData->ReadSkinManager();
    // When the main form reopens with its owner while the minimizing effect is active, only the
    // default handling runs; the after-show work below is skipped.
    if (message.LParam == SW_PARENTOPENING && manager != nullptr &&
        manager->AnimEffects()->Minimizing->FActive && Application != nullptr &&
        Application->MainForm() == Form) {
      CallPrevious(message);
      return;
    }
  }
  CallPrevious(message);
  if (message.WParam != 1) return;
  // A zoomed MDI child repaints its parent's menu, where a maximized child's menu is shown.
  if (Form->FormStyle() == fsMDIChild && ::IsZoomed(wnd)) {
    if (auto* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider)) parent->RepaintMenu();
  } else if (Form->FormStyle() == fsMDIForm) {
    // Children made before the parent was shown join the skin now.
    for (int i = 0; i < Form->MDIChildCount(); ++i) {
      TCustomForm* child = Form->MDIChildren(i);
      if (child->HandleAllocated() && !IsWindowSkinned(child->Handle()))
        SkinLayerRoutines().AutoSkinWindow(child->Handle(), String());
    }
  }
  // A form placed inside a parent control has its background marked changed on show.
  if (Form->Parent() != nullptr && Form->FormStyle() != fsMDIChild)
    FCommonData->BGChanged = true;
  // A visible window gets one SetWindowPos call with zero position and size.
  if (::IsWindowVisible(wnd)) ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, 0x70F);
}

void TsSkinProvider::AC_CMShowingChanged(TMessage& message) {
  HWND wnd = Form->HandleAllocated() ? Form->Handle() : nullptr;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  // When either non-client or client drawing is off, only items are added, the default runs and
  // redraw is restored; none of the animation work below happens.
  if (!FDrawNonClientArea || !FDrawClientArea) {
    if (FDrawClientArea && Adapter != nullptr) CtrlAdapter()->AddAllItems(Form);
    CallPrevious(message);
    if (CompositionEnabled() && Form->Showing() && wnd != nullptr) SetWindowRedraw(wnd, 1);
    FCommonData->FUpdating = false;
    if (CompositionEnabled() && wnd != nullptr)
      ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return;
  }
  if (!Form->Showing() || wnd == nullptr) {  // becoming hidden
    if (BorderForm != nullptr) {
      const TacFormHide* hide = manager != nullptr ? manager->AnimEffects()->FormHide : nullptr;
      // The snapshot needs FTime of at least 12; for example, an FTime of 11 divides to 0, and the
      // border window is freed instead.
      if (hide != nullptr && hide->FActive && hide->FTime / 12 != 0 && FAllowAnimation &&
          manager->Effects()->AllowAnimation)
        TakeSnapshot();
      else
        FreeBorderWindow();
    }
    CallPrevious(message);
    return;
  }
  ScaleMessageFormToManager(manager);
  if (Form->FormStyle() == fsMDIChild) {
    if (Adapter != nullptr) CtrlAdapter()->AddAllItems(Form);
    UpdateFormScrolls();
    CallPrevious(message);
    return;
  }
  // An MDI parent hooks its MDI handling before showing.
  if (Form->FormStyle() == fsMDIForm) HookMDI(true);
  SetDwmTransitionsDisabled(wnd, true, 0);
  SetFormState(FFormState & ~FS_ANIMCLOSING);
  if (BorderForm != nullptr) BorderForm->ExBorderShowing = false;
  // A leftover minimize timer is discarded as the form shows again.
  if (MinTimer() != nullptr) FormTimer.reset();
  const bool mainForm = Application != nullptr && Application->MainForm() == Form;
  if (PreviewMode && (mainForm || Application == nullptr || Application->MainForm() == nullptr))
    RegisterPreviewWindow(wnd);
  InitMenuLine();
  if (Adapter != nullptr) CtrlAdapter()->AddAllItems(Form);
  // The show animation needs the provider and the manager to allow it, an active FormShow effect,
  // no parent control, and a window that is not the preview window.
  const bool animate = FAllowAnimation && Form->Parent() == nullptr && manager != nullptr &&
                       manager->Effects()->AllowAnimation &&
                       manager->AnimEffects()->FormShow->FActive && wnd != PreviewWindowHandle;
  fAnimating = animate;
  Byte alpha = static_cast<Byte>(Form->AlphaBlend() ? Form->AlphaBlendValue() : 255);
  bool madeLayered = false;
  if (animate) {
    FCommonData->FUpdating = true;
    FInAnimation = true;
    // madeLayered records whether layering was added here. Only then are the region rects built
    // and the layering removed later.
    madeLayered = (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) == 0;
    SetWindowLayered(wnd, true, 0);
    if (madeLayered) {
      BuildRegionRects();
      if (!::IsZoomed(wnd)) ApplyWindowRegion(false, false);
    }
    // Visible child controls stop redrawing during the animation; redrawChildren turns them back
    // on.
    for (int i = 0; i < Form->ControlCount(); ++i)
      if (auto* child = dynamic_cast<TWinControl*>(Form->Controls(i));
          child != nullptr && child->Visible() && child->HandleAllocated())
        SetWindowRedraw(child->Handle(), 0);
  } else if (Form->Parent() == nullptr) {
    FCommonData->FUpdating = false;
  }
  if (manager != nullptr) UpdateBorderForm(manager->ExtendedBorders());
  // Marked while the form shows; a mark someone else set stays theirs to clear.
  const bool marked = animate && (FFormState & FS_ANIMSHOWING) == 0;
  if (marked) SetFormState(FFormState | FS_ANIMSHOWING);
  CallPrevious(message);
  if (marked) SetFormState(FFormState & ~FS_ANIMSHOWING);
  const auto redrawChildren = [&] {
    for (int i = 0; i < Form->ControlCount(); ++i)
      if (auto* child = dynamic_cast<TWinControl*>(Form->Controls(i));
          child != nullptr && child->Visible() && child->HandleAllocated())
        SetWindowRedraw(child->Handle(), 1);
  };
  // A skinned form, or one not animating, takes this path. An animation on a form that is no
  // longer skinned instead undoes the layering and redraws normally.
  if (FCommonData->Skinned() || !animate) {
    if (alpha != 255) alpha = static_cast<Byte>(Form->AlphaBlend() ? Form->AlphaBlendValue() : 255);
    UpdateFormScrolls();
    if (animate) {
      redrawChildren();
      if (madeLayered) RemoveLayeredStyle(wnd);
      fAnimating = false;
      // The hook gets the FormShow effect's time and mode and the alpha worked out above.
      ProviderShowAnimation(this, manager->AnimEffects()->FormShow->FTime, alpha,
                            manager->AnimEffects()->FormShow->FMode);
      // Shown, also when the animation found no image to show: the form paints itself from now on.
      FInAnimation = false;
      FCommonData->FUpdating = false;
    } else {
      NotifyChildrenParentUpdated(Form);
      ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    // LastClientRect records the client size as shown, anchored at (0,0).
    LastClientRect = TRect(0, 0, Form->ClientWidth(), Form->ClientHeight());
  } else {
    redrawChildren();
    RemoveLayeredStyle(wnd);
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
}

void TsSkinProvider::AC_CMVisibleChanged(TMessage& message) {
  // On the first show with RTInit set, initialization loads once, then the border window follows
  // ExtendedBordersWanted.
  if (message.WParam == 1 && RTInit) {
    RTInit = false;
    LoadInit();
    UpdateBorderForm(ExtendedBordersWanted());
  }
  CallPrevious(message);
  // Any nonzero WParam means shown; a form inside a parent only notifies its children. A hide
  // empties the cache, unless the form is being destroyed, and stops the animations.
  if (message.WParam != 0) {
    if (Form->Parent() != nullptr) NotifyChildrenParentUpdated(Form);
    return;
  }
  if (!Form->ComponentState().Contains(csDestroying)) FCommonData->EmptyCache();
  KillAnimations();
}

// The message dialog is laid out at 100 %: it takes the manager's scale from there.
void TsSkinProvider::ScaleMessageFormToManager(TsSkinManager* manager) {
  // Only a form whose class is named TMessageForm is rescaled, and from a base of 100.
  if (manager != nullptr && Form->ClassName() == StringView(u"TMessageForm"))
    manager->UpdateScale(Form, 100);
}

void TsSkinProvider::AC_CMVisibleChangedUnskinned(const TMessage& message) {
  if (FCommonData == nullptr) return;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (message.WParam == 1) ScaleMessageFormToManager(manager);
  if (message.WParam != 0) return;
  // An iconic form has nothing to show while it hides, so no snapshot is taken of it.
  if (!FDrawNonClientArea || (Application != nullptr && Application->Terminated()) ||
      !Form->HandleAllocated() || manager == nullptr || !manager->CommonSkinData.Active ||
      ::IsIconic(Form->Handle()))
    return;
  // Not taken when the manager is minimizing, when the hide animation is disallowed, when a
  // closing animation is already marked, or when the form has a parent.
  if (manager->ShowState != saMinimize && HideAnimationAllowed() &&
      (FFormState & FS_ANIMCLOSING) == 0 && Form->Parent() == nullptr) {
    SetFormState(FFormState | FS_ANIMCLOSING);
    // The last image as it stands: the border window shows it, or a snapshot window does.
    if (BorderForm != nullptr)
      ShowCacheInBorderWindow();
    else
      CoverForm = SkinLayerRoutines().CreateSnapshotForm(Form->Handle());
  }
}

void TsSkinProvider::AC_WMClose(TMessage& message) {
  // Decided before the default close runs. The snapshot is taken afterwards only if the close did
  // not start destroying the form.
  const bool snapshot = HideAnimationAllowed() && FDrawNonClientArea &&
                        (FFormState & FS_ANIMCLOSING) == 0 && Form->Parent() == nullptr;
  CallPrevious(message);
  if (snapshot && !Form->ComponentState().Contains(csDestroying)) TakeSnapshot();
}

void TsSkinProvider::AC_WMActivateApp(TMessage& message) {
  CallPrevious(message);
  // Any change in application activation closes an open drop-down form.
  if (OpenDropDownForm != nullptr && OpenDropDownForm->Visible()) OpenDropDownForm->Close();
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  // Continues only on activation with the minimizing effect active and no minimize in progress.
  if (message.WParam != 1 || manager == nullptr || !manager->AnimEffects()->Minimizing->FActive ||
      (FFormState & FS_ANIMMINIMIZING) != 0)
    return;
  if (BorderForm != nullptr) {
    // A disabled form keeps its border window where it is.
    if ((FFormState & FS_DISABLED) == 0) BorderForm->UpdateExBordersPos(false, 255);
    return;
  }
  TCustomForm* mainForm = Application != nullptr ? Application->MainForm() : nullptr;
  // A main form whose WindowState says minimized, while its window is neither iconic nor minimized
  // by the animation, is set back to normal and repainted completely.
  if (mainForm == Form && Form->WindowState() == wsMinimized && Form->HandleAllocated() &&
      !::IsIconic(Form->Handle()) && !MinimizedByAnimation()) {
    Form->SetWindowState(wsNormal);
    ::InvalidateRect(Form->Handle(), nullptr, TRUE);
    ::RedrawWindow(Form->Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  }
}

void TsSkinProvider::AC_WMQueryEndSession(TMessage& message) {
  // Messages are pumped until PendingAnimationCount reaches zero, so pending animations end before
  // the session query is answered. A terminated application skips the wait.
  ShutdownQueried = true;
  if (Application != nullptr && !Application->Terminated())
    while (PendingAnimationCount > 0) Application->ProcessMessages();
  CallPrevious(message);
}

void TsSkinProvider::AC_WMSettingChange(TMessage& message) {
  // Any setting change marks the background for repainting.
  FCommonData->BGChanged = true;
  // A minimized picture moves with the task bar when the work area changes.
  if (message.WParam == SPI_SETWORKAREA) {
    if (TacMinTimer* timer = MinTimer()) {
      FCommonData->BGChanged = true;
      // On a work-area change, the minimize target is worked out again, and the picture moves to
      // the new RectTo.
      timer->UpdateDstRect();
      timer->Motion.Place(timer->RectTo);
    }
  }
  CallPrevious(message);
}
