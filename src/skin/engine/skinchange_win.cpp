// The skin change of a locked form, with layered windows and without.
#include "skin/engine/skinchange.h"

#include <algorithm>
#include <type_traits>

#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/formrender.h"
#include "skin/engine/formshow.h"
#include "skin/engine/glowform.h"
#include "skin/engine/seam.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinforms.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmapops_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/system_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/gdi_handles.h"

namespace {

// A minimized form counts as such even while the window that owns it is not.
bool SkinChangeShowsForm(TCustomForm& form) {
  // A form without a window handle counts as not shown, so none is created for it here.
  if (!form.HandleAllocated() || !::IsWindowVisible(form.Handle())) return false;
  return form.WindowState() != wsMinimized && !::IsIconic(form.Handle()) &&
         !::IsIconic(TopLevelWindow(form.Handle()));
}

// The overlay of a running change, freed with the change whatever way it ends.
struct TSkinChangeOverlay {
  std::unique_ptr<TWinControl> Window;
  // The window is published in AnimationOverlay for the change's lifetime. The destructor clears
  // the global before the member deletes the window.
  explicit TSkinChangeOverlay(TWinControl* window) : Window(window) { AnimationOverlay = window; }
  ~TSkinChangeOverlay() { AnimationOverlay = nullptr; }
};

// Only ORs bits in; existing extended styles are never cleared.
void AddExStyle(HWND wnd, LONG_PTR bits) {
  ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | bits);
}

// The form takes over from the animation in its new skin.
void EndSkinChange(TCustomForm& form, Byte maxAlpha) {
  // Clears the running flag and puts the form's alpha back to maxAlpha when it blends. It then
  // turns redrawing back on and redraws the form.
  FormAnimationRunning = false;
  if (form.AlphaBlend()) form.SetAlphaBlendValue(maxAlpha);
  form.Perform(WM_SETREDRAW, 1, 0);
  ::RedrawWindow(form.Handle(), nullptr, nullptr, 0x585);
}

// The new image goes in through the frames; an extended border's old window fades out along,
// staying opaque until the new one is within 85 levels of maxAlpha.
void RunSkinChangeFrames(HWND wnd, TBitmap& image, std::int32_t steps, Byte maxAlpha, bool aero,
                         HWND oldWnd, TBitmap* oldImage) {
  // No frames when steps is 0; callers have then already shown the image at maxAlpha.
  if (steps <= 0) return;
  std::unique_ptr<TBitmap> frame = NewDibBitmap32(image.Width(), image.Height());
  ::PatBlt(frame->Canvas()->Handle(), 0, 0, frame->Width(), frame->Height(), BLACKNESS);
  TacFrameGeometry geometry(aero ? atAero : atFading, image.Width(), image.Height(), steps);
  const double step = static_cast<double>(maxAlpha) / steps;
  double a = 0;
  // Draws steps + 1 frames. With maxAlpha 255 and 10 steps, a grows by 25.5 per frame to 255 at i
  // = 9, and frame i = 10 repeats 255.
  for (std::int32_t i = 0; i <= steps; ++i) {
    const std::uint32_t start = ::GetTickCount();
    a = std::min<double>(maxAlpha, a + step);
    const std::int32_t alpha = NearestEven(a);
    geometry.Draw(*frame, image, false);
    PutLayeredFrame(wnd, *frame, static_cast<Byte>(alpha));
    // The old window's alpha is 3 * (maxAlpha - alpha) clamped to 0..255. With maxAlpha 255 it
    // stays 255 until alpha reaches 170, is 153 at alpha 204, and 0 at 255.
    if (oldWnd != nullptr && oldImage != nullptr)
      PutLayeredFrame(oldWnd, *oldImage,
                      static_cast<Byte>(std::clamp(3 * maxAlpha - 3 * alpha, 0, 255)));
    geometry.Advance(image.Width(), image.Height());
    // Paces each frame against the tick read at its start.
    WaitUntilTick(start, 12);
  }
}

void SkinChangeWithBorder(TCustomForm& form, TacProviderBase& provider, TBitmap& image,
                          std::unique_ptr<TBitmap> oldImage, std::int32_t steps, Byte maxAlpha,
                          bool aero) {
  TacBorderFormBase& border = *provider.BorderForm;
  TSkinLayerRoutines& layers = SkinLayerRoutines();
  // A border window is made first when there is none, so TakeBorderWindow has one to take.
  // CreateNewForm then makes the window that will show the new image.
  if (border.AForm == nullptr) border.CreateNewForm();
  // The border window showing the old look is the animation's until it has faded out.
  std::unique_ptr<TacGlowForm> oldWindow(TakeBorderWindow(border));
  border.CreateNewForm();
  TacGlowForm* window = border.AForm;
  // Without a new window the form is released at once, and the old window is freed on return.
  if (window == nullptr) {
    EndSkinChange(form, maxAlpha);
    return;
  }
  const HWND formWnd = form.Handle();
  const std::int32_t borderWidth = layers.WindowBorderWidth(formWnd, &border, false);
  const TRect shadow = provider.ShadowSize();
  const std::int32_t caption = ::GetSystemMetrics(SM_CYCAPTION);
  // Worked example: shadow top 10, title height 30, caption 23, border width 8 give an offset of
  // 9. FSysExHeight uses the shadow top alone. A maximized form shifts by ExTitleHeight -
  // ExMaxHeight.
  std::int32_t offsetY = shadow.Top + layers.BorderFormTitleHeight(&border) - caption - borderWidth;
  if (provider.FSysExHeight) {
    offsetY = shadow.Top;
  } else if (form.WindowState() == wsMaximized && provider.FCommonData != nullptr) {
    TsSkinManager* manager = provider.FCommonData->ReadSkinManager();
    if (manager != nullptr &&
        manager->CommonSkinData.ExMaxHeight != manager->CommonSkinData.ExTitleHeight)
      offsetY += manager->CommonSkinData.ExTitleHeight - manager->CommonSkinData.ExMaxHeight;
  }
  const std::int32_t offsetX = layers.ExtBorderWidth(&border) + shadow.Left - borderWidth;
  RECT r{};
  ::GetWindowRect(formWnd, &r);
  // The window takes the image's size, which includes the shadow, not the form's size.
  window->SetBounds(r.left - offsetX, r.top - offsetY, image.Width(), image.Height());
  const HWND wnd = window->Handle();
  ::SetWindowPos(wnd, ::GetWindow(formWnd, GW_HWNDPREV), 0, 0, 0, 0, 0x11B);
  // Starts invisible (alpha 0) unless there are no steps, in which case it shows at maxAlpha right
  // away.
  PutLayeredFrame(wnd, image, steps < 1 ? maxAlpha : 0);
  ::ShowWindow(wnd, SW_SHOWNOACTIVATE);
  RunSkinChangeFrames(wnd, image, steps, maxAlpha, aero,
                      oldWindow != nullptr ? oldWindow->Handle() : nullptr, oldImage.get());
  EndSkinChange(form, maxAlpha);
  ::SetWindowRgn(wnd, border.MakeRgn(0, 0), TRUE);
  ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, 0x11F);
  border.UpdateExBordersPos(false, 255);
}

void SkinChangeInGlowWindow(TCustomForm& form, TacProviderBase& provider, TBitmap& image,
                            std::int32_t steps, Byte maxAlpha, bool aero) {
  // The glow window belongs to the overlay and is destroyed when this function returns.
  TSkinChangeOverlay overlay(new TacGlowForm(nullptr));
  auto& window = static_cast<TacGlowForm&>(*overlay.Window);
  window.SetBounds(form.Left(), form.Top(), form.Width(), form.Height());
  const HWND formWnd = form.Handle();
  HWND insertAfter = ::GetWindow(formWnd, GW_HWNDPREV);
  // A topmost form gets a stay-on-top overlay placed in the topmost band; otherwise the overlay
  // sits just above the form.
  if ((::GetWindowLongPtrW(formWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) {
    window.SetFormStyle(fsStayOnTop);
    insertAfter = HWND_TOPMOST;
  }
  const HWND wnd = window.Handle();
  ::SetWindowPos(wnd, insertAfter, form.Left(), form.Top(), image.Width(), image.Height(), 0x119);
  AddExStyle(wnd, WS_EX_NOACTIVATE | WS_EX_LAYERED);
  PutLayeredFrame(wnd, image, steps < 1 ? maxAlpha : 0);
  // The overlay is clipped to the provider's region so that only the form's shape shows.
  provider.BuildRegionRects();
  ::SetWindowRgn(wnd, SkinLayerRoutines().MakeProviderRegion(&provider, 0, 0), FALSE);
  ::ShowWindow(wnd, SW_SHOWNOACTIVATE);
  RunSkinChangeFrames(wnd, image, steps, maxAlpha, aero, nullptr, nullptr);
  EndSkinChange(form, maxAlpha);
}

void AnimateSkinChangeLayered(TCustomForm& form, TacProviderBase* provider, std::uint16_t time,
                              Byte maxAlpha, bool aero) {
  // Without a provider or its common data, only the running flag is cleared; nothing is drawn or
  // released here.
  if (provider == nullptr || provider->FCommonData == nullptr) {
    FormAnimationRunning = false;
    return;
  }
  TsCommonData& data = *provider->FCommonData;
  std::unique_ptr<TBitmap> oldImage;
  // The old look is needed only for border forms. CoverBmp is moved out of the provider, or the
  // cache is copied, and both happen before PaintAll repaints the cache in the new skin.
  if (provider->BorderForm != nullptr) {
    oldImage = std::move(provider->CoverBmp);
    if (!oldImage && data.FCacheBmp) oldImage = CopyOfRenderedImage(*data.FCacheBmp);
  }
  provider->PaintAll();
  if (!data.FCacheBmp) {
    FormAnimationRunning = false;
    return;
  }
  std::unique_ptr<TBitmap> image = NewBitmap32Like(*data.FCacheBmp);
  image->Canvas()->Lock();
  RenderControlToBitmap(*image, &form, 0, 0, provider, true);
  // Without a border form the whole image is made opaque, because the glow window shows the form's
  // full rectangle.
  if (provider->BorderForm == nullptr)
    SetAlphaInRect(PixelViewOf(*image), Rect(0, 0, image->Width(), image->Height()), 255, clNone);
  image->Canvas()->Unlock();
  // Worked example: time 300 gives 25 steps, that is 26 frames.
  const std::int32_t steps = time / 12;
  if (provider->BorderForm != nullptr)
    SkinChangeWithBorder(form, *provider, *image, std::move(oldImage), steps, maxAlpha, aero);
  else
    SkinChangeInGlowWindow(form, *provider, *image, steps, maxAlpha, aero);
}

void PutCrossFadeFrame(HWND wnd, HDC dc, TBitmap& picture, Byte oldWeight) {
  // The observer gets the tick read before the blit, together with the old image's weight.
  const std::uint32_t tick = ::GetTickCount();
  ::BitBlt(dc, 0, 0, picture.Width(), picture.Height(), picture.Canvas()->Handle(), 0, 0, SRCCOPY);
  if (CrossFadeFrameObserver) CrossFadeFrameObserver(wnd, picture, oldWeight, tick);
}

}  // namespace

void AnimateSkinChange(TCustomForm* form, std::uint16_t time, Byte maxAlpha, bool aero) {
  if (form == nullptr || !SkinChangeShowsForm(*form)) return;
  // The flag is set before either route; each route clears it on every way out.
  FormAnimationRunning = true;
  if (LayeredWindowsAvailable())
    AnimateSkinChangeLayered(*form, ProviderOf(form), time, maxAlpha, aero);
  else
    AnimateSkinChangeWithoutLayers(form, time);
}

void AnimateSkinChangeWithoutLayers(TCustomForm* form, std::uint16_t time) {
  if (form == nullptr) return;
  // The cover, whoever made it, goes with this change.
  struct TSnapshotEnd {
    ~TSnapshotEnd() { ScreenSnapshot.reset(); }
  } snapshotEnd;
  if (AnimationOverlay == nullptr) PrepareSkinChangeCover(form);
  // If no cover could be made, any half-made overlay is deleted (delete on null does nothing) and
  // the change ends with nothing drawn.
  if (AnimationOverlay == nullptr || !ScreenSnapshot) {
    delete AnimationOverlay;
    AnimationOverlay = nullptr;
    FormAnimationRunning = false;
    return;
  }
  // From here the overlay owns the window, which is freed when this function returns.
  TSkinChangeOverlay overlay(AnimationOverlay);
  TWinControl& window = *overlay.Window;
  PlaceAfterSibling(&window, form);
  std::unique_ptr<TBitmap> image = NewDibBitmap32(form->Width(), form->Height());
  {
    image->Canvas()->Lock();
    TSaveDCGuard saved(image->Canvas()->Handle());
    // The form is rendered with no provider inside a saved-DC guard, so the DC state is restored
    // after rendering.
    RenderControlToBitmap(*image, form, 0, 0, nullptr, true);
    image->Canvas()->Unlock();
  }
  std::unique_ptr<TBitmap> mix = NewDibBitmap32(form->Width(), form->Height());
  // Worked example: time 240 gives 10 steps with a decrement of 25.5. The old weight runs 255,
  // 229.5, …, 25.5 over 10 frames, reaches 0 and ends the loop.
  const std::int32_t steps = time / 24;
  TacProviderBase* provider = ProviderOf(form);
  const HWND wnd = window.Handle();
  if (provider != nullptr) {
    provider->BuildRegionRects();
    ::SetWindowRgn(wnd, SkinLayerRoutines().MakeProviderRegion(provider, 0, 0), FALSE);
  }
  // The window DC is released by the unique_ptr deleter on every return.
  auto releaseDC = [wnd](HDC windowDC) { ::ReleaseDC(wnd, windowDC); };
  const std::unique_ptr<std::remove_pointer_t<HDC>, decltype(releaseDC)> dc(::GetDC(wnd),
                                                                             releaseDC);
  if (steps > 0) {
    const double decrement = 255.0 / steps;
    for (double w = 255.0; w > 2;) {
      const std::uint32_t start = ::GetTickCount();
      const auto weight = static_cast<Byte>(std::max(0, NearestEven(w)));
      CrossFadeBitmaps(PixelViewOf(*mix), PixelViewOf(*ScreenSnapshot), PixelViewOf(*image),
                       nullptr, weight);
      PutCrossFadeFrame(wnd, dc.get(), *mix, weight);
      w = std::max(0.0, w - decrement);
      WaitUntilTick(start, 24);
    }
  }
  // The last frame is the new image alone, with an old weight of 0.
  PutCrossFadeFrame(wnd, dc.get(), *image, 0);
  FormAnimationRunning = false;
  // A form hidden by now ends the change here, and the overlay is freed without further drawing.
  if (!form->Visible()) return;
  SetAlphaInRect(PixelViewOf(*image), Rect(0, 0, image->Width(), image->Height()), 255, clNone);
  form->Perform(WM_SETREDRAW, 1, 0);
  // When UpdateLayeredWindow is available, the overlay becomes layered and shows the opaque image
  // at 254.
  if (UpdateLayeredWindowEntry() != nullptr) {
    AddExStyle(wnd, WS_EX_LAYERED);
    PutLayeredFrame(wnd, *image, 254);
  }
  if (WindowsVersionLevel > 5) ::RedrawWindow(form->Handle(), nullptr, nullptr, 0x585);
  if ((::GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) == 0)
    ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, 0x9C);
}

void PrepareSkinChangeCover(TCustomForm* form) {
  if (form == nullptr || !SkinChangeShowsForm(*form)) return;
  RECT r{};
  ::GetWindowRect(form->Handle(), &r);
  // The snapshot is made at the form's size only when none exists; an existing one is reused at
  // its old size.
  if (!ScreenSnapshot) ScreenSnapshot = NewDibBitmap32(form->Width(), form->Height());
  {
    TScreenDC screen;
    ::BitBlt(ScreenSnapshot->Canvas()->Handle(), 0, 0, form->Width(), form->Height(), screen.Get(),
             r.left, r.top, SRCCOPY);
  }
  if (AnimationOverlay == nullptr) AnimationOverlay = new TOutputWindow(Application);
  TWinControl& overlay = *AnimationOverlay;
  // A child form gets the overlay as a sibling in front of it, on the form's bounds. A top-level
  // form gets it on its window rectangle in screen coordinates.
  if (form->Parent() != nullptr) {
    overlay.SetParent(form->Parent());
    overlay.BringToFront();
    overlay.SetBoundsRect(form->BoundsRect());
    ::ShowWindow(overlay.Handle(), SW_SHOWNA);
  } else {
    overlay.SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    ::SetWindowPos(overlay.Handle(), nullptr, 0, 0, 0, 0, 0x57);
  }
}
