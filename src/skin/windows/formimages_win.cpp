// Pictures of whole windows for the skinned window animations.
#include "skin/windows/formimages_win.h"

#include "skin/engine/commondata.h"
#include "skin/engine/formrender.h"
#include "skin/engine/glowform.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/seam.h"
#include "skin/engine/sectionregions_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pixelops.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"

// The picture is sized from the frame cache, so without a cache there is nothing to size it by and
// nil comes back; a DIB that cannot be made also gives nil.
std::unique_ptr<TBitmap> MakeFormImage(TacProviderBase& provider, bool freeCache) {
  TsCommonData* data = provider.FCommonData;
  if (data == nullptr || !data->FCacheBmp) return nullptr;
  std::unique_ptr<TBitmap> image = NewDibBitmap32(data->FCacheBmp->Width(), data->FCacheBmp->Height());
  if (!image) return nullptr;
  // The canvas stays locked while the form and its controls are rendered into it at 0,0 with this
  // provider's skin data.
  image->Canvas()->Lock();
  RenderControlToBitmap(*image, provider.Form, 0, 0, &provider, false);
  image->Canvas()->Unlock();
  // With a border window the alpha left by the render is kept, so that window can show the shadow;
  // otherwise every pixel's alpha is forced to 255.
  if (provider.BorderForm == nullptr)
    SetAlphaInRect(PixelViewOf(*image), TRect{0, 0, image->Width(), image->Height()}, 255, clNone);
  // The cache is reset only after the render, which draws the frame from it.
  if (freeCache) data->FCacheBmp.reset();
  return image;
}

namespace {

// A handled control answers with its skin data; a skinned form answers only with its provider,
// which holds the form's. Without the form's, a snapshot would keep the cut corners opaque.
TsCommonData* SkinDataOfWindow(HWND wnd) {
  // The skin data answer is tried first; the provider is asked only when that answer is null.
  if (auto* data = reinterpret_cast<TsCommonData*>(
          DeliverWindowMessage(wnd, SM_SKINCMD, SkinCommandWParam(SKINCMD_GETSKINDATA), 0)))
    return data;
  auto* provider = reinterpret_cast<TacProviderBase*>(
      DeliverWindowMessage(wnd, SM_SKINCMD, SkinCommandWParam(SKINCMD_GETPROVIDER), 0));
  return provider != nullptr ? provider->FCommonData : nullptr;
}

}  // namespace

std::unique_ptr<TacGlowForm> CreateSnapshotForm(HWND wnd) {
  RECT r{};
  ::GetWindowRect(wnd, &r);
  auto window = std::make_unique<TacGlowForm>(nullptr);
  window->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  // The picture covers the whole window rectangle, frame included, to match the window DC it is
  // copied from.
  std::unique_ptr<TBitmap> picture = NewDibBitmap32(r.right - r.left, r.bottom - r.top);
  if (picture) {
    if (HDC dc = ::GetWindowDC(wnd)) {
      ::BitBlt(picture->Canvas()->Handle(), 0, 0, picture->Width(), picture->Height(), dc, 0, 0, SRCCOPY);
      ::ReleaseDC(wnd, dc);
    }
    // Every pixel is made opaque first, so only the corners cleared below end up transparent.
    SetAlphaInRect(PixelViewOf(*picture), TRect{0, 0, picture->Width(), picture->Height()}, 255, clNone);
    if (TsCommonData* data = SkinDataOfWindow(wnd)) {
      TsSkinManager* manager = data->ReadSkinManager();
      ClearSectionCorners(data->SkinIndex, *picture, manager);
      // Without a manager the title index is -1, and the title's corners are then skipped.
      const std::int32_t title = manager != nullptr ? manager->GetSkinIndex(u"FORMTITLE") : -1;
      // Both WS_CAPTION bits must be set for the title section's corners to be cut as well.
      if ((::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION && title >= 0)
        ClearSectionCorners(title, *picture, manager);
    }
  }
  // The picture goes to the layered window at full opacity. The window is then shown topmost at
  // wnd's position without being activated, and its size comes from SetBounds.
  UpdateLayeredWindowBitmap(window->Handle(), picture.get(), 255, nullptr);
  ::SetWindowPos(window->Handle(), HWND_TOPMOST, r.left, r.top, 0, 0,
                 SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER |
                     SWP_NOSENDCHANGING);
  return window;
}
