// The skin provider while its form changes state: system commands, sizing and placing, the
// maximized size, showing and hiding with the engine's animations, application activation and
// the end of the session. The border window, the form timer of the minimize animation and the
// MDI companion are not part of this library yet: their branches are the ones without them.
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
#include "skin/windows/ctrladapter_win.h"
#include "skin/windows/dwmaccess_win.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/moveblend_win.h"
#include "skin/windows/popupcontroller_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"

namespace {

// The system's own minimize and restore animation, off while the provider animates.
class TSystemAnimationOff {
 public:
  TSystemAnimationOff() : FWasOn(GetMinimizeAnimation()) { SetMinimizeAnimation(false); }
  ~TSystemAnimationOff() { SetMinimizeAnimation(FWasOn); }
  TSystemAnimationOff(const TSystemAnimationOff&) = delete;
  TSystemAnimationOff& operator=(const TSystemAnimationOff&) = delete;

 private:
  bool FWasOn;
};

// The MDI parent's update bracket of one child command: begun at most once, ended exactly once.
class TParentUpdate {
 public:
  explicit TParentUpdate(TsCommonData* parentData) : FData(parentData) {
    if (FData != nullptr) FData->BeginUpdate();
  }
  ~TParentUpdate() {
    if (FData != nullptr && TsCommonData::IsLive(FData)) FData->EndUpdate(true);
  }
  TParentUpdate(const TParentUpdate&) = delete;
  TParentUpdate& operator=(const TParentUpdate&) = delete;

 private:
  TsCommonData* FData;
};

bool StatesSizeable(HWND wnd) { return (::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_THICKFRAME) != 0; }

}  // namespace

TProviderShowAnimation ProviderShowAnimation = &AnimateFormShow;

void RemoveLayeredStyle(HWND wnd) {
  for (int attempt = 0; attempt < 4 && ::IsWindow(wnd); ++attempt) {
    const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    if ((style & WS_EX_LAYERED) == 0) return;
    ::SetLastError(0);
    if (::SetWindowLongPtrW(wnd, GWL_EXSTYLE, style & ~WS_EX_LAYERED) != 0 ||
        ::GetLastError() == 0)
      return;
  }
}

bool TsSkinProvider::StateRow(TMessage& message) {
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
  return FGripMode == gmRightBottom && Form->HandleAllocated() && !::IsZoomed(Form->Handle()) &&
         StatesSizeable(Form->Handle());
}

bool TsSkinProvider::HideAnimationAllowed() {
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  return FAllowAnimation && manager != nullptr && manager->AnimEffects()->FormHide->FActive &&
         manager->Effects()->AllowAnimation;
}

// The form's last image kept for the hide animation, in a window of its own.
void TsSkinProvider::TakeSnapshot() {
  SetFormState(FFormState | FS_ANIMCLOSING);
  TSkinLayerRoutines& routines = SkinLayerRoutines();
  if (TBitmap* image = routines.MakeFormImage(this, true)) FCommonData->FCacheBmp.reset(image);
  SetFormState(FFormState & ~FS_ANIMCLOSING);
  FCommonData->BGChanged = false;
  if (BorderForm == nullptr && Form->HandleAllocated())
    CoverForm = routines.CreateSnapshotForm(Form->Handle());
}

// System commands

void TsSkinProvider::AC_WMSysCommand(TMessage& message) {
  const bool mainForm = Application != nullptr && Application->MainForm() == Form;
  const bool iconic = Form->HandleAllocated() && ::IsIconic(Form->Handle());
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (Form->FormStyle() != fsMDIChild) {
    const WPARAM command = message.WParam & 0xFFFF;
    if (command == 0xF012) {  // moved by the caption
      Form->Repaint();
    } else if ((command & 0xFFF0) == SC_MINIMIZE) {
      if (!mainForm && manager != nullptr && manager->AnimEffects()->Minimizing->FActive) {
        TSystemAnimationOff off;
        SkinLayerRoutines().AnimateMinimize(this);
        CallPrevious(message);
        return;
      }
    } else if ((command & 0xFFF0) == SC_RESTORE) {
      if ((FFormState & FS_ANIMCLOSING) != 0) {
        SetFormState((FFormState | FS_RESTORING) & ~FS_ANIMCLOSING);
        {
          TSystemAnimationOff off;
          CallPrevious(message);
        }
        SetFormState(FFormState & ~FS_RESTORING);
        return;
      }
      if ((Application != nullptr && Application->MainFormOnTaskBar()) || !mainForm) {
        if (iconic) {
          SetFormState(FFormState | FS_RESTORING);
          {
            TSystemAnimationOff off;
            RgnChanged = true;
            SkinLayerRoutines().AnimateRestore(this);
            FCommonData->BGChanged = true;
            CallPrevious(message);
          }
          SetFormState(FFormState & ~FS_RESTORING);
          return;
        }
      }
    } else if ((command & 0xFFF0) != SC_MAXIMIZE && Application != nullptr &&
               Application->MainFormOnTaskBar() && mainForm && iconic &&
               Form->Parent() == nullptr && CompositionEnabled() && BorderForm == nullptr) {
      CallPrevious(message);
      ::RedrawWindow(Form->Handle(), nullptr, nullptr,
                     RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
      ::InvalidateRect(Form->Handle(), nullptr, TRUE);
      return;
    }
  }
  if (Form->FormStyle() == fsMDIChild)
    MDIChildSysCommand(message);
  else if (Form->FormStyle() == fsMDIForm) {
    CallPrevious(message);
    const WPARAM command = message.WParam;
    if ((command == SC_MINIMIZE || command == SC_MAXIMIZE || command == SC_RESTORE) &&
        MDIParentProvider != nullptr && MDIParentProvider->FCommonData != nullptr) {
      MDIParentProvider->FCommonData->BGChanged = true;
      if (auto* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider))
        parent->FLinesCount = -1;
      MDIParentProvider->ProcessMessage(WM_NCPAINT, 0, 0);
    }
  } else {
    FormSysCommand(message);
  }
  if ((message.WParam & 0xFFF0) == SC_MINIMIZE && manager != nullptr &&
      manager->AnimEffects()->Minimizing->FActive)
    fAnimating = false;
}

void TsSkinProvider::MDIChildSysCommand(TMessage& message) {
  const bool maximized = Form->HandleAllocated() && ::IsZoomed(Form->Handle());
  const WPARAM command = message.WParam & 0xFFF0;
  TsSkinProvider* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider);
  // Each update the parent is put into here ends once the command is done.
  TParentUpdate update(maximized && command != SC_MAXIMIZE && parent != nullptr
                           ? parent->FCommonData
                           : nullptr);
  switch (command) {
    case SC_MINIMIZE:
      CallPrevious(message);
      if (SystemMenu != nullptr) SystemMenu->UpdateItems(true);
      FCommonData->BGChanged = true;
      return;
    case SC_MAXIMIZE: {
      MDIChildProvider = this;
      HWND wnd = Form->Handle();
      const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
      ::SetWindowLongPtrW(wnd, GWL_STYLE, style & ~WS_VISIBLE);
      CallPrevious(message);
      ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) | WS_VISIBLE);
      ::RedrawWindow(wnd, nullptr, nullptr,
                     RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT);
      if (SystemMenu != nullptr) SystemMenu->UpdateItems(true);
      return;
    }
    case SC_CLOSE:
      if (parent != nullptr) {
        parent->InMenu = true;
        CallPrevious(message);
        parent->InMenu = false;
        if (!Form->ComponentState().Contains(csDestroying) &&
            !ComponentState().Contains(csDestroying))
          SetHotHT(0, false);
        return;
      }
      break;  // with no parent provider the child still closes
    case SC_KEYMENU:
      return;
    case SC_RESTORE: {
      if (MDIChildMaximizedOnCreate) return;
      CallPrevious(message);
      FCommonData->BGChanged = true;
      HWND wnd = Form->Handle();
      if (FDrawNonClientArea)
        ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) & ~WS_SYSMENU);
      ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
      if (parent != nullptr && parent->Form != nullptr) {
        for (int i = 0; i < parent->Form->MDIChildCount(); ++i) {
          TCustomForm* child = parent->Form->MDIChildren(i);
          if (child == Form) continue;
          if (child->WindowState() == wsMaximized) child->SetWindowState(wsNormal);
          if (child->HandleAllocated())
            ::RedrawWindow(child->Handle(), nullptr, nullptr,
                           RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT);
        }
      }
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
  if (command == SC_MAXIMIZE) SetFormState(FFormState | FS_MAXIMIZING);
  CallPrevious(message);
  if (command == SC_KEYMENU) {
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
  if (command != SC_MAXIMIZE && command != SC_RESTORE) return;
  // The new size has renewed the region and the image already (WM_SIZE).
  if (command == SC_MAXIMIZE) SetFormState(FFormState & ~FS_MAXIMIZING);
  // The maximize button changes its glyph: it is made normal and repainted.
  if (SystemMenu != nullptr && SystemMenu->VisibleMax()) CurrentHT = HTMAXBUTTON;
  SetHotHT(0, true);
  if (command == SC_RESTORE) FCommonData->BGChanged = true;
  if (Form->BorderStyle() != bsNone)
    ::RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
  else
    ::SetWindowRgn(Form->Handle(), nullptr, TRUE);
}

void TsSkinProvider::AC_WMNCLButtonDblClk(TMessage& message) {
  HWND wnd = Form->Handle();
  switch (message.WParam) {
    case HTCAPTION: {
      const bool iconic = ::IsIconic(wnd) != FALSE;
      const bool framed = Form->BorderStyle() != bsNone;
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
      message.WParam = 0;
      return;
    }
    case HTSYSMENU: {
      TsSkinManager* manager = FCommonData->ReadSkinManager();
      if (manager == nullptr || !manager->SkinnedPopups()) FCommonData->FUpdating = true;
      Form->Close();
      return;
    }
    default:
      CallPrevious(message);
  }
}

// Sizing

void TsSkinProvider::AC_WMSize(TMessage& message) {
  KillAnimations();
  HWND wnd = Form->Handle();
  if (FCommonData->ReadUpdating() || !::IsWindowVisible(wnd) ||
      (FFormState & FS_ANIMRESTORING) != 0) {
    RgnChanged = true;
    FCommonData->BGChanged = true;
    CallPrevious(message);
    return;
  }
  InvalidateShrunkCorners();
  FGlow1.reset();
  FGlow2.reset();
  FLinesCount = -1;
  // A size change ends a move with blending: the form is whole again at its new size.
  if ((FFormState & FS_BLENDMOVING) != 0) FinishBlendMove(*this, nullptr);
  const TSize oldSize{LastClientRect.Right, LastClientRect.Bottom};
  const bool holdPaint = Form->Parent() == nullptr && FDrawClientArea;
  const bool wasUpdating = FCommonData->FUpdating;
  if (holdPaint) FCommonData->FUpdating = true;
  CallPrevious(message);
  if (holdPaint) FCommonData->FUpdating = wasUpdating;
  if (!FormAnimationRunning) {
    if (!Form->Showing() || ::IsIconic(wnd)) {
      FCommonData->BGChanged = true;
    } else if (!FCommonData->BGChanged && !CacheSizeChanged()) {
      // The image still fits: only forms whose region follows their parent renew it.
      if (Form->FormStyle() == fsMDIForm || Form->FormStyle() == fsMDIChild ||
          Form->Parent() != nullptr) {
        BuildRegionRects();
        ApplyWindowRegion(true, true);
      }
    } else {
      FCommonData->BGChanged = true;
      const bool cacheLarger = FCommonData->FCacheBmp != nullptr &&
                               (FCommonData->FCacheBmp->Width() > Form->Width() ||
                                FCommonData->FCacheBmp->Height() > Form->Height());
      if (FDrawNonClientArea) {
        RgnChanged = true;
        BuildRegionRects();
        ApplyWindowRegion(true, true);
        if (!FCommonData->ReadUpdating()) {
          // Children whose background stretches with the form repaint when it does.
          if (TsSkinManager* manager = FCommonData->ReadSkinManager()) {
            const std::uint16_t type = SectionBGType(*manager, FCommonData->SkinIndex);
            if ((BGDependsOnHeight(type) && oldSize.cy != Form->ClientHeight()) ||
                (BGDependsOnWidth(type) && oldSize.cx != Form->ClientWidth())) {
              TMessage repaint{SM_SKINCMD, MAKEWPARAM(1, SKINCMD_REPAINTIFMOVED), 0, 0};
              BroadcastToChildControls(Form, repaint);
            }
          }
          ::RedrawWindow(wnd, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW | RDW_NOFRAME);
          NotifyChildrenParentUpdated(Form);
        }
      } else if (cacheLarger) {
        ::InvalidateRect(wnd, nullptr, FALSE);
      }
    }
  }
  LastClientRect = TRect(0, 0, Form->ClientWidth(), Form->ClientHeight());
}

// A smaller client area leaves the grip and the right-hand corner images where they were.
void TsSkinProvider::InvalidateShrunkCorners() {
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager == nullptr) return;
  HWND wnd = Form->Handle();
  const std::int32_t width = Form->ClientWidth();
  const std::int32_t height = Form->ClientHeight();
  const bool empty = LastClientRect.Right <= LastClientRect.Left ||
                     LastClientRect.Bottom <= LastClientRect.Top;
  const bool shrank = width < LastClientRect.Right || height < LastClientRect.Bottom;
  const auto element = [&](std::int32_t index) -> const TsMaskData* {
    return index >= 0 && static_cast<std::size_t>(index) < manager->ma.size()
               ? &manager->ma[static_cast<std::size_t>(index)]
               : nullptr;
  };
  if (const TsMaskData* grip = element(manager->ConstData.GripRightBottom);
      grip != nullptr && GripVisible() && shrank) {
    RECT r{width - grip->Width, height - grip->Height, width, height};
    ::InvalidateRect(wnd, &r, FALSE);
  }
  if (!shrank && !empty) return;
  for (const char16_t* name : {u"IMGTOPRIGHT", u"IMGBTMRIGHT"}) {
    const TsMaskData* corner =
        element(manager->GetMaskIndex(FCommonData->SkinSection(), StringView(name)));
    if (corner == nullptr) continue;
    RECT r{LastClientRect.Right - corner->Width, LastClientRect.Bottom - corner->Height,
           LastClientRect.Right, LastClientRect.Bottom};
    ::InvalidateRect(wnd, &r, FALSE);
  }
}

void TsSkinProvider::AC_WMWindowPosChanging(TMessage& message) {
  auto* pos = reinterpret_cast<WINDOWPOS*>(message.LParam);
  if (Form->ComponentState().Contains(csLoading) || Form->FormStyle() == fsMDIChild) {
    SetFormState(FFormState & ~FS_ANIMCLOSING);
    CallPrevious(message);
    return;
  }
  // A form dragged near the edges of the work area or of other skinned forms snaps to them.
  if (pos != nullptr && FScreenSnap && Form->HandleAllocated() && Form->Showing() &&
      Form->WindowState() != wsMaximized && (pos->flags & SWP_NOMOVE) == 0 && (pos->x != 0 || pos->y != 0)) {
    std::int32_t x = pos->x, y = pos->y;
    SnapPosition(x, y);
    pos->x = x;
    pos->y = y;
  }
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (pos != nullptr && manager != nullptr && LayeredWindowsAvailable() && FDrawNonClientArea &&
      !SkipAnimation) {
    if (((pos->flags & SWP_HIDEWINDOW) != 0 || pos->x == -32000) &&
        FCommonData->FCacheBmp != nullptr) {
      if (!::IsIconic(Form->Handle()) && manager->ShowState != saMinimize &&
          HideAnimationAllowed() && (FFormState & FS_ANIMCLOSING) == 0 &&
          Form->Parent() == nullptr)
        TakeSnapshot();
    } else if ((pos->flags & SWP_SHOWWINDOW) != 0 && ::IsWindowVisible(Form->Handle())) {
      ::SetWindowPos(Form->Handle(), nullptr, 0, 0, 0, 0, 0x70F);
    }
  }
  CallPrevious(message);
}

void TsSkinProvider::AC_WMWindowPosChanged(TMessage& message) {
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager == nullptr || !LayeredWindowsAvailable() || !FDrawNonClientArea) {
    CallPrevious(message);
    return;
  }
  UpdateSysExHeight();
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(message.LParam);
  const bool mainForm = Application != nullptr && Application->MainForm() == Form;
  if (pos != nullptr && (pos->flags & SWP_HIDEWINDOW) != 0 && !SkipAnimation &&
      FCommonData->FCacheBmp != nullptr && !::IsIconic(Form->Handle())) {
    if (manager->ShowState != saMinimize || !mainForm) {
      if (HideAnimationAllowed() && manager->ShowState != saMinimize &&
          Form->Parent() == nullptr && Form->FormStyle() != fsMDIChild) {
        const bool composition = CompositionEnabled();
        if (composition) SetWindowLayered(Form->Handle(), true, 1);
        CallPrevious(message);
        SkipAnimation = true;
        AnimateFormHide(this);
        if (Application != nullptr && Application->Terminated()) return;
        if (composition) RemoveLayeredStyle(Form->Handle());
        SkipAnimation = false;
        return;
      }
    } else if (manager->AnimEffects()->Minimizing->FActive) {
      CallPrevious(message);
      fAnimating = false;
      return;
    }
  }
  CallPrevious(message);
}

void TsSkinProvider::AC_WMWindowPosChangedUnskinned(const TMessage& message) {
  TsSkinManager* manager = FCommonData != nullptr ? FCommonData->ReadSkinManager() : nullptr;
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(message.LParam);
  if (manager == nullptr || !manager->Active() || !LayeredWindowsAvailable() || pos == nullptr ||
      (pos->flags & SWP_HIDEWINDOW) == 0 || !FAllowAnimation || !Form->HandleAllocated() ||
      ::IsIconic(Form->Handle()) || SkipAnimation || !FDrawNonClientArea ||
      !manager->Effects()->AllowAnimation || !manager->AnimEffects()->FormHide->FActive)
    return;
  SkipAnimation = true;
  AnimateFormHide(this);
  RemoveLayeredStyle(Form->Handle());
  SkipAnimation = false;
}

void TsSkinProvider::AC_WMGetMinMaxInfo(TMessage& message) {
  auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam);
  if (info != nullptr && FDrawNonClientArea && Form->BorderStyle() != bsNone &&
      Form->FormStyle() != fsMDIChild && Form->Parent() == nullptr) {
    const TRect area = GetFormWorkArea(Form);
    const std::int32_t a = WindowBorderWidth(Form->Handle(), nullptr, false);
    // A border window's title taller than the system caption + 4 lies partly above the work
    // area when maximized, by that excess.
    std::int32_t b = 0;
    TsSkinManager* manager = FCommonData->ReadSkinManager();
    const bool maximizing = (FFormState & FS_MAXIMIZING) != 0;
    const bool nativeMaximized =
        manager != nullptr && manager->Options()->GetBoolOption(TacOptions::NativeBordersMaximized);
    if (BorderForm != nullptr && !(Form->WindowState() == wsMaximized && !UseExtBorders()) &&
        !(maximizing && nativeMaximized) &&
        (::GetWindowLongPtrW(Form->Handle(), GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
      b = ExtTitleExcess(FrameInputs(), true);
      FSysExHeight = maximizing && b > 0;
    }
    info->ptMaxPosition = POINT{-a, b - a};
    info->ptMaxSize = POINT{area.Right - area.Left + 2 * a, area.Bottom - area.Top + 2 * a - b};
    message.Result = 0;
  }
  CallPrevious(message);
}

// Showing and hiding

void TsSkinProvider::AC_WMShowWindow(TMessage& message) {
  HWND wnd = Form->Handle();
  if (Form->FormStyle() != fsMDIChild) {
    if (message.WParam == 1) {
      SetFormState(FFormState & ~FS_ANIMRESTORING);
      if (CompositionEnabled() && !FormAnimationRunning &&
          (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) == 0)
        ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
    }
    if (message.LParam == SW_PARENTCLOSING && ShowAction != saIgnore)
      ShowAction = ::IsIconic(wnd) ? saMinimize : ::IsZoomed(wnd) ? saMaximize : saRestore;
    TsSkinManager* manager = FCommonData->ReadSkinManager();
    if (message.LParam == SW_PARENTOPENING && manager != nullptr &&
        manager->AnimEffects()->Minimizing->FActive && Application != nullptr &&
        Application->MainForm() == Form) {
      CallPrevious(message);
      return;
    }
  }
  CallPrevious(message);
  if (message.WParam != 1) return;
  if (Form->Parent() != nullptr && Form->FormStyle() != fsMDIChild)
    FCommonData->BGChanged = true;
  if (::IsWindowVisible(wnd)) ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, 0x70F);
}

void TsSkinProvider::AC_CMShowingChanged(TMessage& message) {
  HWND wnd = Form->HandleAllocated() ? Form->Handle() : nullptr;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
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
  if (Form->FormStyle() == fsMDIForm) HookMDI(true);
  SetDwmTransitionsDisabled(wnd, true, 0);
  SetFormState(FFormState & ~FS_ANIMCLOSING);
  const bool mainForm = Application != nullptr && Application->MainForm() == Form;
  if (PreviewMode && (mainForm || Application == nullptr || Application->MainForm() == nullptr))
    RegisterPreviewWindow(wnd);
  if (Adapter != nullptr) CtrlAdapter()->AddAllItems(Form);
  const bool animate = FAllowAnimation && Form->Parent() == nullptr && manager != nullptr &&
                       manager->Effects()->AllowAnimation &&
                       manager->AnimEffects()->FormShow->FActive && wnd != PreviewWindowHandle;
  fAnimating = animate;
  Byte alpha = static_cast<Byte>(Form->AlphaBlend() ? Form->AlphaBlendValue() : 255);
  bool madeLayered = false;
  if (animate) {
    FCommonData->FUpdating = true;
    FInAnimation = true;
    madeLayered = (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) == 0;
    SetWindowLayered(wnd, true, 0);
    if (madeLayered) {
      BuildRegionRects();
      if (!::IsZoomed(wnd)) ApplyWindowRegion(false, false);
    }
    for (int i = 0; i < Form->ControlCount(); ++i)
      if (auto* child = dynamic_cast<TWinControl*>(Form->Controls(i));
          child != nullptr && child->Visible() && child->HandleAllocated())
        SetWindowRedraw(child->Handle(), 0);
  } else if (Form->Parent() == nullptr) {
    FCommonData->FUpdating = false;
  }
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
  if (FCommonData->Skinned() || !animate) {
    if (alpha != 255) alpha = static_cast<Byte>(Form->AlphaBlend() ? Form->AlphaBlendValue() : 255);
    UpdateFormScrolls();
    if (animate) {
      redrawChildren();
      if (madeLayered) RemoveLayeredStyle(wnd);
      fAnimating = false;
      ProviderShowAnimation(this, manager->AnimEffects()->FormShow->FTime, alpha,
                            manager->AnimEffects()->FormShow->FMode);
      // Shown, also when the animation found no image to show: the form paints itself from now on.
      FInAnimation = false;
      FCommonData->FUpdating = false;
    } else {
      NotifyChildrenParentUpdated(Form);
      ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    LastClientRect = TRect(0, 0, Form->ClientWidth(), Form->ClientHeight());
  } else {
    redrawChildren();
    RemoveLayeredStyle(wnd);
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
}

void TsSkinProvider::AC_CMVisibleChanged(TMessage& message) {
  if (message.WParam == 1 && RTInit) {
    RTInit = false;
    LoadInit();
  }
  CallPrevious(message);
  if (message.WParam != 0) {
    if (Form->Parent() != nullptr) NotifyChildrenParentUpdated(Form);
    return;
  }
  if (!Form->ComponentState().Contains(csDestroying)) FCommonData->EmptyCache();
  KillAnimations();
}

// The message dialog is laid out at 100 %: it takes the manager's scale from there.
void TsSkinProvider::ScaleMessageFormToManager(TsSkinManager* manager) {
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
  if (manager->ShowState != saMinimize && HideAnimationAllowed() &&
      (FFormState & FS_ANIMCLOSING) == 0 && Form->Parent() == nullptr) {
    SetFormState(FFormState | FS_ANIMCLOSING);
    CoverForm = SkinLayerRoutines().CreateSnapshotForm(Form->Handle());
  }
}

void TsSkinProvider::AC_WMClose(TMessage& message) {
  const bool snapshot = HideAnimationAllowed() && FDrawNonClientArea &&
                        (FFormState & FS_ANIMCLOSING) == 0 && Form->Parent() == nullptr;
  CallPrevious(message);
  if (snapshot && !Form->ComponentState().Contains(csDestroying)) TakeSnapshot();
}

void TsSkinProvider::AC_WMActivateApp(TMessage& message) {
  CallPrevious(message);
  if (OpenDropDownForm != nullptr && OpenDropDownForm->Visible()) OpenDropDownForm->Close();
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (message.WParam != 1 || manager == nullptr || !manager->AnimEffects()->Minimizing->FActive ||
      (FFormState & FS_ANIMMINIMIZING) != 0 || BorderForm != nullptr)
    return;
  TCustomForm* mainForm = Application != nullptr ? Application->MainForm() : nullptr;
  if (mainForm == Form && Form->WindowState() == wsMinimized && Form->HandleAllocated() &&
      !::IsIconic(Form->Handle())) {
    Form->SetWindowState(wsNormal);
    ::InvalidateRect(Form->Handle(), nullptr, TRUE);
    ::RedrawWindow(Form->Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  }
}

void TsSkinProvider::AC_WMQueryEndSession(TMessage& message) {
  ShutdownQueried = true;
  if (Application != nullptr && !Application->Terminated())
    while (PendingAnimationCount > 0) Application->ProcessMessages();
  CallPrevious(message);
}

void TsSkinProvider::AC_WMSettingChange(TMessage& message) {
  FCommonData->BGChanged = true;
  CallPrevious(message);
}
