// The show and hide animations of skinned system dialogs.
#include "skin/engine/dialoganim.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/formshow.h"
#include "skin/engine/glowform.h"
#include "skin/engine/seam.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/system_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/gdi_handles.h"

namespace {

std::unique_ptr<TBitmap> CopyOfDialogCache(TacDialogWndBase& dlg) {
  // This is null when the dialog has no skin data or no cache bitmap, which makes
  // AnimateDialogShow return without showing anything.
  TBitmap* cache = dlg.SkinData != nullptr ? dlg.SkinData->FCacheBmp.get() : nullptr;
  return cache != nullptr ? CopyOfRenderedImage(*cache) : nullptr;
}

TRect DialogClientSize(TacDialogWndBase& dlg) {
  RECT client{};
  ::GetClientRect(dlg.CtrlHandle, &client);
  // Only the right and bottom of this rectangle are used, as the client width and height.
  return Rect(0, 0, client.right, client.bottom);
}

const TacFormAnimation* DialogHideAnimation(TacDialogWndBase& dlg) {
  TsSkinManager* manager = dlg.SkinData != nullptr ? dlg.SkinData->ReadSkinManager() : nullptr;
  // This is null without skin data or a manager; AnimateDialogHide then uses time 0 and fading.
  return manager != nullptr ? manager->AnimEffects()->DialogHide : nullptr;
}

}  // namespace

void RenderDialogImage(TacDialogWndBase* dlg, TBitmap& bmp, bool fromScreen) {
  if (dlg == nullptr) return;
  const TRect client = DialogClientSize(*dlg);
  const std::int32_t x = dlg->OffsetX();
  const std::int32_t y = dlg->OffsetY();
  if (fromScreen) {
    const HWND wnd = dlg->CtrlHandle;
    // The window DC is released by the deleter on every way out of this branch.
    auto releaseDC = [wnd](HDC windowDC) { ::ReleaseDC(wnd, windowDC); };
    const std::unique_ptr<std::remove_pointer_t<HDC>, decltype(releaseDC)> dc(
        ::GetWindowDC(wnd), releaseDC);
    TSaveDCGuard saved(dc.get());
    const TRect inWindow = GetClientRectInWindow(wnd);
    ::BitBlt(bmp.Canvas()->Handle(), x, y, client.Right, client.Bottom, dc.get(), inWindow.Left,
             inWindow.Top, SRCCOPY);
    // Only the copied area is made opaque, cut at the bitmap's right and bottom edges.
    SetAlphaInRect(PixelViewOf(bmp),
                   Rect(x, y, std::min(x + client.Right, bmp.Width()),
                        std::min(y + client.Bottom, bmp.Height())),
                   255, clNone);
    return;
  }
  TCanvas& canvas = *bmp.Canvas();
  // The canvas stays locked until the alpha is set; the saved DC state is restored earlier, when
  // the guard's block ends.
  canvas.Lock();
  {
    TSaveDCGuard saved(canvas.Handle());
    ::OffsetWindowOrgEx(canvas.Handle(), -x, -y, nullptr);
    ::IntersectClipRect(canvas.Handle(), 0, 0, client.Right, client.Bottom);
    dlg->PrintHwndControls(canvas.Handle());
  }
  // With a border form only the client area is made opaque, so the pixels around it keep their
  // alpha; without one the whole bitmap becomes opaque.
  const TRect opaque = dlg->BorderForm != nullptr
                           ? Rect(x, y, x + client.Right, y + client.Bottom)
                           : Rect(0, 0, bmp.Width(), bmp.Height());
  SetAlphaInRect(PixelViewOf(bmp), opaque, 255, clNone);
  canvas.Unlock();
}

void AnimateDialogShow(TacDialogWndBase* dlg, std::uint16_t time, Byte maxAlpha,
                       TacAnimType animType) {
  if (dlg == nullptr || dlg->SkinData == nullptr) return;
  // The flag is set for the whole animation and cleared on each return below.
  FormAnimationRunning = true;
  TacBorderFormBase* border = dlg->BorderForm;
  if (border != nullptr && border->AForm == nullptr) border->CreateNewForm();
  // Without a border form, a glow form of its own serves as the layered window and is destroyed
  // when this function returns.
  std::unique_ptr<TacGlowForm> ownWindow;
  if (border == nullptr) ownWindow = std::make_unique<TacGlowForm>(Application);
  TacGlowForm* window = border != nullptr ? border->AForm : ownWindow.get();
  // PaintAll runs first so that the cache copied next holds the dialog as painted now.
  dlg->PaintAll();
  std::unique_ptr<TBitmap> image = CopyOfDialogCache(*dlg);
  if (!image || window == nullptr) {
    FormAnimationRunning = false;
    return;
  }
  RenderDialogImage(dlg, *image, false);
  // There is one frame per 12 ms: time 100 gives 8 steps and 9 frames. Under 12 ms there is no
  // fade, and the first frame already shows at maxAlpha.
  const std::int32_t steps = time / 12;
  Byte blend = steps < 1 ? maxAlpha : 0;

  TSkinLayerRoutines& layers = SkinLayerRoutines();
  const HWND dlgWnd = dlg->CtrlHandle;
  std::int32_t offsetX = 0;
  std::int32_t offsetY = 0;
  // With a border form, the layered window starts left of and above the dialog by the shadow, the
  // title height and the outer border, less the dialog's own caption and border.
  if (border != nullptr) {
    const std::int32_t borderWidth = layers.WindowBorderWidth(dlgWnd, border, false);
    const TRect shadow = dlg->ShadowSize();
    offsetY = shadow.Top + layers.BorderFormTitleHeight(border) - dlg->CaptionHeight(false) -
              borderWidth;
    offsetX = layers.ExtBorderWidth(border) + shadow.Left - borderWidth;
  }
  RECT r{};
  ::GetWindowRect(dlgWnd, &r);
  HWND insertAfter = dlgWnd;
  // A topmost dialog makes the layered window topmost too.
  if ((::GetWindowLongPtrW(dlgWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) {
    window->SetFormStyle(fsStayOnTop);
    insertAfter = HWND_TOPMOST;
  }
  // The layered window is given styles so that it never takes activation from the dialog.
  const HWND wnd = window->Handle();
  ::SetWindowLongPtrW(wnd, GWL_EXSTYLE,
                      ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_NOACTIVATE | WS_EX_LAYERED);
  const int left = r.left - offsetX;
  const int top = r.top - offsetY;
  window->SetBounds(left, top, image->Width(), image->Height());
  PutLayeredFrame(wnd, *image, blend);
  ::ShowWindow(wnd, SW_SHOWNOACTIVATE);
  ::SetWindowPos(wnd, insertAfter, left, top, image->Width(), image->Height(), 0x718);

  if (steps > 0) {
    std::unique_ptr<TBitmap> frame = NewDibBitmap32(image->Width(), image->Height());
    ::PatBlt(frame->Canvas()->Handle(), 0, 0, frame->Width(), frame->Height(), BLACKNESS);
    // A dialog dropping down only fades.
    TacFrameGeometry geometry(animType == atAero ? atAero : atFading, image->Width(),
                              image->Height(), steps);
    // Each frame raises alpha by maxAlpha / (steps + 1), capped at maxAlpha: with 255 and 8 steps
    // this gives about 28, 57, 85 and so on, up to 255 on the ninth frame.
    const double step = static_cast<double>(maxAlpha) / (steps + 1);
    double a = 0;
    for (std::int32_t i = 0; i <= steps; ++i) {
      const std::uint32_t start = ::GetTickCount();
      a = std::min<double>(maxAlpha, a + step);
      blend = static_cast<Byte>(NearestEven(a));
      geometry.Draw(*frame, *image, true);
      PutLayeredFrame(wnd, *frame, blend);
      geometry.Advance(image->Width(), image->Height());
      // Each frame waits until 12 ms have passed since it began.
      WaitUntilTick(start, 12);
    }
    blend = maxAlpha;
  }
  ::SetWindowRgn(wnd, nullptr, FALSE);
  ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, 0x71B);
  // The full image is put last, at maxAlpha after a fade or at the first frame's value without
  // one.
  PutLayeredFrame(wnd, *image, blend);

  // The dialog then goes under the layered window, is made visible through its style bits and may
  // redraw again.
  dlg->UpdateDialogRegion(false);
  ::SetWindowPos(dlgWnd, wnd, 0, 0, 0, 0, 0x61B);
  ::SetWindowLongPtrW(dlgWnd, GWL_STYLE, ::GetWindowLongPtrW(dlgWnd, GWL_STYLE) | WS_VISIBLE);
  dlg->ProcessMessage(WM_SETREDRAW, 1, 0);
  FormAnimationRunning = false;
  if (border != nullptr) {
    // ExBorderShowing is true only during this redraw and region update.
    border->ExBorderShowing = true;
    ::RedrawWindow(dlgWnd, nullptr, nullptr, 0x585);
    dlg->UpdateDialogRegion(false);
    border->ExBorderShowing = false;
    // With desktop composition on, 48 ms pass before the borders move and the layered window goes
    // under the dialog.
    if (CompositionEnabled()) ::Sleep(48);
    border->UpdateExBordersPos(true, 255);
    ::SetWindowPos(wnd, dlgWnd, 0, 0, 0, 0, 0x71B);
    dlg->UpdateDialogRegion(false);
  } else {
    ::RedrawWindow(dlgWnd, nullptr, nullptr, 0x585);
    if (CompositionEnabled()) ::Sleep(48);
    ::SetWindowPos(wnd, dlgWnd, 0, 0, 0, 0, 0x71B);
  }
}

void AnimateDialogHide(TacDialogWndBase* dlg) {
  if (dlg == nullptr) return;
  FormAnimationRunning = true;
  // Glow effects are cleared before the window is taken over.
  SkinLayerRoutines().ClearGlowEffects(false);
  TacBorderFormBase* border = dlg->BorderForm;
  TacGlowForm* window = nullptr;
  if (border != nullptr) {
    // The window comes from the border form, else from the dialog's cover form (whose pointer is
    // cleared), else from a new snapshot of the dialog's window.
    window = TakeBorderWindow(*border);
  } else {
    window = dlg->CoverForm;
    dlg->CoverForm = nullptr;
    if (window == nullptr) window = SkinLayerRoutines().CreateSnapshotForm(dlg->CtrlHandle);
  }
  const TacFormAnimation* hide = DialogHideAnimation(*dlg);
  // The animation gets a copy of the cache, which may be null, and starts at alpha 255.
  StartHideAnimation(window, CopyOfDialogCache(*dlg), hide != nullptr ? hide->FTime : 0, nullptr,
                     hide != nullptr ? hide->FMode : atFading, 255);
  if (border != nullptr) {
    // The dialog's pointer is cleared before the border form is deleted.
    dlg->BorderForm = nullptr;
    delete border;
  }
  FormAnimationRunning = false;
}
