// The hide animation of skinned forms on the process-wide hide timer, and the one place where
// the form animations put a frame into a layered window.
#include "skin/engine/formhide.h"

#include <algorithm>

#include "skin/engine/commondata.h"
#include "skin/engine/formrender.h"
#include "skin/engine/glowform.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/pixelblit.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmapops_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/system_win.h"
#include "skin/graphics/utils_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/gdi_handles.h"

// The tick is taken before the update. The whole frame is put from its corner.
void PutLayeredFrame(HWND wnd, TBitmap& frame, Byte alpha) {
  const std::uint32_t tick = ::GetTickCount();
  TScreenDC screen;
  SIZE size{frame.Width(), frame.Height()};
  POINT source{0, 0};
  BLENDFUNCTION blend = InitBlendFunction(alpha);
  if (TUpdateLayeredWindow update = UpdateLayeredWindowEntry())
    update(wnd, screen.Get(), nullptr, &size, frame.Canvas()->Handle(), &source, 0x1FFFFFFF,
           &blend, ULW_ALPHA);
  // The observer hears the frame even when no UpdateLayeredWindow entry exists, so a test sees
  // every frame.
  if (LayeredFrameObserver) LayeredFrameObserver(wnd, frame, alpha, tick);
}

void StretchFrameImage(TBitmap& frame, TBitmap& image, std::int32_t x, std::int32_t y,
                       std::int32_t w, std::int32_t h) {
  // The system's stretch of a large image costs several times the layered window's update
  // under Wine, and the animations stretch once a frame.
  const TPixelView to = PixelViewOf(frame), from = PixelViewOf(image);
  // The direct pixel stretch needs pixel views of both bitmaps. If either is empty, the GDI
  // stretch below is used instead.
  if (!to.Empty() && !from.Empty()) {
    StretchPixels(to, x, y, w, h, from, 0, 0, from.Width, from.Height);
    return;
  }
  const HDC dst = frame.Canvas()->Handle();
  ::SetStretchBltMode(dst, COLORONCOLOR);
  ::StretchBlt(dst, x, y, w, h, image.Canvas()->Handle(), 0, 0, image.Width(), image.Height(),
               SRCCOPY);
}

TacHideTimer::TacHideTimer(TComponent* owner) : TacThreadedTimer(owner) {}

// The timer is stopped first so no tick runs while the bitmaps and window are freed. The global is
// cleared only when it points to this timer.
TacHideTimer::~TacHideTimer() {
  SetEnabled(false);
  // An unfinished animation still tells its form that it ended.
  CallEvent();
  SrcBmp.reset();
  DstBmp.reset();
  FreeWindow();
  if (FormHideTimer == this) FormHideTimer = nullptr;
}

// Form is cleared before the delete, so a tick reached meanwhile sees no form and returns.
void TacHideTimer::FreeWindow() {
  TacGlowForm* form = Form;
  Form = nullptr;
  delete form;
}

// p is the alpha lost each step: 255 over 10 steps loses 25.5 per step. In aero mode the rectangle
// starts as the whole image and shrinks by dx on each side. For width 640 and 10 steps, dx =
// -640/320 = -2, so l grows by 2 and r falls by 2 each step.
void TacHideTimer::Anim_Init() {
  Trans = StartBlendValue;
  p = StepCount > 0 ? static_cast<double>(StartBlendValue) / StepCount : StartBlendValue;
  l = t = r = b = dx = dy = 0;
  if (AnimType == atAero && SrcBmp && StepCount > 0) {
    dx = -static_cast<double>(SrcBmp->Width()) / (StepCount * 32.0);
    dy = -static_cast<double>(SrcBmp->Height()) / (StepCount * 32.0);
    r = SrcBmp->Width();
    b = SrcBmp->Height();
  }
}

void TacHideTimer::Anim_DoNext() {
  // Trans stops at 0. Halves round to even: 255 - 25.5 = 229.5 gives 230, then 204, then 178.5
  // gives 178.
  Trans = std::max(0.0, Trans - p);
  FBlend = static_cast<Byte>(std::clamp(NearestEven(Trans), 0, 255));
  if (!SrcBmp || !DstBmp) return;
  const HDC dst = DstBmp->Canvas()->Handle();
  const HDC src = SrcBmp->Canvas()->Handle();
  if (AnimType != atAero) {
    // One copy per animation: the later frames change only the alpha.
    if (l == 0) {
      ::BitBlt(dst, 0, 0, FBmpSize.cx, FBmpSize.cy, src, 0, 0, SRCCOPY);
      l = 1;
    }
    return;
  }
  if (l >= 0 && t >= 0) {
    const std::int32_t x = NearestEven(l), y = NearestEven(t);
    const std::int32_t w = NearestEven(r - l), h = NearestEven(b - t);
    // The image covers its rectangle whole: only the band around it is cleared, not the frame.
    const std::int32_t right = std::max<std::int32_t>(0, FBmpSize.cx - x - w);
    const std::int32_t bottom = std::max<std::int32_t>(0, FBmpSize.cy - y - h);
    ::PatBlt(dst, 0, 0, FBmpSize.cx, y, BLACKNESS);
    ::PatBlt(dst, 0, y + h, FBmpSize.cx, bottom, BLACKNESS);
    ::PatBlt(dst, 0, y, x, h, BLACKNESS);
    ::PatBlt(dst, x + w, y, right, h, BLACKNESS);
    StretchFrameImage(*DstBmp, *SrcBmp, x, y, w, h);
  } else {
    ::BitBlt(dst, 0, 0, FBmpSize.cx, FBmpSize.cy, src, 0, 0, SRCCOPY);
  }
}

// Moves each side of the aero rectangle inward by |dx| or |dy|. Fading keeps no rectangle.
void TacHideTimer::Anim_GoToNext() {
  if (AnimType != atAero) return;
  l -= dx;
  t -= dy;
  r += dx;
  b += dy;
}

// Frames are drawn for i from 0 through StepCount, StepCount+1 in all, and alpha is already 0 at i
// = StepCount-1. On the tick after that, the parent is told and the handler is removed. Then the
// window and both bitmaps are freed.
void TacHideTimer::OnTimerProc(TObject*) {
  if (Form == nullptr) return;
  if (i > StepCount) {
    CallEvent();
    SetInterval(65535);
    SetOnTimer(TNotifyEvent());
    FreeWindow();
    SrcBmp.reset();
    DstBmp.reset();
    return;
  }
  Anim_DoNext();
  // A window whose handle is gone gets no frame, but the steps still count on to the end.
  if (Form->HandleAllocated() && DstBmp) PutLayeredFrame(Form->Handle(), *DstBmp, FBlend);
  Anim_GoToNext();
  ++i;
}

// Tells the parent's provider at most once per animation, because StartHideAnimation resets
// EventCalled. EventCalled is set only when a handler exists, so a provider without one can be
// asked again later.
void TacHideTimer::CallEvent() {
  if (EventCalled || ParentWnd == nullptr) return;
  auto provider =
      reinterpret_cast<TacProviderBase*>(SendSkinCommand(ParentWnd, SKINCMD_GETPROVIDER, 0));
  if (provider == nullptr || !provider->OnAfterAnimation) return;
  EventCalled = true;
  provider->OnAfterAnimation(aeHiding);
}

void StartHideAnimation(TacGlowForm* wnd, std::unique_ptr<TBitmap> bmp, std::int32_t time,
                        HWND parentWnd, TacAnimType animType, Byte alpha) {
  // A hide still running has nothing to draw on from here on.
  if (FormHideTimer != nullptr && FormHideTimer->Form != nullptr) {
    FormHideTimer->SetEnabled(false);
    delete FormHideTimer->Form;
    FormHideTimer->Form = nullptr;
  }
  // 200 ms gives 16 steps. 11 ms gives 0, so the window is deleted and the bitmap is freed as bmp
  // leaves scope.
  const std::int32_t steps = time / 12;
  if (steps <= 0 || wnd == nullptr || !bmp) {
    delete wnd;
    return;
  }
  // Made once, owned by Application, and reused by every later hide.
  if (FormHideTimer == nullptr) FormHideTimer = new TacHideTimer(Application);
  TacHideTimer& timer = *FormHideTimer;
  timer.SetEnabled(false);
  timer.ParentWnd = parentWnd;
  timer.EventCalled = false;
  timer.i = 0;
  timer.SrcBmp = std::move(bmp);
  timer.StartBlendValue = alpha;
  timer.Form = wnd;
  timer.AnimType = animType;
  timer.SetInterval(12);
  timer.StepCount = steps;
  timer.FBmpSize = {timer.SrcBmp->Width(), timer.SrcBmp->Height()};
  timer.FBlend = alpha;

  // The window turns non-activating and layered, and gets its first frame before it is shown.
  const HWND handle = wnd->Handle();
  ::SetWindowLongPtrW(handle, GWL_EXSTYLE,
                      ::GetWindowLongPtrW(handle, GWL_EXSTYLE) | WS_EX_NOACTIVATE | WS_EX_LAYERED);
  PutLayeredFrame(handle, *timer.SrcBmp, alpha);
  ::SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOCOPYBITS |
                     SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
  wnd->Show();
  const bool topmost = (::GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  // A window that is not topmost keeps its place in the z-order.
  ::SetWindowPos(handle, topmost ? HWND_TOPMOST : handle, wnd->Left(), wnd->Top(),
                 timer.FBmpSize.cx, timer.FBmpSize.cy,
                 SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS | SWP_NOOWNERZORDER);
  // The destination bitmap matches the image. Anim_Init needs SrcBmp, StepCount and AnimType set
  // before it runs.
  timer.DstBmp = NewDibBitmap32(timer.FBmpSize.cx, timer.FBmpSize.cy);
  timer.Anim_Init();
  // Each frame is drawn here in turn, and each waits until 12 ms after it began.
  if (Application != nullptr && Application->Terminated()) {
    // No timer ticks any more: the frames run now.
    while (timer.Form != nullptr && timer.i <= timer.StepCount) {
      const std::uint32_t start = ::GetTickCount();
      timer.OnTimerProc(&timer);
      WaitUntilTick(start, 12);
    }
    return;
  }
  timer.SetOnTimer(TNotifyEvent(&timer, &TacHideTimer::OnTimerProc));
  // The first frame is drawn at once, and the timer then draws the rest.
  timer.i = 0;
  timer.OnTimerProc(&timer);
  timer.SetEnabled(true);
}

namespace {

constexpr std::uint32_t FormStateHiddenAtEnd = 0x200;

}  // namespace

// Copies the whole cache into a new 32-bit bitmap made like it.
std::unique_ptr<TBitmap> CopyOfRenderedImage(TBitmap& cache) {
  std::unique_ptr<TBitmap> image = NewBitmap32Like(cache);
  ::BitBlt(image->Canvas()->Handle(), 0, 0, cache.Width(), cache.Height(),
           cache.Canvas()->Handle(), 0, 0, SRCCOPY);
  return image;
}

// AForm is cleared first, so the border form lets go even of a null window. The procedure and the
// parent are restored only when they were recorded.
TacGlowForm* TakeBorderWindow(TacBorderFormBase& border) {
  TacGlowForm* wnd = border.AForm;
  border.AForm = nullptr;
  if (wnd == nullptr) return nullptr;
  const HWND handle = wnd->Handle();
  if (border.OldBorderProc != nullptr)
    ::SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(border.OldBorderProc));
  if (border.ParentHandle != nullptr)
    ::SetWindowLongPtrW(handle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(border.ParentHandle));
  return wnd;
}

// Glow effects are cleared first, even when the checks below end the hide.
void AnimateFormHide(TacProviderBase* provider) {
  TSkinLayerRoutines& layers = SkinLayerRoutines();
  layers.ClearGlowEffects(true);
  if (provider == nullptr || provider->Form == nullptr || provider->FCommonData == nullptr) return;
  TCustomForm& form = *provider->Form;
  TsCommonData& data = *provider->FCommonData;
  if (form.FormStyle() == fsMDIChild || !data.FCacheBmp) return;
  TsSkinManager* manager = data.ReadSkinManager();
  const TacFormAnimation* hide = manager != nullptr ? manager->AnimEffects()->FormHide : nullptr;
  const std::int32_t time = hide != nullptr ? hide->FTime : 0;
  TacBorderFormBase* border = provider->BorderForm;
  // A hide below one step shows nothing: no image to paint and no window to put it in (a
  // border window still goes with its form).
  if (time < 12 && border == nullptr) {
    delete provider->CoverForm;
    provider->CoverForm = nullptr;
    return;
  }
  const Byte alpha = form.AlphaBlend() ? static_cast<Byte>(form.AlphaBlendValue()) : 255;
  // Set while painting and starting the animation, and cleared on every exit after this point.
  FormAnimationRunning = true;
  // The main form hidden at the program's end shows what it last painted.
  if ((provider->FFormState & FormStateHiddenAtEnd) == 0) provider->PaintAll();
  // PaintAll can leave the form without a cache, and then there is nothing to animate.
  if (!data.FCacheBmp) {
    FormAnimationRunning = false;
    return;
  }
  const HWND formWnd = form.Handle();
  TacGlowForm* wnd = nullptr;
  std::unique_ptr<TBitmap> image = CopyOfRenderedImage(*data.FCacheBmp);
  if (border != nullptr) {
    if (border->AForm == nullptr) border->CreateNewForm();
    wnd = TakeBorderWindow(*border);
    // With composition the form stays shown but turns layered at alpha 1; without it the form is
    // hidden.
    if (CompositionEnabled())
      SetWindowLayered(formWnd, true, 1);
    else
      ::SetWindowPos(formWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    wnd = provider->CoverForm;
    provider->CoverForm = nullptr;
    if (wnd == nullptr) wnd = layers.CreateSnapshotForm(formWnd);
    SetWindowLayered(formWnd, true, 1);
    ClearRegionRects(provider->Rects, *image);
  }
  StartHideAnimation(wnd, std::move(image), time, formWnd, hide != nullptr ? hide->FMode : atFading, alpha);
  // Once the animation has its own window, the form's layering follows its own alpha, and is
  // switched off at 255.
  SetWindowLayered(formWnd, alpha != 255, alpha);
  // At the program's end the animation has already run to its end above, so the border form is
  // deleted at once.
  if (border != nullptr && Application != nullptr && Application->Terminated()) {
    provider->BorderForm = nullptr;
    delete border;
  }
  // Runs on both paths; in the snapshot path CoverForm was already taken and is null here.
  delete provider->CoverForm;
  provider->CoverForm = nullptr;
  FormAnimationRunning = false;
}
