// The pop-up's drop shadow and its template.
#include "skin/windows/popupshadow_win.h"

#include "skin/engine/commondata.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/texturelayout.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/pixelops.h"

namespace {

// A function-local static: null until StartPopupShadowTemplate loads it, and null again after
// StopPopupShadowTemplate.
std::unique_ptr<TBitmap>& PopupShadowTemplate() {
  static std::unique_ptr<TBitmap> bitmap;
  return bitmap;
}

}  // namespace

void SkinDataFollowsWindowProc(TForm* form) {
  if (form == nullptr || !form->HandleAllocated()) return;
  // This points the skin data at the form's current WindowProc, which is the front of the chain
  // once a hook is in.
  if (TsCommonData* data = GetWindowSkinData(form->Handle())) data->WndProc = form->WindowProc();
}

TacShadowForm::TacShadowForm(TComponent* ownerForm)
    : TacGlowForm(ownerForm), FOwnerForm(dynamic_cast<TForm*>(ownerForm)) {
  // An owner that is not a TForm gets no hook; with FOwnerForm null, SetNewPos and UpdateShadowPos
  // do nothing.
  if (FOwnerForm == nullptr) return;
  FHook = std::make_unique<TWindowProcHook>(FOwnerForm,
                                            TWndMethod(this, &TacShadowForm::NewWndProc));
  SkinDataFollowsWindowProc(FOwnerForm);
}

TacShadowForm::~TacShadowForm() { Unhook(); }

void TacShadowForm::Unhook() {
  if (!FHook) return;
  FHook.reset();
  SkinDataFollowsWindowProc(FOwnerForm);
}

TBitmap* TacShadowForm::ShadowTemplate() { return PopupShadowTemplate().get(); }

void TacShadowForm::NewWndProc(TMessage& message) {
  // The reveal's command is handled here and never passed on to the form. It unlocks the shadow
  // even when a zero-high frame, as the reveal's first, is skipped.
  if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_POPUPBOUNDS) {
    Locked = false;
    const auto* bounds = reinterpret_cast<const TacPopupBounds*>(message.LParam);
    if (bounds != nullptr && bounds->Height > 0)
      SetNewPos(bounds->Left, bounds->Top, bounds->Width, bounds->Height, bounds->Alpha);
    return;
  }
  // The shadow hides before the form itself closes or hides.
  if (message.Msg == WM_CLOSE || (message.Msg == WM_SHOWWINDOW && message.WParam == 0)) HideWnd();
  FHook->CallPrevious(message);
  // This runs after the previous procedure, so GetWindowRect sees the form's new position.
  if (message.Msg == WM_SIZE || message.Msg == WM_WINDOWPOSCHANGING ||
      message.Msg == WM_WINDOWPOSCHANGED) {
    if (Locked || FDestroyed) return;
    if (FOwnerForm == nullptr || !::IsWindowVisible(FOwnerForm->Handle()))
      HideWnd();
    else
      UpdateShadowPos();
  }
}

void TacShadowForm::SetNewPos(std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height, Byte blendValue) {
  TBitmap* shadow = ShadowTemplate();
  if (FDestroyed || shadow == nullptr || FOwnerForm == nullptr) return;
  const TRect margin = ShadowSize();
  // The bitmap is the form plus 9 pixels on each side: a 200x100 form gives 218x118.
  std::unique_ptr<TBitmap> b = NewDibBitmap32(width + margin.Left + margin.Right,
                                              height + margin.Top + margin.Bottom);
  if (!b) return;
  const TPixelView dst = PixelViewOf(*b);
  // The bitmap is first cleared to fully transparent, so only the template's pixels show.
  FillRectArgb(dst, {0, 0, b->Width(), b->Height()}, 0, 0);
  // For a 19-pixel-wide template the edge is 9, and the same edge is used on all four sides.
  const std::int32_t edge = (shadow->Width() - 1) / 2;
  CopyNineGrid(dst, PixelViewOf(*shadow), {0, 0, b->Width(), b->Height()},
               {0, 0, shadow->Width(), shadow->Height()}, {edge, edge, edge, edge}, margin,
               {1, 1, 1, 1}, false, false);
  // The window is moved up and left by the margin so that the shadow surrounds the form.
  const TPoint at{left - margin.Left, top - margin.Top};
  SetBounds(at.X, at.Y, b->Width(), b->Height());
  UpdateLayeredWindowBitmap(Handle(), b.get(), blendValue, &at);
  ::ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  ::SetWindowPos(Handle(), FOwnerForm->Handle(), 0, 0, 0, 0, 0x65B);
}

void TacShadowForm::UpdateShadowPos() {
  if (Locked || FOwnerForm == nullptr || !FOwnerForm->HandleAllocated() ||
      !::IsWindowVisible(FOwnerForm->Handle()))
    return;
  RECT r{};
  ::GetWindowRect(FOwnerForm->Handle(), &r);
  const Byte alpha = FOwnerForm->AlphaBlend() ? FOwnerForm->AlphaBlendValue() : 255;
  SetNewPos(r.left, r.top, FOwnerForm->Width(), FOwnerForm->Height(), alpha);
}

void TacShadowForm::HideWnd() {
  Hide();
  if (HandleAllocated()) ::ShowWindow(Handle(), SW_HIDE);
  Locked = true;
}

void TacShadowForm::KillShadow() {
  // FDestroyed makes any later call a no-op. Unhook runs before FOwnerForm is cleared because it
  // uses the form to re-point the skin data.
  if (FDestroyed) return;
  FDestroyed = true;
  Unhook();
  FOwnerForm = nullptr;
  HideWnd();
  Release();
}

TacShadowForm* CreateShadowForm(TForm* form, bool unlocked) {
  auto* shadow = new TacShadowForm(form);
  // A locked shadow ignores the form's moves until the first SKINCMD_POPUPBOUNDS unlocks it.
  shadow->Locked = !unlocked;
  return shadow;
}

void StartPopupShadowTemplate() {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC found = ::FindResourceW(module, L"acSHDI", reinterpret_cast<LPCWSTR>(RT_RCDATA));
  if (found == nullptr) return;  // a program without the picture shows no pop-up shadows
  TResourceStream stream(reinterpret_cast<THandle>(module), u"acSHDI", u"#10");
  auto bitmap = std::make_unique<TBitmap>();
  LoadBitmapFromPngStream(*bitmap, stream);
  ClearWhiteAlphaPixels(PixelViewOf(*bitmap));
  // This replaces any template loaded before.
  PopupShadowTemplate() = std::move(bitmap);
}

// After this, SetNewPos returns at once, so no shadow is drawn.
void StopPopupShadowTemplate() { PopupShadowTemplate().reset(); }
