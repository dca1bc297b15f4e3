// The show animation of skinned forms and the frame geometry it shares with the skin change.
#include "skin/engine/formshow.h"

#include <algorithm>
#include <memory>

#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/formrender.h"
#include "skin/engine/glowform.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/seam.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/system_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"

namespace {

// The ShowWindow command of each window state.
int FormShowCommand(TWindowState state) {
  // Minimized forms are shown without taking the activation; wsNormal and any other state fall to
  // SW_SHOWNORMAL.
  switch (state) {
    case wsMinimized:
      return SW_SHOWMINNOACTIVE;
    case wsMaximized:
      return SW_SHOWMAXIMIZED;
    default:
      return SW_SHOWNORMAL;
  }
}

// A form with AlphaBlend set stays layered at its own AlphaBlendValue. Any other form loses
// WS_EX_LAYERED, and when composition is on it first gets a layered pass at full opacity.
void RestoreFormAlpha(TCustomForm& form) {
  const HWND wnd = form.Handle();
  if (form.AlphaBlend()) {
    SetWindowLayered(wnd, true, static_cast<Byte>(form.AlphaBlendValue()));
    return;
  }
  if (CompositionEnabled()) SetWindowLayered(wnd, true, 255);
  ::SetWindowLongPtrW(wnd, GWL_EXSTYLE,
                      ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
}

}  // namespace

TacFrameGeometry::TacFrameGeometry(TacAnimType type, std::int32_t width, std::int32_t height,
                                   std::int32_t steps)
    : Type(type) {
  // Steps are raised to at least 1, so a zero or negative step count never divides by zero.
  const double n = std::max(1, steps);
  // For atAero the image starts inset by a 32nd of its size on each side and regains that inset
  // over the steps. For example, 640×480 in 10 steps gives l=20, t=15, r=620, b=465, dx=2, dy=1.5.
  if (type == atAero) {
    l = width / 32.0;
    t = height / 32.0;
    r = width - l;
    b = height - t;
    dx = l / n;
    dy = t / n;
  } else if (type == atDropDown) {
    dx = width / 2.0;
    dy = height / 2.0;
  }
}

void TacFrameGeometry::Draw(TBitmap& frame, TBitmap& image, bool stretch) {
  const HDC dst = frame.Canvas()->Handle();
  const HDC src = image.Canvas()->Handle();
  // Fading copies the image once and never scales it, so later frames reuse the frame bitmap as it
  // is and only their alpha changes.
  if (Type == atFading) {
    if (!Copied) ::BitBlt(dst, 0, 0, image.Width(), image.Height(), src, 0, 0, SRCCOPY);
    Copied = true;
    return;
  }
  // Once the aero inset has shrunk past zero, the image is copied whole and unscaled.
  if (l < 0 || t < 0) {
    ::BitBlt(dst, 0, 0, image.Width(), image.Height(), src, 0, 0, SRCCOPY);
    return;
  }
  // The corner and the size are each rounded by NearestEven before drawing.
  const std::int32_t x = NearestEven(l), y = NearestEven(t);
  const std::int32_t w = NearestEven(r - l), h = NearestEven(b - t);
  if (stretch)
    StretchFrameImage(frame, image, x, y, w, h);
  else
    ::StretchBlt(dst, x, y, w, h, src, 0, 0, image.Width(), image.Height(), SRCCOPY);
}

void TacFrameGeometry::Advance(std::int32_t width, std::int32_t height) {
  if (Type == atAero) {
    l -= dx;
    t -= dy;
    r += dx;
    b += dy;
  } else if (Type == atDropDown) {
    // The drop-down rectangle keeps its top-left corner and leaves a gap at the right and bottom
    // that halves each step. For a width of 640, r goes 320, 480, 560, 600, …
    l = t = 0;
    r = width - dx;
    b = height - dy;
    dx /= 2;
    dy /= 2;
  }
}

void AnimateFormShow(TacProviderBase* provider, std::uint16_t time, Byte maxAlpha,
                     TacAnimType animType) {
  // Callers with no provider, no skin data or no form get no animation, and the flag is not
  // touched.
  if (provider == nullptr || provider->FCommonData == nullptr || provider->Form == nullptr) return;
  TCustomForm& form = *provider->Form;
  const HWND formWnd = form.Handle();
  if (form.WindowState() == wsMinimized || ::IsIconic(formWnd)) return;
  TacBorderFormBase* border = provider->BorderForm;
  // The flag stays set from here on, and each return below clears it.
  FormAnimationRunning = true;
  TSkinLayerRoutines& layers = SkinLayerRoutines();
  std::unique_ptr<TacGlowForm> ownWindow;
  TacGlowForm* wnd = nullptr;
  // With an extended border, that border's own window carries the animation, with its region
  // removed so the whole image shows. Otherwise a new glow form is created and is destroyed at the
  // end.
  if (border != nullptr) {
    if (border->AForm == nullptr) border->CreateNewForm();
    wnd = border->AForm;
    if (wnd != nullptr) ::SetWindowRgn(wnd->Handle(), nullptr, FALSE);
    border->PaintAll();
  } else {
    provider->PaintAll();
    ownWindow = std::make_unique<TacGlowForm>(Application);
    wnd = ownWindow.get();
  }
  TBitmap* cache = provider->FCommonData->FCacheBmp.get();
  if (cache == nullptr || wnd == nullptr) {
    FormAnimationRunning = false;
    return;
  }
  // The image takes the size of the skin cache, not of the form's window.
  std::unique_ptr<TBitmap> image = NewDibBitmap32(cache->Width(), cache->Height());
  if (!image) {
    FormAnimationRunning = false;
    return;
  }
  image->Canvas()->Lock();
  RenderControlToBitmap(*image, &form, 0, 0, provider, false);
  // Without an extended border, the whole picture is made opaque; the frame's transparent corners
  // are cleared again further down.
  if (border == nullptr)
    SetAlphaInRect(PixelViewOf(*image), Rect(0, 0, image->Width(), image->Height()), 255, clNone);
  image->Canvas()->Unlock();
  // One step per 12 ms: 200 ms gives 16 steps. Under 12 ms gives none, and the first frame then
  // goes up at maxAlpha straight away.
  const std::int32_t steps = time / 12;
  Byte blend = steps < 1 ? maxAlpha : 0;

  RECT bounds{};
  ::GetWindowRect(formWnd, &bounds);
  std::int32_t offsetX = 0;
  std::int32_t offsetY = 0;
  if (border != nullptr) {
    const std::int32_t borderWidth = layers.WindowBorderWidth(formWnd, border, false);
    const TRect shadow = provider->ShadowSize();
    // A maximized form whose skinned caption is shorter than the system caption plus 4 takes its
    // vertical offset from the border width, the shadow and the extra caption height, and the
    // provider records this in FSysExHeight.
    if (form.WindowState() == wsMaximized &&
        provider->CaptionHeight(true) < ::GetSystemMetrics(SM_CYCAPTION) + 4) {
      provider->FSysExHeight = true;
      offsetY = borderWidth + shadow.Top + layers.ExtraCaptionHeight(border);
    } else {
      provider->FSysExHeight = false;
      offsetY = border->OffsetY();
    }
    // The offsets move the layered window up and left, so that the form's own window area lines up
    // with its place in the image.
    offsetX = layers.ExtBorderWidth(border) + shadow.Left - borderWidth;
  } else {
    provider->BuildRegionRects();
    ClearRegionRects(provider->Rects, *image);
  }

  const HWND animWnd = wnd->Handle();
  ::SetWindowLongPtrW(animWnd, GWL_EXSTYLE,
                      ::GetWindowLongPtrW(animWnd, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
  // The animation window goes just behind the form in the z-order. A topmost form makes it
  // topmost, and a modal form makes it stay on top.
  HWND insertAfter = formWnd;
  if ((::GetWindowLongPtrW(formWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) {
    wnd->SetFormStyle(fsStayOnTop);
    insertAfter = HWND_TOPMOST;
  } else if (form.Modal()) {
    wnd->SetFormStyle(fsStayOnTop);
  }
  ::SetWindowLongPtrW(wnd->Handle(), GWL_EXSTYLE,
                      ::GetWindowLongPtrW(wnd->Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
  const HWND shown = wnd->Handle();
  // The first picture goes up before the window is shown, at alpha 0 or, with no steps, at
  // maxAlpha.
  PutLayeredFrame(shown, *image, blend);
  const int left = bounds.left - offsetX;
  const int top = bounds.top - offsetY;
  ::SetWindowPos(shown, nullptr, 0, 0, 0, 0, 0x65B);
  ::ShowWindow(shown, SW_SHOWNOACTIVATE);
  ::SetWindowPos(shown, insertAfter, left, top, image->Width(), image->Height(), 0x718);

  if (steps > 0) {
    std::unique_ptr<TBitmap> frame = NewDibBitmap32(image->Width(), image->Height());
    if (frame) {
      ::PatBlt(frame->Canvas()->Handle(), 0, 0, frame->Width(), frame->Height(), BLACKNESS);
      TacFrameGeometry geometry(animType, image->Width(), image->Height(), steps);
      // The loop runs steps+1 times. Each time it adds maxAlpha/steps, capped at maxAlpha: with
      // 255 and 16 steps the alpha goes 15.94, 31.88, … before rounding.
      const double step = static_cast<double>(maxAlpha) / steps;
      double a = 0;
      for (std::int32_t i = 0; i <= steps; ++i) {
        a = std::min<double>(maxAlpha, a + step);
        blend = static_cast<Byte>(NearestEven(a));
        geometry.Draw(*frame, *image, true);
        // The tick is read before the frame is pushed, so the 12 ms include the time the push
        // takes.
        const std::uint32_t start = ::GetTickCount();
        PutLayeredFrame(shown, *frame, blend);
        geometry.Advance(image->Width(), image->Height());
        WaitUntilTick(start, 12);
      }
    }
    // The final picture always goes up at maxAlpha, whatever the rounding of the last step left.
    blend = maxAlpha;
  }
  ::SetWindowPos(shown, nullptr, left, top, image->Width(), image->Height(), 0x71C);
  PutLayeredFrame(shown, *image, blend);

  provider->FInAnimation = false;
  // The form becomes layered at alpha 0 before it is shown, so it sits invisible directly under
  // the animation window until its alpha is restored.
  SetWindowLayered(formWnd, true, 0);
  ::ShowWindow(formWnd, FormShowCommand(form.WindowState()));
  ::SetWindowPos(formWnd, shown, 0, 0, 0, 0, 0x61B);
  RestoreFormAlpha(form);
  FormAnimationRunning = false;
  // ExBorderShowing is set only while the window region is applied and the form is redrawn.
  if (border != nullptr) border->ExBorderShowing = true;
  // That system may leave the form without its visible style after it is placed under a layered
  // window, and then never paints it.
  if (WindowsMajorVersion == 6 && WindowsMinorVersion == 0)
    ::SetWindowLongPtrW(formWnd, GWL_STYLE, ::GetWindowLongPtrW(formWnd, GWL_STYLE) | WS_VISIBLE);
  if (border != nullptr) provider->ApplyWindowRegion(true, true);
  ::RedrawWindow(formWnd, nullptr, nullptr, 0x585);
  if (border != nullptr) border->ExBorderShowing = false;
  // The snapshot is freed before the animation window leaves.
  image.reset();
  if (CompositionEnabled()) ::Sleep(24);
  ::SetWindowPos(shown, formWnd, 0, 0, 0, 0, 0x61B);
  if (border != nullptr) {
    ::SetWindowRgn(shown, border->MakeRgn(0, 0), TRUE);
    TsSkinManager* manager = provider->FCommonData->ReadSkinManager();
    if (manager != nullptr && (manager->CommonSkinData.UseAeroBluring ||
                               (manager->SysFontScale > 0 && WindowsVersionLevel > 7)))
      border->UpdateExBordersPos(true, 255);
    RestoreFormAlpha(form);
  }
  // Only a glow form created here is destroyed; a border's own window is left in place.
  ownWindow.reset();
  if (provider->OnAfterAnimation) provider->OnAfterAnimation(aeShowing);
}
