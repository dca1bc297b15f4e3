// The skin provider while its form is sized and placed: the new size's image and region, the
// border window kept hugging the form (and behind it) through every size, move and z-order
// change, a stretch by the border window given up when the form is moved, and the maximized
// size that leaves a taller extended title partly above the work area.
#include <algorithm>

#include "skin/controls/scrollwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/glowform.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/windows/borderform_win.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/minimizeanim_win.h"
#include "skin/windows/moveblend_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"

namespace {

// Placements of the border window or the form that change nothing but the z-order, quietly.
constexpr UINT BehindQuietly = 0x61B;
constexpr UINT BehindQuietlyShown = 0x65B;

bool NativeBordersMaximized(TsSkinManager* manager) {
  return manager != nullptr && manager->Options()->GetBoolOption(TacOptions::NativeBordersMaximized);
}

HWND BorderWindowOf(TacBorderFormBase* border) {
  return border != nullptr && border->AForm != nullptr && border->AForm->HandleAllocated()
             ? border->AForm->Handle()
             : nullptr;
}

}  // namespace

bool TsSkinProvider::FormScrollsVisible() const {
  const TacScrollWnd* bars = FormScrolls();
  return bars != nullptr && (bars->ScrollVisible(true) || bars->ScrollVisible(false));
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
    } else if ((!FCommonData->BGChanged && !CacheSizeChanged()) ||
               (::IsIconic(wnd) && InAero)) {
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
        ResizeFrame(oldSize);
      } else if (cacheLarger) {
        ::InvalidateRect(wnd, nullptr, FALSE);
      }
    }
  }
  LastClientRect = TRect(0, 0, Form->ClientWidth(), Form->ClientHeight());
}

// The frame of the new size: the border window re-placed around it (or the region cut anew),
// then the form repainted.
void TsSkinProvider::ResizeFrame(TSize oldSize) {
  HWND wnd = Form->Handle();
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (BorderForm != nullptr && ::IsZoomed(wnd) && NativeBordersMaximized(manager))
    UpdateBorderForm(false);
  if (BorderForm != nullptr) {
    if (BorderForm->AForm == nullptr) BorderForm->CreateNewForm();
    if (!FormScrollsVisible() && FResizeMode == rmStandard) {
      SetFormState(FFormState | FS_SIZING);
      BorderForm->UpdateExBordersPos(true, 255);
      SetFormState(FFormState & ~FS_SIZING);
    }
    FCommonData->FUpdating = true;
    BorderForm->ExBorderShowing = true;
    // The form's own code may keep the border window under a window of its choice.
    const auto after = reinterpret_cast<HWND>(
        ::SendMessageW(wnd, SM_SKINCMD, MAKEWPARAM(0, SKINCMD_GETBORDERZORDER), 0));
    if (HWND border = BorderWindowOf(BorderForm))
      ::SetWindowPos(border, after != nullptr ? after : HWND_TOP, 0, 0, 0, 0, BehindQuietly);
    BorderForm->ExBorderShowing = false;
    RgnChanged = true;
    ::SendMessageW(wnd, SM_SKINCMD, MAKEWPARAM(0, SKINCMD_BORDERPLACED), 1);
    ApplyWindowRegion(true, true);
    FCommonData->FUpdating = false;
  } else {
    RgnChanged = true;
    BuildRegionRects();
    ApplyWindowRegion(true, true);
  }
  if (FCommonData->ReadUpdating()) return;
  // Children whose background stretches with the form repaint when it does.
  if (manager != nullptr) {
    const std::uint16_t type = SectionBGType(*manager, FCommonData->SkinIndex);
    if ((BGDependsOnHeight(type) && oldSize.cy != Form->ClientHeight()) ||
        (BGDependsOnWidth(type) && oldSize.cx != Form->ClientWidth())) {
      TMessage repaint{SM_SKINCMD, MAKEWPARAM(1, SKINCMD_REPAINTIFMOVED), 0, 0};
      BroadcastToChildControls(Form, repaint);
    }
  }
  if (BorderForm == nullptr || FormScrollsVisible()) {
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW | RDW_NOFRAME);
  } else {
    if (BorderForm->AForm == nullptr) BorderForm->CreateNewForm();
    const bool frame = Form->BorderWidth() != 0 || Form->Menu() != nullptr;
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | (frame ? RDW_FRAME : 0));
    if (HWND border = BorderWindowOf(BorderForm)) {
      ::SetWindowPos(border, wnd, 0, 0, 0, 0, BehindQuietly);
      ::SetWindowRgn(border, BorderForm->MakeRgn(0, 0), TRUE);
      BorderForm->ExBorderShowing = false;
    } else {
      ApplyWindowRegion(false, false);
    }
  }
  NotifyChildrenParentUpdated(Form);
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

// Placing

void TsSkinProvider::AC_WMWindowPosChanging(TMessage& message) {
  auto* pos = reinterpret_cast<WINDOWPOS*>(message.LParam);
  if (RgnChanging || Form->ComponentState().Contains(csLoading) ||
      Form->FormStyle() == fsMDIChild) {
    SetFormState(FFormState & ~FS_ANIMCLOSING);
    if (pos != nullptr) GrowBorderAhead(*pos);
    CallPrevious(message);
    return;
  }
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (pos != nullptr && Form->HandleAllocated() && !::IsZoomed(Form->Handle()) &&
      (pos->flags & SWP_NOMOVE) == 0 && (pos->x != 0 || pos->y != 0)) {
    if (NativeBordersMaximized(manager) && Form->WindowState() == wsNormal && BorderForm == nullptr &&
        UseExtBorders() && ::IsWindowVisible(Form->Handle()))
      UpdateBorderForm(true);
    // A form dragged near the edges of the work area or of other skinned forms snaps to them.
    if (FScreenSnap && Form->Showing()) {
      std::int32_t x = pos->x, y = pos->y;
      SnapPosition(x, y);
      pos->x = x;
      pos->y = y;
    }
    if ((FFormState & (FS_MAXHEIGHT | FS_MAXWIDTH)) != 0) {
      EndStretch(*pos);
      message.Result = 0;
      return;
    }
  }
  if (pos != nullptr && manager != nullptr && LayeredWindowsAvailable() && FDrawNonClientArea &&
      !SkipAnimation) {
    if (((pos->flags & SWP_HIDEWINDOW) != 0 || pos->x == -32000) &&
        FCommonData->FCacheBmp != nullptr) {
      if (!::IsIconic(Form->Handle()) && manager->ShowState != saMinimize &&
          HideAnimationAllowed() && (FFormState & FS_ANIMCLOSING) == 0 &&
          Form->Parent() == nullptr)
        TakeSnapshot();
    } else if ((pos->flags & SWP_SHOWWINDOW) != 0) {
      if (BorderForm != nullptr && BorderForm->AForm == nullptr) {
        BorderForm->CreateNewForm();
        BorderForm->ExBorderShowing = false;
        BorderForm->UpdateExBordersPos(true, 255);
      }
      if (::IsWindowVisible(Form->Handle())) ::SetWindowPos(Form->Handle(), nullptr, 0, 0, 0, 0, 0x70F);
    }
  }
  CallPrevious(message);
}

// A size change the form's own code makes while the region is changing: the border window takes
// the new size's region first, so that the form never shows outside it.
void TsSkinProvider::GrowBorderAhead(WINDOWPOS& pos) {
  const HWND border = BorderWindowOf(BorderForm);
  if (border == nullptr || pos.cx == 0 || pos.cy == 0 || (pos.flags & SWP_NOACTIVATE) == 0 ||
      (pos.flags & (SWP_NOSIZE | SWP_NOMOVE)) != 0 || (FFormState & FS_ANIMMINIMIZING) != 0)
    return;
  if (pos.cx >= LastClientRect.Right && pos.cy >= LastClientRect.Bottom) return;
  if (FormScrollsVisible()) return;
  if (::IsIconic(Form->Handle())) {
    FCommonData->BGChanged = true;
    BorderForm->UpdateExBordersPos(true, 255);
    return;
  }
  SetFormState(FFormState | FS_SIZING);
  ::SetWindowRgn(border, BorderForm->MakeRgn(pos.cx, pos.cy), TRUE);
  ::SetWindowPos(Form->Handle(), border, 0, 0, 0, 0, BehindQuietly);
  SetFormState(FFormState & ~FS_SIZING);
}

// A form the border window stretched to the work area's height is moved: it takes its own top
// and height back (the bottom edge stays when only the left moves). A horizontal stretch just
// ends.
void TsSkinProvider::EndStretch(WINDOWPOS& pos) {
  if ((FFormState & FS_MAXHEIGHT) != 0) {
    const auto* border = dynamic_cast<const TacBorderForm*>(BorderForm);
    if (border != nullptr && border->StoredHeight > 0) {
      if ((pos.flags & SWP_NOSIZE) != 0) {
        pos.cx = Form->Width();
        pos.cy = Form->Height();
        pos.flags &= ~SWP_NOSIZE;
      }
      if (Form->Top() == pos.y) {
        pos.y = border->StoredTop;
        pos.cy -= border->StoredTop - Form->Top();
      } else {
        pos.cy = border->StoredHeight;
      }
    }
  }
  SetFormState(FFormState & ~(FS_MAXHEIGHT | FS_MAXWIDTH));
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
  HWND wnd = Form->Handle();
  if (pos != nullptr && (pos->flags & SWP_HIDEWINDOW) != 0 && !SkipAnimation &&
      FCommonData->FCacheBmp != nullptr && !::IsIconic(wnd)) {
    if (manager->ShowState != saMinimize || !mainForm) {
      if (HideAnimationAllowed() && manager->ShowState != saMinimize &&
          Form->Parent() == nullptr && Form->FormStyle() != fsMDIChild) {
        const bool composition = CompositionEnabled();
        if (composition) SetWindowLayered(wnd, true, 1);
        CallPrevious(message);
        SkipAnimation = true;
        AnimateFormHide(this);
        if (Application != nullptr && Application->Terminated()) return;
        if (composition) RemoveLayeredStyle(wnd);
        SkipAnimation = false;
        return;
      }
      FreeBorderWindow();
    } else if (manager->AnimEffects()->Minimizing->FActive) {
      CallPrevious(message);
      fAnimating = false;
      return;
    }
  }
  CallPrevious(message);
  if (FInAnimation || BorderForm == nullptr || pos == nullptr) return;
  if (!::IsWindowVisible(wnd) || ::IsIconic(wnd)) {
    if ((FFormState & (FS_ANIMMINIMIZING | FS_ANIMRESTORING)) == 0 && ::IsIconic(wnd) &&
        !(Application != nullptr && Application->Terminated()) && mainForm &&
        !Form->ComponentState().Contains(csDestroying))
      FreeBorderWindow();
    return;
  }
  if ((pos->flags & (SWP_NOREDRAW | SWP_FRAMECHANGED)) != 0 ||
      (FFormState & (FS_BLENDMOVING | FS_DISABLED)) != 0)
    return;
  const HWND border = BorderWindowOf(BorderForm);
  if ((pos->flags & SWP_NOSIZE) != 0 && (pos->flags & SWP_NOMOVE) != 0 && border != nullptr) {
    // Only the z-order changed: the border window stays right behind the form.
    auto* ownBorder = dynamic_cast<TacBorderForm*>(BorderForm);
    const HWND after = CompositionEnabled() && mainForm && ::GetActiveWindow() == wnd &&
                               ownBorder != nullptr
                           ? ownBorder->GetTopWnd()
                           : wnd;
    ::SetWindowPos(border, after, 0, 0, 0, 0, BehindQuietlyShown);
  } else {
    BorderForm->UpdateExBordersPos(false, 255);
  }
}

// The border window's own window goes (the object stays for the next showing).
void TsSkinProvider::FreeBorderWindow() {
  auto* border = dynamic_cast<TacBorderForm*>(BorderForm);
  if (border == nullptr || border->AForm == nullptr) return;
  border->ExBorderShowing = true;
  border->FreeBorderWindow();
  border->ExBorderShowing = false;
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
    if (BorderForm != nullptr && !(Form->WindowState() == wsMaximized && !UseExtBorders()) &&
        !(maximizing && NativeBordersMaximized(manager)) &&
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
