// The task bar's pictures of a skinned form.
#include "skin/windows/thumbnails_win.h"

#include <memory>

#include "skin/engine/commondata.h"
#include "skin/engine/seam.h"
#include "skin/engine/skinconstants.h"
#include "skin/graphics/bitmapops_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/windows/dwmaccess_win.h"
#include "skin/windows/formimages_win.h"
#include "skin/windows/minimizeanim_win.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/thumbnails.h"
#include "ui/bitmap.h"

namespace {

constexpr DWORD DwmShowFrame = 1;  // the live preview is shown with the window's frame
constexpr Byte ThumbnailFilter = 6;

// The minimize animation's picture while its form is minimized by it.
TBitmap* MinimizedPicture(TsSkinProvider& provider) {
  auto* timer = dynamic_cast<TacMinTimer*>(provider.FormTimer.get());
  return timer != nullptr && timer->Minimized ? timer->SavedImage.get() : nullptr;
}

// The picture the task bar gets: the minimize picture, else the frame cache.
TBitmap* ThumbnailSource(TsSkinProvider& provider) {
  TBitmap* picture = MinimizedPicture(provider);
  if (picture == nullptr && provider.FCommonData != nullptr) picture = provider.FCommonData->FCacheBmp.get();
  return picture != nullptr && picture->Width() > 0 && picture->Height() > 0 ? picture : nullptr;
}

// FS_THUMBNAIL while the pictures are made, cleared on every way out.
class TThumbnailState {
 public:
  explicit TThumbnailState(TsSkinProvider& provider) : FProvider(provider) {
    FProvider.SetFormState(FProvider.FFormState | FS_THUMBNAIL);
  }
  ~TThumbnailState() { FProvider.SetFormState(FProvider.FFormState & ~FS_THUMBNAIL); }
  TThumbnailState(const TThumbnailState&) = delete;
  TThumbnailState& operator=(const TThumbnailState&) = delete;

 private:
  TacProviderBase& FProvider;
};

// The border window shows the form's frame again after the whole picture was made.
void RestoreBorderWindow(TsSkinProvider& provider) {
  if (provider.BorderForm != nullptr) provider.BorderForm->UpdateExBordersPos(false, 255);
}

}  // namespace

std::int32_t SendIconicThumbnail(HWND wnd, TsSkinProvider& provider, std::int32_t maxWidth,
                                 std::int32_t maxHeight) {
  if (WindowsVersionLevel < 6 || maxWidth == 0 || maxHeight == 0) return 0;
  TBitmap* source = ThumbnailSource(provider);
  if (source == nullptr) return 0;
  const TSize size = FitThumbnail(source->Width(), source->Height(), maxWidth, maxHeight);
  if (size.cx == 0 || size.cy == 0) return 0;
  TThumbnailState state(provider);
  std::unique_ptr<TBitmap> thumbnail = NewDibBitmap32(size.cx, size.cy);
  if (!thumbnail) return 0;
  StretchBitmapFiltered(*source, *thumbnail, size.cx, size.cy, ThumbnailFilter);
  if (CallDwmSetIconicThumbnail(wnd, thumbnail->Handle(), 0) != S_OK) return 0;
  // The frame alone went first; the whole form follows as soon as it is drawn.
  if (source == MinimizedPicture(provider)) return 1;
  if (std::unique_ptr<TBitmap> whole = MakeFormImage(provider, false)) {
    StretchBitmapFiltered(*whole, *thumbnail, size.cx, size.cy, ThumbnailFilter);
    CallDwmSetIconicThumbnail(wnd, thumbnail->Handle(), 0);
    RestoreBorderWindow(provider);
  }
  return 1;
}

bool SendLivePreviewBitmap(HWND wnd, TsSkinProvider& provider) {
  if (WindowsVersionLevel < 6 || ThumbnailSource(provider) == nullptr) return false;
  TThumbnailState state(provider);
  POINT origin{0, 0};
  if (TBitmap* minimized = MinimizedPicture(provider))
    return CallDwmSetIconicLivePreviewBitmap(wnd, minimized->Handle(), &origin, DwmShowFrame) == S_OK;
  std::unique_ptr<TBitmap> whole = MakeFormImage(provider, false);
  if (!whole) return false;
  const bool taken = CallDwmSetIconicLivePreviewBitmap(wnd, whole->Handle(), &origin, DwmShowFrame) == S_OK;
  RestoreBorderWindow(provider);
  return taken;
}
