// Caption-button fades in a layered overlay window.
#include "skin/windows/captionanim_win.h"

#include <algorithm>

#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/formhide.h"
#include "skin/engine/glowform.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/pixelops.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"

namespace {

// Only the three system buttons can glow; help, MDI and user buttons (whose hit codes start at
// 1000, as MakeImg reads them) never get a glow here.
bool IsSystemButtonCode(std::int32_t hitCode) {
  return hitCode == HTMINBUTTON || hitCode == HTMAXBUTTON || hitCode == HTCLOSE;
}

// A null manager counts as glowing not allowed, so callers need not test it first.
bool GlowingAllowed(TsSkinManager* manager) {
  return manager != nullptr && manager->Effects()->AllowGlowing;
}

// A null window leaves the rectangle all zero, so offsets built on it are just the button's own
// frame coordinates.
TRect WindowRectOf(HWND wnd) {
  RECT r{};
  if (wnd != nullptr) ::GetWindowRect(wnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}

// The title button's glyph centred over the image, one pixel on when pressed.
void DrawTitleButtonGlyph(TBitmap& image, TBitmap& glyph, bool pressed) {
  // Example: a 24-pixel-wide image and a 16-pixel glyph give x = 4, or 5 when pressed.
  const std::int32_t shift = pressed ? 1 : 0;
  const std::int32_t x = (image.Width() - glyph.Width()) / 2 + shift;
  const std::int32_t y = (image.Height() - glyph.Height()) / 2 + shift;
  // A 32-bit glyph is blended by its own alpha; any other format goes through a 32-bit copy and a
  // key colour.
  if (glyph.PixelFormat() == pf32bit) {
    BlendBitmapByAlphaSimple({x, y, x + glyph.Width(), y + glyph.Height()},
                             {0, 0, glyph.Width(), glyph.Height()}, PixelViewOf(image),
                             PixelViewOf(glyph), EmptyCacheView, false);
    return;
  }
  auto copy = NewDibBitmap32(glyph.Width(), glyph.Height());
  if (copy == nullptr) return;
  ::BitBlt(copy->Canvas()->Handle(), 0, 0, glyph.Width(), glyph.Height(),
           glyph.Canvas()->Handle(), 0, 0, SRCCOPY);
  // The key is the copy's bottom-left pixel with its alpha byte cleared; glyph pixels of that
  // colour are skipped.
  const TColor key = static_cast<TColor>(
      GetPixel32(PixelViewOf(*copy), 0, glyph.Height() - 1) & 0xFFFFFF);
  CopyOpaqueSkipKey(PixelViewOf(image), PixelViewOf(*copy), x, y, key);
}

}  // namespace

// The threaded timer drives the fade; each tick arrives in OnAnimTimer.
TacSBAnimation::TacSBAnimation(TComponent* owner) : TacThreadedTimer(owner) {
  SetOnTimer(TNotifyEvent(this, &TacSBAnimation::OnAnimTimer));
}

// Ticks stop before the overlay goes; the button's link is cleared only while it still points at
// this object, so another animation that took the button over keeps its link.
TacSBAnimation::~TacSBAnimation() {
  SetEnabled(false);
  FreeOverlay();
  if (PBtnData != nullptr && PBtnData->cpTimer == this) PBtnData->cpTimer = nullptr;
}

void TacSBAnimation::FreeOverlay() {
  AForm.reset();
  ABmp.reset();
}

TsSkinManager* TacSBAnimation::Manager() const {
  return SkinData != nullptr ? SkinData->ReadSkinManager() : nullptr;
}

// Falls back to FormHandle when there is no border window or its handle is not yet allocated.
HWND TacSBAnimation::FrameWindow() const {
  if (BorderForm != nullptr && BorderForm->AForm != nullptr && BorderForm->AForm->HandleAllocated())
    return BorderForm->AForm->Handle();
  return FormHandle;
}

// Nonzero only for a hot (state 1) minimize, maximize or close button with glowing allowed; only
// glyph types below 7 are looked up in GlowMargins.
std::int32_t TacSBAnimation::Offset() {
  TsSkinManager* manager = Manager();
  if (PBtnData == nullptr || !GlowingAllowed(manager) || Fade.CurrentState != 1 ||
      !IsSystemButtonCode(PBtnData->cpHitCode) || PBtnData->cpGlyphType >= 7)
    return 0;
  return manager->ConstData.GlowMargins[static_cast<std::size_t>(PBtnData->cpGlyphType)];
}

// cpRect is in frame-window coordinates; adding the frame's screen origin gives screen
// coordinates. Example: frame at (300,200), button (100,5,126,27), offset 6 and a 38x34 glow
// element give (394,199,432,233).
TRect TacSBAnimation::GetFormBounds() {
  const TRect frame = WindowRectOf(FrameWindow());
  const TRect& b = PBtnData->cpRect;
  TRect r{frame.Left + b.Left, frame.Top + b.Top, frame.Left + b.Right, frame.Top + b.Bottom};
  const std::int32_t offset = Offset();
  TsSkinManager* manager = Manager();
  // Only glyph types up to tgNormal with a valid first glow element take the glow's size;
  // otherwise the plain button rectangle is returned.
  if (offset != 0 && PBtnData->cpGlyphType <= tgNormal && manager != nullptr) {
    const auto& glows = manager->ConstData.TitleGlows[static_cast<std::size_t>(PBtnData->cpGlyphType)];
    if (!glows.empty() && manager->IsValidImgIndex(glows[0])) {
      const TRect& g = manager->ma[static_cast<std::size_t>(glows[0])].R;
      r.Left -= offset;
      r.Top -= offset;
      r.Right = r.Left + (g.Right - g.Left);
      r.Bottom = r.Top + (g.Bottom - g.Top);
    }
  }
  return r;
}

// -1 when the manager or button data is missing or the glyph type is tgNone; callers test the
// result with IsValidImgIndex.
std::int32_t TacSBAnimation::GlyphIndex() {
  TsSkinManager* manager = Manager();
  if (manager == nullptr || PBtnData == nullptr) return -1;
  // An iconic form's minimize button restores it.
  if (Provider != nullptr && Provider->Form != nullptr && Provider->Form->HandleAllocated() &&
      ::IsIconic(Provider->Form->Handle()) && PBtnData->cpHitCode == HTMINBUTTON)
    return manager->ConstData.TitleGlyphs[tgNormal];
  if (PBtnData->cpGlyphType == tgNone) return -1;
  return manager->ConstData.TitleGlyphs[static_cast<std::size_t>(PBtnData->cpGlyphType)];
}

void TacSBAnimation::MakeImg() {
  // In the normal state an existing image is kept; in the other states it is redrawn on every call
  // into the existing bitmap, whose size is taken from GetFormBounds only when it is created.
  if (Fade.CurrentState == 0 && ABmp != nullptr) return;
  TsSkinManager* manager = Manager();
  if (manager == nullptr || PBtnData == nullptr) return;
  const bool glowWanted = GlowingAllowed(manager) && Fade.CurrentState == 1 &&
                          IsSystemButtonCode(PBtnData->cpHitCode);
  const TacTitleGlyph type = PBtnData->cpGlyphType;
  const std::int32_t glyph = GlyphIndex();
  const bool glyphValid = manager->IsValidImgIndex(glyph);
  std::int32_t glow = -1;
  // The glow element is used only with a valid glyph, a glow-eligible hot button, a glyph type
  // below 5 and a nonempty glow list, and then the list's first entry.
  if (glyphValid && glowWanted && type < 5 &&
      !manager->ConstData.TitleGlows[static_cast<std::size_t>(type)].empty())
    glow = manager->ConstData.TitleGlows[static_cast<std::size_t>(type)][0];
  if (ABmp == nullptr) {
    const TRect r = GetFormBounds();
    ABmp = NewDibBitmap32(std::max(0, r.Right - r.Left), std::max(0, r.Bottom - r.Top));
    if (ABmp == nullptr) return;
  }
  const TPixelView image = PixelViewOf(*ABmp);
  // In the glow branch the element's rows are copied straight over, clipped to the smaller width
  // and height; the skin glyph is not painted on top of it.
  if (glow >= 0) {
    if (manager->IsValidImgIndex(glow)) {
      const TPixelView source = ElementSource(manager->ma[static_cast<std::size_t>(glow)], *manager);
      const std::int32_t w = std::min(image.Width, source.Width);
      const std::int32_t h = std::min(image.Height, source.Height);
      for (std::int32_t y = 0; y < h; ++y) std::copy_n(source.Row(y), w, image.Row(y));
    }
  } else {
    // The image starts fully transparent, then the glyph is painted in the button's current state
    // with mode 1.
    FillRectArgb(image, {0, 0, image.Width, image.Height}, 0, 0);
    if (glyphValid)
      PaintMaskGlyph(image, {0, 0}, PBtnData->cpState, 1,
                     manager->ma[static_cast<std::size_t>(glyph)], CacheViewFor(image, 0, 0),
                     manager);
    // Without a border window, and when there is no glyph or its MaskType is 0, pixels of exactly
    // 0x00FF00FF get their alpha byte set to 0xFF.
    if (BorderForm == nullptr &&
        (!glyphValid || manager->ma[static_cast<std::size_t>(glyph)].MaskType == 0))
      for (std::int32_t y = 0; y < image.Height; ++y)
        for (std::int32_t x = 0; x < image.Width; ++x)
          if (image.Pixel(x, y) == 0x00FF00FF) image.Pixel(x, y) = 0xFFFF00FF;
    // Premultiplied only when composition is off on version level 6 or later.
    if (!CompositionEnabled() && WindowsVersionLevel >= 6) PremultiplyBitmap(image);
  }
  // A user button's collection index is its hit code minus 1000; its glyph goes over either
  // branch, shifted one pixel when pressed (state 2).
  if (Provider != nullptr && Provider->TitleButtons() != nullptr) {
    const std::int32_t k = PBtnData->cpHitCode - 1000;
    TsTitleButtons& buttons = *Provider->TitleButtons();
    if (k >= 0 && k < buttons.Count())
      if (TBitmap* g = buttons.Items(k)->Glyph(); g != nullptr && !g->Empty())
        DrawTitleButtonGlyph(*ABmp, *g, PBtnData->cpState == 2);
  }
}

// Created only once; it copies the border window's stay-on-top style.
void TacSBAnimation::MakeForm() {
  if (AForm != nullptr) return;
  AForm = std::make_unique<TacGlowForm>(nullptr);
  if (BorderForm != nullptr && BorderForm->AForm != nullptr &&
      BorderForm->AForm->FormStyle() == fsStayOnTop)
    AForm->SetFormStyle(fsStayOnTop);
}

// Example: a 38-pixel-wide image over 26-pixel bounds gives dx = 6, so the overlay starts 6 pixels
// left of the bounds and is as wide as the image. Only the widths are compared, though dy is
// applied too.
void TacSBAnimation::UpdateForm(Byte blend) {
  if (ABmp == nullptr) MakeImg();
  if (AForm == nullptr) MakeForm();
  if (ABmp == nullptr || AForm == nullptr || PBtnData == nullptr) return;
  TRect r = GetFormBounds();
  if (r.Right - r.Left != ABmp->Width()) {
    // The image is centred on the button.
    const std::int32_t dx = (ABmp->Width() - (r.Right - r.Left)) / 2;
    const std::int32_t dy = (ABmp->Height() - (r.Bottom - r.Top)) / 2;
    r = {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
  }
  const HWND wnd = PlaceFadeOverlay(
      *AForm, FrameWindow(), {r.Left, r.Top, r.Left + ABmp->Width(), r.Top + ABmp->Height()});
  if (wnd == nullptr) return;
  PutLayeredFrame(wnd, *ABmp, blend);
  ::ShowWindow(wnd, SW_SHOWNOACTIVATE);
}

// While the cursor is still over the button nothing happens; otherwise the fade's timer flag and
// the timer go off and WM_MOUSELEAVE goes to FormHandle, not to the border window.
void TacSBAnimation::CheckMouseLeave() {
  if (PBtnData == nullptr || MouseInWindowPart(FrameWindow(), PBtnData->cpRect)) return;
  Fade.TimerOn = false;
  SetEnabled(false);
  // The owner ends the hot state, which fades the button back.
  ::SendMessageW(FormHandle, WM_MOUSELEAVE, 0, 0);
}

// Steps run in a fixed order: drop, rebuild, show, remove, timer state, mouse check. A rebuild
// resets the bitmap so MakeImg allocates it at the current bounds.
void TacSBAnimation::Apply(const TacFadeAction& action) {
  if (action.DropImage) FreeOverlay();
  if (action.RebuildImage) {
    ABmp.reset();
    MakeForm();
    MakeImg();
  }
  if (action.Show) UpdateForm(static_cast<Byte>(action.Alpha));
  if (action.Remove) {
    SetEnabled(false);
    FreeOverlay();
  }
  // The timer's enabled state is taken from the fade after every step.
  SetEnabled(Fade.TimerOn);
  // Last: leaving makes the owner fade the button back through this very object.
  if (action.CheckMouseLeave) CheckMouseLeave();
}

void TacSBAnimation::StartAnimation(std::int32_t newState, bool toUp) {
  Apply(Fade.Start(newState, toUp));
}

// A tick that arrives after the timer was disabled is ignored.
void TacSBAnimation::OnAnimTimer(TObject*) {
  if (!Enabled()) return;
  Apply(Fade.Tick());
}

// Under a topmost window the overlay becomes topmost; otherwise it is inserted after the window
// just above under, which puts it directly above under, or at the top when none is above.
HWND PlaceFadeOverlay(TacGlowForm& overlay, HWND under, const TRect& r) {
  HWND insertAfter = HWND_TOPMOST;
  if (under == nullptr || (::GetWindowLongPtrW(under, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0) {
    insertAfter = under != nullptr ? ::GetWindow(under, GW_HWNDPREV) : nullptr;
    if (insertAfter == nullptr) insertAfter = HWND_TOP;
  }
  overlay.SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  const HWND wnd = overlay.Handle();
  if (wnd == nullptr) return nullptr;
  // SetWindowPos is skipped when the overlay already is the window directly above under.
  if (insertAfter != wnd)
    ::SetWindowPos(wnd, insertAfter, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER |
                       SWP_NOSENDCHANGING);
  ::SetWindowLongPtrW(wnd, GWL_EXSTYLE,
                      ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_NOACTIVATE | WS_EX_LAYERED |
                          WS_EX_TRANSPARENT);
  return wnd;
}

// The cursor's screen position is made relative to the window's top-left; right and bottom edges
// are exclusive. Example: window at (300,200), cursor (426,210), r (100,5,126,27): x = 126 is
// outside.
bool MouseInWindowPart(HWND wnd, const TRect& r) {
  POINT p{};
  ::GetCursorPos(&p);
  const TRect frame = WindowRectOf(wnd);
  const POINT local{p.x - frame.Left, p.y - frame.Top};
  return local.x >= r.Left && local.x < r.Right && local.y >= r.Top && local.y < r.Bottom;
}

void AnimateCaptionButton(TsCaptionButton& button, std::int32_t iterations, bool fadeIn,
                          TacProviderBase* provider, TacDialogWndBase* dialog) {
  // Nothing is started while the application is shutting down.
  if (ApplicationTerminating()) return;
  // A button that already has an animation gets it renewed with its current state rather than
  // replaced; a new one is made only when cpTimer holds none.
  auto* running = dynamic_cast<TacSBAnimation*>(static_cast<TComponent*>(button.cpTimer));
  if (running != nullptr) {
    TsSkinManager* manager = running->SkinData != nullptr ? running->SkinData->ReadSkinManager()
                                                          : nullptr;
    const bool allow = manager != nullptr && manager->Effects()->AllowAnimation;
    running->Apply(running->Fade.Renew(button.cpState, iterations, fadeIn, allow));
    return;
  }
  // The provider owns the animation when there is one; a dialog's animation is owned by
  // Application.
  TComponent* owner = provider != nullptr ? dynamic_cast<TComponent*>(provider)
                                          : static_cast<TComponent*>(Application);
  auto* animation = new TacSBAnimation(owner);
  animation->Provider = dynamic_cast<TsSkinProvider*>(provider);
  if (provider != nullptr) {
    animation->BorderForm = provider->BorderForm;
    animation->FormHandle =
        provider->Form != nullptr && provider->Form->HandleAllocated() ? provider->Form->Handle()
                                                                        : nullptr;
    animation->SkinData = provider->FCommonData;
  } else if (dialog != nullptr) {
    animation->BorderForm = dialog->BorderForm;
    animation->FormHandle = dialog->CtrlHandle;
    animation->SkinData = dialog->SkinData;
  }
  TsSkinManager* manager =
      animation->SkinData != nullptr ? animation->SkinData->ReadSkinManager() : nullptr;
  const bool allow = manager != nullptr && manager->Effects()->AllowAnimation;
  button.cpTimer = animation;
  if (ApplicationTerminating()) return;
  animation->SetEnabled(false);
  animation->PBtnData = &button;
  // Without animation the fade gets a single step; with it, iterations, but at least 1 (0 or -3
  // also give 1).
  animation->Fade.SetIterations(std::max(1, allow ? iterations : 0));
  // The fade steps every 12 ms.
  animation->SetInterval(12);
  animation->StartAnimation(button.cpState, true);
}

void StartCaptionAnimationUnit() {
  // The table's second integer argument is not passed on; a dialog object that is not a
  // TacDialogWndBase arrives as null.
  SkinLayerRoutines().AnimateCaptionButton = [](TsCaptionButton& button, std::int32_t,
                                                std::int32_t iterations, TObject* dialog,
                                                TacProviderBase* provider, bool fadeIn) {
    AnimateCaptionButton(button, iterations, fadeIn, provider,
                         dynamic_cast<TacDialogWndBase*>(dialog));
  };
}

void StopCaptionAnimationUnit() {
  // Puts the engine's default routine back.
  SkinLayerRoutines().AnimateCaptionButton = DefaultSkinLayerRoutines().AnimateCaptionButton;
}
