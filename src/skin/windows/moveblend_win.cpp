// Blending while moving.
#include "skin/windows/moveblend_win.h"

#include <cmath>
#include <memory>

#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/glowform.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/skinoptions.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "skin/windows/borderform_win.h"
#include "skin/windows/formimages_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"

namespace {

// Only the Z order changes: no move, size, redraw or activation, and no WM_WINDOWPOSCHANGING is
// sent.
constexpr UINT BlendZOrderFlags =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
// The whole window, its frame and all its children are repainted before the call returns.
constexpr UINT BlendRedrawFlags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;

// Clamped, then rounded half away from zero: 300 gives 255, -3 gives 0, and 127.5 gives 128.
Byte BlendByteOf(double value) { return static_cast<Byte>(std::lround(std::clamp(value, 0.0, 255.0))); }

// The form's own opacity when it blends, otherwise fully opaque.
Byte FormAlphaOf(const TCustomForm& form) {
  return form.AlphaBlend() ? static_cast<Byte>(form.AlphaBlendValue()) : Byte{255};
}

void SendFormCommand(HWND wnd, std::uint32_t command, LPARAM value = 0) { SendSkinCommand(wnd, command, value); }

// The glued slaves of the form window: visibleOnly leaves out the hidden ones.
void SendAlphaToSlaves(HWND master, Byte alpha, bool visibleOnly) {
  // Only couples whose master and slave handles already exist are used, and the master is matched
  // by its window handle.
  for (const TacFormsCouple& c : FormsCouples())
    if (c.Master->HandleAllocated() && c.Master->Handle() == master && c.Slave->HandleAllocated() &&
        (!visibleOnly || ::IsWindowVisible(c.Slave->Handle())))
      SendFormCommand(c.Slave->Handle(), SKINCMD_SETALPHA, alpha);
}

// The snapshot window takes the form's skinned shape unless the form is maximized.
void ShapeSnapshot(TacGlowForm& snapshot, TsSkinProvider& provider) {
  if (provider.Form->WindowState() == wsMaximized) return;
  // After SetWindowRgn succeeds, the system owns the region.
  if (HRGN region = SkinLayerRoutines().MakeProviderRegion(&provider, 0, 0))
    ::SetWindowRgn(snapshot.Handle(), region, FALSE);
}

// Ends a dialog's blended move: the dialog goes where the drag left its border window, and is
// whole and plain again.
void EndDialogMoveBlend(TacDialogWndBase& dialog, TacMoveTimer& timer) {
  // The border window is painted opaque from the dialog's cache. The dialog is then moved to the
  // border window's place, given its client offset.
  const HWND wnd = dialog.CtrlHandle;
  auto* border = dynamic_cast<TacBorderForm*>(dialog.BorderForm);
  const HWND frame = border != nullptr && border->AForm != nullptr ? border->AForm->Handle() : nullptr;
  if (frame != nullptr) {
    UpdateLayeredWindowBitmap(frame, dialog.SkinData->FCacheBmp.get(), 255, nullptr);
    RECT r{};
    ::GetWindowRect(frame, &r);
    // Still marked as moving, so that the dialog's move does not put the border window back.
    ::SetWindowPos(wnd, nullptr, r.left + border->OffsetX(), r.top + border->OffsetY(), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOOWNERZORDER);
    // The flag is cleared only after the move above, as the existing note requires.
    dialog.FormState &= ~FS_BLENDMOVING;
    DropFormLayered(wnd);
    ::SetFocus(wnd);
    ::RedrawWindow(wnd, nullptr, nullptr, BlendRedrawFlags);
    // The dialog paints before the border window goes behind it.
    ::Sleep(40);
    ::SetWindowPos(frame, wnd, 0, 0, 0, 0, BlendZOrderFlags);
  } else {
    // Without a border window, the snapshot hides the dialog while it stops being layered and
    // repaints.
    std::unique_ptr<TacGlowForm> snapshot = CreateSnapshotForm(wnd);
    DropFormLayered(wnd);
    ::UpdateWindow(wnd);
    // The timer is stopped before the redraw, so that no later tick can make the dialog layered
    // again.
    timer.SetEnabled(false);
    ::SetFocus(wnd);
    ::RedrawWindow(wnd, nullptr, nullptr, BlendRedrawFlags);
    // Freeing the snapshot uncovers the dialog, which has already been repainted.
    snapshot.reset();
    dialog.FormState &= ~FS_BLENDMOVING;
  }
  // A tick that still runs draws the dialog opaque.
  timer.CurrentBlendValue = 255;
  if (border != nullptr) {
    border->ExBorderShowing = false;
    border->UpdateExBordersPos(true, 255);
  }
}

// Nil when the provider has no common data or that data has no manager.
TacAnimEffects* BlendEffects(TsSkinProvider& provider) {
  TsSkinManager* manager = provider.FCommonData != nullptr ? provider.FCommonData->ReadSkinManager() : nullptr;
  return manager != nullptr ? manager->AnimEffects() : nullptr;
}

}  // namespace

void TacMoveTimer::TimeHandler() {
  // Each tick first applies the current value and then lowers it.
  const Byte alpha = BlendByteOf(CurrentBlendValue);
  if (BorderForm != nullptr) {
    // The border window's cache is pushed at the tick's alpha, and the observer, when one is set,
    // receives the same frame with the tick count.
    if (BorderForm->AForm != nullptr && BorderForm->SkinData != nullptr && BorderForm->SkinData->FCacheBmp) {
      TBitmap& cache = *BorderForm->SkinData->FCacheBmp;
      UpdateLayeredWindowBitmap(BorderForm->AForm->Handle(), &cache, alpha, nullptr);
      if (LayeredFrameObserver) LayeredFrameObserver(BorderForm->AForm->Handle(), cache, alpha, ::GetTickCount());
    }
  } else if (FormHandle != nullptr) {
    // Without a border window, the form window itself takes a constant alpha and is told of the
    // new value.
    SetFormLayeredAlpha(FormHandle, alpha);
    SendFormCommand(FormHandle, SKINCMD_FORMALPHACHANGED, alpha);
  }
  // Hidden slaves receive the alpha as well.
  SendAlphaToSlaves(FormHandle, alpha, false);
  // The value stops once it is at or below BlendValue, so it can end up to one step below it: from
  // 255 in steps of 10 towards 150, the last value drawn is 145.
  if (CurrentBlendValue > BlendValue) CurrentBlendValue -= BlendStep;
}

void SetFormLayeredAlpha(HWND wnd, Byte alpha) {
  const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
  // The style is written only when it is missing; the alpha is set on every call.
  if ((style & WS_EX_LAYERED) == 0) ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
  ::SetLayeredWindowAttributes(wnd, 0, alpha, LWA_ALPHA);
}

void DropFormLayered(HWND wnd) {
  ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
}

void StartBlendMove(TsSkinProvider& provider, bool doDrag) {
  // A move that is already blending is not started a second time.
  if ((provider.FFormState & FS_BLENDMOVING) != 0) return;
  provider.UpdateGluedForms();
  TacAnimEffects* effects = BlendEffects(provider);
  // With blending off, the form state and the timer are left untouched.
  if (effects == nullptr || !effects->BlendOnMoving->FActive) return;
  TCustomForm& form = *provider.Form;
  const HWND wnd = form.Handle();
  provider.SetFormState(provider.FFormState | FS_BLENDMOVING);
  SendFormCommand(wnd, SKINCMD_MOVEBLENDSTART);

  // Any earlier form timer is freed before the new one takes its place.
  provider.FormTimer.reset();
  auto timer = std::make_unique<TacMoveTimer>(nullptr);  // FormTimer owns it
  timer->CurrentBlendValue = FormAlphaOf(form);
  timer->BorderForm = provider.BorderForm;
  timer->FormHandle = wnd;
  // When the provider does not allow blending, the target is 255, so BlendStep is 0 and nothing
  // fades.
  timer->BlendValue = provider.AllowBlendOnMoving() ? effects->BlendOnMoving->BlendValue : Byte{255};
  const double time = effects->BlendOnMoving->FTime;
  // A time under 13 ms reaches the target in one tick; otherwise the fade is spread over time/12
  // ticks. BlendValue 150 with 120 ms gives 105/10 = 10.5 per tick.
  timer->BlendStep = time < 13 ? 255.0 - timer->BlendValue : (255.0 - timer->BlendValue) / (time / 12);
  timer->SetInterval(12);
  // This pointer stays usable after FormTimer takes ownership of the timer.
  TacMoveTimer* moving = timer.get();
  provider.FormTimer = std::move(timer);

  std::unique_ptr<TacGlowForm> snapshot;
  if (auto* border = dynamic_cast<TacBorderForm*>(provider.BorderForm)) {
    SendFormCommand(wnd, SKINCMD_BORDERMOVESTART);
    border->UpdateExBordersPos(false, 255);
    // A blending form is made fully transparent; the border window shows its picture instead.
    if (form.AlphaBlend()) SetFormLayeredAlpha(wnd, 0);
    border->ExBorderShowing = true;
    const HWND frame = border->AForm != nullptr ? border->AForm->Handle() : nullptr;
    ::SetWindowPos(wnd, frame, 0, 0, 0, 0, BlendZOrderFlags);
    UpdateLayeredWindowBitmap(wnd, nullptr, 0, nullptr);
    moving->SetEnabled(true);
    // The border window is the one dragged. The call returns only when the button is released, and
    // the timer ticks during the drag.
    if (frame != nullptr && doDrag) RunCaptionDrag(frame);
    border->MovRgnChanged = false;
    // The drag may have kept the window below the screen's top: it goes back where it was put.
    if (frame != nullptr && border->LastTopLeft.X != -1 && border->LastTopLeft.Y != -1 &&
        border->LastTopLeft.Y < 0 && WindowsVersionLevel >= 6)
      ::SetWindowPos(frame, nullptr, border->LastTopLeft.X, border->LastTopLeft.Y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    if (!form.AlphaBlend()) {
      // The snapshot covers the switch to a layered window.
      snapshot = CreateSnapshotForm(wnd);
      ShapeSnapshot(*snapshot, provider);
      // The window is layered at full opacity, so the first ticks lower it from 255.
      SetFormLayeredAlpha(wnd, 255);
      ::RedrawWindow(wnd, nullptr, nullptr, BlendRedrawFlags);
      ::ShowWindow(snapshot->Handle(), SW_HIDE);
    }
    moving->SetEnabled(true);
    if (doDrag) RunCaptionDrag(wnd);
  }
  // A size change during the drag may have ended the blend already.
  if (doDrag && (provider.FFormState & FS_BLENDMOVING) != 0) FinishBlendMove(provider, snapshot.release());
}

void FinishBlendMove(TsSkinProvider& provider, TacGlowForm* snapshotWindow) {
  // The snapshot is taken over here and freed on every path out of this function.
  std::unique_ptr<TacGlowForm> snapshot(snapshotWindow);
  TCustomForm& form = *provider.Form;
  const HWND wnd = form.Handle();
  if (auto* border = dynamic_cast<TacBorderForm*>(provider.BorderForm)) {
    const HWND frame = border->AForm != nullptr ? border->AForm->Handle() : nullptr;
    if (frame != nullptr) {
      // The border window gets the provider's cache at the form's own opacity, and the form is
      // moved under it, given its client offset.
      UpdateLayeredWindowBitmap(frame, provider.FCommonData->FCacheBmp.get(), FormAlphaOf(form), nullptr);
      RECT r{};
      ::GetWindowRect(frame, &r);
      ::SetWindowPos(wnd, nullptr, r.left + border->OffsetX(), r.top + border->OffsetY(), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER |
                         SWP_NOSENDCHANGING);
    }
    provider.SetFormState(provider.FFormState & ~FS_BLENDMOVING);
    SendFormCommand(wnd, SKINCMD_FORMUPDATED);
    // A blending form keeps its layered style at its own alpha. Any other form goes below the
    // border window and becomes plain again.
    if (form.AlphaBlend()) {
      border->ExBorderShowing = false;
      border->UpdateExBordersPos(true, 255);
      SetFormLayeredAlpha(wnd, FormAlphaOf(form));
    } else {
      ::SetWindowPos(wnd, frame, 0, 0, 0, 0, BlendZOrderFlags);
      DropFormLayered(wnd);
    }
    // Marked dirty, so that the redraw below rebuilds the cached image.
    provider.FCommonData->BGChanged = true;
    ::RedrawWindow(wnd, nullptr, nullptr, BlendRedrawFlags);
    if (&form != Application->MainForm()) ::Sleep(20);
    ::SetWindowPos(wnd, frame, 0, 0, 0, 0, BlendZOrderFlags);
    // With composition on, a form with a menu bar has its frame painted again after the redraw.
    if (CompositionEnabled() && ::GetMenu(wnd) != nullptr) provider.ProcessMessage(WM_NCPAINT, 0, 0);
    border->ExBorderShowing = false;
    border->UpdateExBordersPos(true, 255);
    // Released on the top edge of the work area: a sizeable form with a maximize box fills it.
    const TPoint mouse = GetMousePosition();
    // The work area is looked up from an empty rectangle at the mouse position.
    const TRect work = GetWorkAreaAtPoint(TRect{mouse.X, mouse.Y, mouse.X, mouse.Y});
    // The release must be exactly on the work area's top row: a mouse one pixel lower leaves the
    // window state unchanged.
    if (work.Top == mouse.Y && work.Right > work.Left && form.BorderStyle() == bsSizeable &&
        form.BorderIcons().Contains(biMaximize))
      form.SetWindowState(wsMaximized);
  } else {
    if (form.AlphaBlend()) {
      SetFormLayeredAlpha(wnd, FormAlphaOf(form));
      SendFormCommand(wnd, SKINCMD_FORMALPHACHANGED, FormAlphaOf(form));
    } else {
      // A snapshot is made here when StartBlendMove left none, so the switch away from a layered
      // window stays covered.
      if (!snapshot) snapshot = CreateSnapshotForm(wnd);
      ShapeSnapshot(*snapshot, provider);
      DropFormLayered(wnd);
      ::UpdateWindow(wnd);
      // The timer is stopped before the redraw, so that no tick makes the window layered again.
      if (provider.FormTimer) provider.FormTimer->SetEnabled(false);
      ::RedrawWindow(wnd, nullptr, nullptr, BlendRedrawFlags);
      snapshot.reset();
    }
    provider.SetFormState(provider.FFormState & ~FS_BLENDMOVING);
    // 255 is reported only after the flag is cleared.
    SendFormCommand(wnd, SKINCMD_FORMALPHACHANGED, 255);
    SendFormCommand(wnd, SKINCMD_FORMUPDATED);
  }
  // Only the visible slaves are set back to full opacity.
  SendAlphaToSlaves(wnd, 255, true);
  // The timer ends at full opacity and is then freed with FormTimer.
  if (auto* timer = dynamic_cast<TacMoveTimer*>(provider.FormTimer.get())) timer->CurrentBlendValue = 255;
  provider.FormTimer.reset();
}

void StartMoveBlend(TacDialogWndBase& dialog) {
  TsSkinManager* manager = dialog.SkinData != nullptr ? dialog.SkinData->ReadSkinManager() : nullptr;
  // Nothing starts when a move is already blending or when the dialog has no manager.
  if ((dialog.FormState & FS_BLENDMOVING) != 0 || manager == nullptr) return;
  const TacBlendOnMoving& blend = *manager->AnimEffects()->BlendOnMoving;
  if (!blend.FActive) return;
  const HWND wnd = dialog.CtrlHandle;
  dialog.FormState |= FS_BLENDMOVING;
  auto timer = std::make_unique<TacMoveTimer>(nullptr);
  timer->CurrentBlendValue = 255;
  timer->BorderForm = dialog.BorderForm;
  timer->FormHandle = wnd;
  timer->BlendValue = blend.BlendValue;
  // Whole steps: a dialog's fade takes about 30 of them whatever the manager's time.
  timer->BlendStep = (255 - blend.BlendValue) / 30;
  timer->SetInterval(12);
  // The dialog only points at the timer; this function owns it, so the timer is freed on every
  // return, including the early one.
  dialog.MoveTimer = timer.get();
  const TacHandlerBase* handler = &dialog;  // taken now: the dialog may go during the drag

  auto* border = dynamic_cast<TacBorderForm*>(dialog.BorderForm);
  const HWND frame = border != nullptr && border->AForm != nullptr ? border->AForm->Handle() : nullptr;
  if (frame != nullptr) {
    // Marked as moving, the border window takes the dialog's client area into its picture.
    border->UpdateExBordersPos(true, 255);
    border->ExBorderShowing = true;
    ::SetWindowPos(frame, wnd, 0, 0, 0, 0, BlendZOrderFlags);
    // The dialog becomes fully transparent under its border window, which is then the one dragged.
    SetFormLayeredAlpha(wnd, 0);
    timer->SetEnabled(true);
    RunCaptionDrag(frame);
  } else {
    {
      // The snapshot covers the switch to a layered window.
      std::unique_ptr<TacGlowForm> snapshot = CreateSnapshotForm(wnd);
      // Layered at full opacity while the snapshot covers it; the snapshot is freed as the block
      // ends, before the drag starts.
      SetFormLayeredAlpha(wnd, 255);
      ::RedrawWindow(wnd, nullptr, nullptr, BlendRedrawFlags);
    }
    timer->SetEnabled(true);
    RunCaptionDrag(wnd);
  }
  // The dialog may have gone during the drag: then its handler and border window went with it.
  if (!TacHandlerBase::IsLive(handler)) return;
  // The pointer is cleared before the timer it names is handed on and then freed.
  dialog.MoveTimer = nullptr;
  EndDialogMoveBlend(dialog, *timer);
}
