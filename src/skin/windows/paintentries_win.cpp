// The paint messages of a skinned form: when the system's own painting is replaced by the cached
// window image, when that image is rebuilt first, and how a new caption, icon, style or enabled
// state repaints the frame without the system's caption ever showing.
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/glowform.h"
#include "skin/engine/graphicchildren.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "skin/windows/dwmaccess_win.h"
#include "skin/windows/framemetrics.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/gdi_handles.h"

namespace {

// Skin data states that own the window image: between BeginUpdate and EndUpdate, and before.
constexpr std::uint16_t ImageHeldStates = 0x400 | 0x800;
// Only the later of the two states; the erase handler tests it on its own.
constexpr std::uint16_t BetweenUpdates = 0x800;

}  // namespace

void TsSkinProvider::AC_WMNCPaint(TMessage& message) {
  // The form is prepared on the first frame paint; if SystemMenu is still nil afterwards, the
  // check further down stops the paint.
  if (SystemMenu == nullptr) PrepareForm();
  // A menu line not yet given its window would be painted without its items.
  const bool menuPending =
      HasMenuLine(FrameInputs()) && Form->Menu() != nullptr && Form->Menu()->WindowHandle() == nullptr;
  // Here neither the provider nor the system paints: the message is simply dropped.
  if (FDrawNonClientArea && (FCommonData->CtrlSkinState & ImageHeldStates) != 0 &&
      (menuPending || (FFormState & (FS_ANIMCLOSING | FS_ANIMSHOWING)) != 0))
    return;
  // A refresh under way also drops the paint.
  if (FCommonData->RefreshUpdating(false)) return;
  // The system paints the frame when the provider does not draw it, and for an MDI child while a
  // form animation runs.
  if (!FDrawNonClientArea || (Form->FormStyle() == fsMDIChild && FormAnimationRunning)) {
    CallPrevious(message);
    return;
  }
  // In these states nothing is painted, not even by the system.
  if (fAnimating || !Form->Showing() || ComponentState().Contains(csLoading) ||
      Form->ControlState().Contains(csDestroyingHandle) || SystemMenu == nullptr)
    return;
  HWND wnd = Form->Handle();
  if (::IsIconic(wnd)) {
    // A minimized form still paints, but from an image rebuilt first.
    FCommonData->BGChanged = true;
  } else {
    // Until the window has the form's size the frame would be painted at the old one.
    RECT r{};
    ::GetWindowRect(wnd, &r);
    if (r.right - r.left != Form->Width() || r.bottom - r.top != Form->Height()) return;
  }
  // The adapter and the border form are made on first need, before the paint that uses them.
  if (Adapter == nullptr) CreateAdapter();
  if (FCommonData->FCacheBmp == nullptr) UpdateBorderForm(ExtendedBordersWanted());
  PaintNonClient();
  // The system's own frame paint is never called on this path.
  message.Result = 0;
}

void TsSkinProvider::AC_WMPaint(TMessage& message) {
  // The system paints the client while a restore animation runs.
  if (!FDrawClientArea || (FFormState & FS_ANIMRESTORING) != 0) {
    CallPrevious(message);
    return;
  }
  // A paint copy returns without painting and leaves the message's result as it was.
  if (Form->ControlState().Contains(csPaintCopy)) return;
  // When the border window is missing or hidden and no animation runs, the extended borders are
  // brought up to date before the client paints.
  if (BorderForm != nullptr && !FInAnimation &&
      (BorderForm->AForm == nullptr || !BorderForm->AForm->HandleAllocated() ||
       !::IsWindowVisible(BorderForm->AForm->Handle())))
    BorderForm->UpdateExBordersPos(false, 255);
  if (!Form->Showing()) {
    CallPrevious(message);
    return;
  }
  PaintClient(message);
  if (Form->FormStyle() == fsMDIForm) {
    HWND wnd = Form->Handle();
    HDC dc = reinterpret_cast<HDC>(message.WParam);
    const bool own = dc == nullptr;
    // Without a DC in WParam, an MDI form's graphic children are painted on the window DC, which
    // is released again afterwards.
    if (own) dc = ::GetWindowDC(wnd);
    PaintGraphicChildren(dc, Form, true, {0, 0});
    if (own) ::ReleaseDC(wnd, dc);
  }
  // The flag is cleared by any completed client paint.
  MDIChildMaximizedOnCreate = false;
  message.Result = 0;
  // The system drew the menu bar over the frame the provider does not draw.
  if (!FDrawNonClientArea && Form->Menu() != nullptr) ProcessMessage(WM_NCPAINT, 0, 0);
}

void TsSkinProvider::AC_WMEraseBkgnd(TMessage& message) {
  if (!::IsWindowVisible(Form->Handle()) || !FDrawClientArea) {
    CallPrevious(message);
    return;
  }
  // The result is 0 for the early return just below, so an erase asked for between updates counts
  // as not done.
  message.Result = 0;
  const bool updating = FCommonData->ReadUpdating();
  if ((FCommonData->CtrlSkinState & BetweenUpdates) != 0 || updating) return;
  TBitmap* cache = FCommonData->FCacheBmp.get();
  auto dc = reinterpret_cast<HDC>(message.WParam);
  // A paint copy, or WParam equal to LParam, gets the whole form image at the frame offset, and
  // only when the cache is clean.
  if (Form->ControlState().Contains(csPaintCopy) ||
      message.WParam == static_cast<WPARAM>(message.LParam)) {
    if (dc != nullptr && cache != nullptr && !FCommonData->BGChanged)
      ::BitBlt(dc, 0, 0, Form->Width(), Form->Height(), cache->Canvas()->Handle(), OffsetX(),
               OffsetY(), SRCCOPY);
    message.Result = 1;
    return;
  }
  const TCustomForm* active = Form->FormStyle() == fsMDIForm ? Form->ActiveMDIChild() : nullptr;
  // An MDI parent whose active child is maximized erases through EraseBackground rather than the
  // cache.
  if (active != nullptr && active->WindowState() == wsMaximized) {
    EraseBackground(dc);
    MDIChildMaximizedOnCreate = false;
    message.Result = 1;
    return;
  }
  // With a dirty cache nothing is drawn, yet the erase is still reported as done.
  if (cache != nullptr && !FCommonData->BGChanged) {
    CopyControlCache(Form, *FCommonData, {OffsetX(), OffsetY()}, 0, 0, false, dc,
                     {0, 0, Form->ClientWidth(), Form->ClientHeight()});
    NotifyChildrenParentUpdated(Form);
  }
  message.Result = 1;
}

void TsSkinProvider::AC_WMPrint(TMessage& message) {
  if (ComponentState().Contains(csLoading) || Form->FormState().Contains(fsCreating) ||
      Form->ComponentState().Contains(csDestroying))
    return;
  HWND wnd = Form->Handle();
  // DWM transitions are turned off for the window before it prints.
  SetDwmTransitionsDisabled(wnd, true);
  if (Form->FormStyle() == fsMDIChild && MDIParentProvider != nullptr &&
      MDIParentProvider->Form != nullptr) {
    const TCustomForm* active = MDIParentProvider->Form->ActiveMDIChild();
    // An MDI child prints nothing while the active child of its parent is maximized.
    if (active != nullptr && active->WindowState() == wsMaximized) return;
  }
  // Menus are set up once; later prints skip this after UpdateMenu has succeeded.
  if (!MenusInitialized && UpdateMenu()) MenusInitialized = true;
  auto dc = reinterpret_cast<HDC>(message.WParam);
  // The background alone was asked for: a print of the frame or client goes on below.
  if ((message.LParam & PRF_ERASEBKGND) != 0 &&
      (message.LParam & (PRF_CLIENT | PRF_NONCLIENT)) == 0) {
    Form->Perform(WM_ERASEBKGND, message.WParam, message.LParam);
    return;
  }
  // Nothing can print without a DC.
  if (dc == nullptr) return;
  // PrintDC stays set until the end of the printing below; no path returns before it is cleared.
  FCommonData->PrintDC = dc;
  // Updating is turned off so that painting is not skipped during the print.
  FCommonData->FUpdating = false;
  TBitmap* cache = FCommonData->FCacheBmp.get();
  // A cache that is missing, empty or of zero width forces a full rebuild.
  if (cache == nullptr || cache->Empty() || cache->Width() == 0) FCommonData->BGChanged = true;
  const TRect client{0, 0, Form->ClientWidth(), Form->ClientHeight()};
  if (BorderForm != nullptr) {
    // With a border window, the whole cached image goes to the DC. The graphic children then paint
    // inside the client, offset and clipped.
    if (FCommonData->BGChanged) PaintAll();
    if ((cache = FCommonData->FCacheBmp.get()) != nullptr)
      ::BitBlt(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
    TSaveDCGuard saved(dc);
    ::OffsetViewportOrgEx(dc, OffsetX(), OffsetY(), nullptr);
    ::IntersectClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
    const bool visible = ::IsWindowVisible(wnd) != FALSE;
    // The graphic children print only while the window is visible or a closing animation runs.
    if (Form->FormStyle() != fsMDIForm && (visible || (FFormState & FS_ANIMCLOSING) != 0))
      PaintGraphicChildren(dc, Form, true, {0, 0});
  } else {
    if (FDrawNonClientArea) {
      const bool sizeable = (::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_THICKFRAME) != 0;
      // A sizeable form without a frame copies four strips from the cache. With a border width of
      // 4 they are 7 pixels thick: top, left, bottom and right.
      if (!FormHasFrame(FrameInputs()) && sizeable) {
        if (FCommonData->BGChanged) PaintAll();
        if ((cache = FCommonData->FCacheBmp.get()) != nullptr) {
          const std::int32_t t = FrameInputs().FormBorderWidth + 3;
          const std::int32_t w = cache->Width(), h = cache->Height();
          HDC src = cache->Canvas()->Handle();
          ::BitBlt(dc, 0, 0, Form->Width(), t, src, 0, 0, SRCCOPY);
          ::BitBlt(dc, 0, t, t, h, src, 0, t, SRCCOPY);
          ::BitBlt(dc, t, Form->Height() - t, Form->Width() - t, t, src, t, Form->Height() - t,
                   SRCCOPY);
          ::BitBlt(dc, w - t, t, t, h, src, w - t, t, SRCCOPY);
        }
      } else {
        // Any other form copies its frame through CopyFrameToDC.
        CopyFrameToDC(dc);
      }
    }
    TSaveDCGuard saved(dc);
    ::OffsetViewportOrgEx(dc, OffsetX(), OffsetY(), nullptr);
    ::IntersectClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
    // In both cases the client background is painted offset and clipped to the client.
    PaintClientBackground(dc, client, false);
  }
  // The MDI client window prints its part (edge, scroll bars) at its own place: its print
  // starts at the DC's origin.
  if (Form->FormStyle() == fsMDIForm && Form->ClientHandle() != nullptr) {
    RECT at{};
    ::GetWindowRect(Form->ClientHandle(), &at);
    ::MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&at), 2);
    TSaveDCGuard saved(dc);
    ::OffsetViewportOrgEx(dc, OffsetX() + at.left, OffsetY() + at.top, nullptr);
    ::SendMessageW(Form->ClientHandle(), WM_PRINT, message.WParam, message.LParam);
  }
  // The print DC is cleared before the form's own paint handler runs.
  FCommonData->PrintDC = nullptr;
  auto* canvas = dynamic_cast<TControlCanvas*>(Form->Canvas());
  // Only a form with a paint handler and a control canvas gets this extra pass.
  if (!Form->OnPaint || canvas == nullptr) return;
  // The handler draws the client area, where the screen shows it.
  TSaveDCGuard saved(dc);
  ::OffsetViewportOrgEx(dc, OffsetX(), OffsetY(), nullptr);
  // The canvas draws on the print DC only while the scope lasts.
  TControlCanvas::TPaintScope scope(*canvas, dc);
  Form->OnPaint(Form);
}

void TsSkinProvider::AC_WMSetText(TMessage& message) {
  if (!Form->HandleAllocated() || !::IsWindowVisible(Form->Handle()) ||
      Form->FormState().Contains(fsCreating) || !FDrawNonClientArea) {
    CallPrevious(message);
    return;
  }
  // Both glow objects are dropped, to be made again with the new caption.
  FGlow1.reset();
  FGlow2.reset();
  // A maximized MDI child's caption lies in its parent's frame: the parent's cover, up before
  // the child's own, hides the system's drawing there until the text is set.
  auto* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider);
  const bool inParentFrame =
      Form->FormStyle() == fsMDIChild && ::IsZoomed(Form->Handle()) && parent != nullptr;
  if (inParentFrame) {
    parent->FCommonData->BGChanged = true;
    parent->ShowCaptForm();
  }
  // The system sets the text first; only then is the parent's cover taken away.
  const auto passOn = [&] {
    CallPrevious(message);
    if (inParentFrame) parent->HideCaptForm();
  };
  // With composition on, a cover is shown only when there is no border window, and the frame is
  // repainted while that cover is still up.
  if (CompositionEnabled()) {
    if (BorderForm == nullptr) ShowCaptForm();
    passOn();
    RepaintFormFrame();
    HideCaptForm();
  } else {
    // Without composition, the image is rebuilt and the frame is repainted only after the cover is
    // gone.
    FCommonData->BGChanged = true;
    ShowCaptForm();
    passOn();
    HideCaptForm();
    ProcessMessage(WM_NCPAINT, 0, 0);
  }
  if (BorderForm != nullptr) BorderForm->UpdateExBordersPos(true, 255);
}

void TsSkinProvider::AC_WMSetIcon(TMessage& message) {
  // No icon in LParam, a running animation, a loading component or a form not showing leaves the
  // icon to the system alone.
  if (ComponentState().Contains(csLoading) || message.LParam == 0 || FormAnimationRunning ||
      !Form->Showing()) {
    CallPrevious(message);
    return;
  }
  if (CompositionEnabled()) {
    CallPrevious(message);
  } else {
    // Without composition, redrawing is off while the system sets the icon, so it cannot draw its
    // own caption.
    Form->Perform(WM_SETREDRAW, 0, 0);
    CallPrevious(message);
    Form->Perform(WM_SETREDRAW, 1, 0);
  }
  RepaintFormFrame();
}

void TsSkinProvider::AC_WMStyleChanged(TMessage& message) {
  CallPrevious(message);
  // When the close item no longer matches the form's system-menu icon, only the items and the
  // frame are renewed.
  if (SystemMenu != nullptr && SystemMenu->ItemClose != nullptr &&
      SystemMenu->ItemClose->Visible() != Form->BorderIcons().Contains(biSystemMenu)) {
    SystemMenu->UpdateItems(false);
    RepaintFormFrame();
    return;
  }
  // Only extended-style changes go on. Blend moves and minimize or restore animations are skipped,
  // since the blend move switches WS_EX_LAYERED itself.
  if (static_cast<int>(message.WParam) != GWL_EXSTYLE || !FDrawNonClientArea ||
      (FFormState & (FS_BLENDMOVING | FS_ANIMMINIMIZING | FS_ANIMRESTORING)) != 0)
    return;
  HWND wnd = Form->Handle();
  const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
  if ((style & WS_SYSMENU) != 0) {
    FCommonData->BGChanged = true;
    // The caption buttons are rebuilt whenever the window has a system menu.
    InitCaptionButtons();
    // Without an extended border the system must not draw its own caption buttons.
    if (BorderForm == nullptr && !UseExtBorders()) {
      ::SetWindowLongPtrW(wnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_SYSMENU));
      // Taking WS_SYSMENU away sends another style change; that one is a GWL_STYLE change, so it
      // stops at the extended-style check above.
      return;
    }
  } else {
    const auto* change = reinterpret_cast<const STYLESTRUCT*>(message.LParam);
    const bool layeredChanged =
        change != nullptr && ((change->styleOld ^ change->styleNew) & WS_EX_LAYERED) != 0;
    // Without a system menu, only a layered-style flip on a form that has a border window and is
    // not disabled goes on.
    if (!layeredChanged || BorderForm == nullptr || (FFormState & FS_DISABLED) != 0) return;
  }
  // An existing border window is updated; otherwise the border form is made or updated as wanted.
  if (BorderForm != nullptr)
    BorderForm->UpdateExBordersPos(true, 255);
  else
    UpdateBorderForm(ExtendedBordersWanted());
}

void TsSkinProvider::AC_CMEnabledChanged(TMessage& message) {
  CallPrevious(message);
  if (!FDrawNonClientArea) return;
  // The border window follows the form's enabled state.
  if (BorderForm != nullptr && BorderForm->AForm != nullptr)
    BorderForm->AForm->SetEnabled(Form->Enabled());
  // The disabled layer is kept up only when the disabled opacity is below 255.
  if (FDisabledBlendValue != 255) {
    SetFormState(Form->Enabled() ? FFormState & ~FS_DISABLED : FFormState | FS_DISABLED);
    UpdateDisabledLayer();
  }
  FCommonData->BGChanged = true;
  // The frame is repainted in every case where the provider draws it.
  ProcessMessage(WM_NCPAINT, 0, 0);
  if (BorderForm != nullptr) BorderForm->UpdateExBordersPos(true, 255);
}
