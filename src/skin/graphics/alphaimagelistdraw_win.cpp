// The alpha image list's images as 32-bit bitmaps (decoded from the items at the size asked for,
// cached per item, or taken from the system list) and the routines that draw a glyph of any
// image list into a bitmap or onto a device context.
#include "skin/graphics/alphaimagelist_win.h"

#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmapops_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/linkedimagelist_win.h"
#include "ui/canvas.h"
#include "ui/gdi_handles.h"

namespace {

// Lanczos-like smooth filter of the resampler for glyphs drawn at another size.
constexpr Byte GlyphFilter = 6;

// Before Windows Vista the system's icons of a screen with fewer colours carried no alpha.
bool IconsMayLackAlpha() {
  // The size member has to be set before the call, because GetVersionExW reads it to learn which
  // structure it is filling.
  OSVERSIONINFOW version{sizeof(OSVERSIONINFOW)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // When the call fails this returns false, so the code is treated as running on a system whose
  // icons carry alpha.
  return ::GetVersionExW(&version) && version.dwMajorVersion < 6;
#pragma GCC diagnostic pop
}

// The colour bitmap of an icon as a 32-bit DIB of the icon's size; mask gets its mask bitmap.
std::unique_ptr<TBitmap> IconColorBitmap(HICON icon, TBitmapHandle& mask, bool& split) {
  auto result = std::make_unique<TBitmap>();
  ICONINFO info{};
  // On failure the empty bitmap is returned, split is false and mask is not touched. On success
  // both icon bitmaps are handed on: the mask handle goes to the caller's wrapper and the colour
  // handle goes to the result.
  split = ::GetIconInfo(icon, &info) != FALSE;
  if (!split) return result;
  mask = TBitmapHandle(info.hbmMask);
  result->SetHandle(info.hbmColor);
  // The handle is turned into a 32-bit DIB so that PixelViewOf can reach the bytes, alpha
  // included.
  result->SetHandleType(bmDIB);
  result->SetPixelFormat(pf32bit);
  return result;
}

}  // namespace

std::int32_t ScreenBitsPerPixel() {
  // GetDC(nullptr) gives the whole screen's context. It is released as soon as BITSPIXEL has been
  // read.
  HDC dc = ::GetDC(nullptr);
  const int bits = ::GetDeviceCaps(dc, BITSPIXEL);
  ::ReleaseDC(nullptr, dc);
  return bits;
}

void FillMissingAlpha(TBitmap& bmp) { FillMissingAlpha(PixelViewOf(bmp)); }

TsImgListItem* TsAlphaImageList::StoredImage(int index) const {
  // Nil is returned when no items are kept, or when the index is past the items. The second case
  // covers images that live only in the system list, for example ones appended beyond the stored
  // items.
  if (!KeepsItems() || index < 0 || index >= FItems->Count()) return nullptr;
  TsImgListItem* item = FItems->ItemAt(index);
  // Items with no bytes, and icon items, are drawn from the system list instead of being decoded.
  if (item->ImgData.Size() == 0 || item->ImageFormat == ifICO) return nullptr;
  return item;
}

std::unique_ptr<TBitmap> TsAlphaImageList::DecodeItem(TsImgListItem& item, bool transparent) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetTransparent(transparent);
  // The stream is rewound because an earlier decode of the same item leaves its position at the
  // end. Bytes that are not PNG go through TBitmap's own stream loader.
  item.ImgData.SetPosition(0);
  if (item.ImageFormat == ifPNG) {
    LoadBitmapFromPngStream(*bmp, item.ImgData);
  } else {
    bmp->LoadFromStream(item.ImgData);
  }
  ++DecodeCount;
  return bmp;
}

std::unique_ptr<TBitmap> TsAlphaImageList::CreateBitmap32(int index, std::int32_t width,
                                                          std::int32_t height) {
  // Nil is returned when there is no handle or the index is outside the system list's count, so
  // items can never be reached past the system list.
  if (FHandle == nullptr || index < 0 || index >= ImageCount()) return nullptr;
  if (TsImgListItem* item = StoredImage(index)) {
    if (FUseCache && item->CacheBmp != nullptr) {
      // A cached bitmap is only used when its size matches exactly. A copy is returned so the
      // caller owns its own bitmap and the cache stays intact. A cached bitmap of another size is
      // dropped.
      if (item->CacheBmp->Width() == width && item->CacheBmp->Height() == height) {
        auto copy = NewDibBitmap32(width, height);
        copy->Assign(item->CacheBmp.get());
        return copy;
      }
      item->CacheBmp.reset();
    }
    std::unique_ptr<TBitmap> result;
    // At the item's own size the decoded image is used directly. Otherwise it is resampled: for
    // example, a 16x16 PNG asked for at 24x24 is decoded at 16x16 and stretched with GlyphFilter
    // into a new 24x24 DIB.
    if (item->OrigWidth == width && item->OrigHeight == height) {
      result = DecodeItem(*item, false);
      // A decode that is not 32-bit, such as a 24-bit BMP, is converted and then run through
      // FillMissingAlpha before it is used.
      if (result->PixelFormat() != pf32bit) {
        result->SetPixelFormat(pf32bit);
        FillMissingAlpha(*result);
      }
    } else {
      result = NewDibBitmap32(width, height);
      std::unique_ptr<TBitmap> decoded = DecodeItem(*item, false);
      if (decoded->PixelFormat() != pf32bit) {
        decoded->SetPixelFormat(pf32bit);
        FillMissingAlpha(*decoded);
      }
      StretchBitmapFiltered(*decoded, *result, width, height, GlyphFilter);
    }
    // Unlike GetBitmap32, this caches whatever size was asked for, so the next call at that size
    // is served from the cache.
    if (FUseCache) {
      item->CacheBmp = NewDibBitmap32(width, height);
      item->CacheBmp->Assign(result.get());
    }
    return result;
  }
  // For images with no stored bytes the system list's icon is used. Note that this result has the
  // icon's own size, not width x height.
  HICON icon = ::ImageList_GetIcon(FHandle, index, ILD_NORMAL);
  if (icon == nullptr) return nullptr;
  TIconHandle owned(icon);
  TBitmapHandle mask;
  bool split = false;
  std::unique_ptr<TBitmap> result = IconColorBitmap(icon, mask, split);
  // When the icon's bitmaps cannot be read, a blank bitmap of the requested size is returned
  // rather than nil.
  if (!split) return NewDibBitmap32(width, height);
  // If items are kept and the index lies within them, StoredImage must have refused the item, so
  // it is an icon item or has no bytes.
  const bool iconItem = KeepsItems() && index < FItems->Count();
  // For images that are not item-backed, the alpha is rebuilt from the mask. Alpha is 255 minus
  // the mask byte, so a mask byte of 255 gives alpha 0 and a mask byte of 0 gives alpha 255.
  if (!iconItem && mask) {
    // The mask tells the transparency of images that came without alpha.
    TBitmap maskBmp;
    // The mask is copied as a DIB section and set to 8-bit so that PlaneViewOf can read one byte
    // per pixel.
    maskBmp.SetHandle(static_cast<HBITMAP>(
        ::CopyImage(mask.Get(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    maskBmp.SetPixelFormat(pf8bit);
    const TPixelView pixels = PixelViewOf(*result);
    const TPlaneView plane = PlaneViewOf(maskBmp);
    // The alpha is only rewritten when the mask matches the colour bitmap's size. Otherwise the
    // colour bitmap's alpha is left as it is.
    if (!pixels.Empty() && !plane.Empty() && plane.Width == pixels.Width &&
        plane.Height == pixels.Height) {
      for (std::int32_t y = 0; y < pixels.Height; ++y)
        for (std::int32_t x = 0; x < pixels.Width; ++x)
          pixels.Pixel(x, y) = (pixels.Pixel(x, y) & 0xFFFFFF) |
                               (static_cast<std::uint32_t>(255 - plane.Row(y)[x]) << 24);
    }
  } else if (IconsMayLackAlpha() &&
             (ScreenBitsPerPixel() < 32 || DefaultListScaler == nullptr ||
              DefaultListScaler->CheckEmptyAlpha())) {
    // Icon items, and masks that cannot be used, get FillMissingAlpha only on older systems, and
    // then only with a screen below 32 bits, no scaler, or a scaler that asks for the check.
    FillMissingAlpha(*result);
  }
  return result;
}

bool TsAlphaImageList::GetBitmap32(int index, TBitmap* image) {
  if (FHandle == nullptr || image == nullptr || index < 0 || index >= ImageCount()) return false;
  // The target size is whatever size the image already has, so the caller sets Width and Height
  // before calling.
  const std::int32_t width = image->Width(), height = image->Height();
  if (TsImgListItem* item = StoredImage(index)) {
    if (FUseCache && item->CacheBmp != nullptr) {
      if (item->CacheBmp->Width() == width && item->CacheBmp->Height() == height) {
        image->Assign(item->CacheBmp.get());
        return true;
      }
      item->CacheBmp.reset();
    }
    // The decode carries the image's Transparent flag over to the bitmap that is decoded.
    std::unique_ptr<TBitmap> decoded = DecodeItem(*item, image->Transparent());
    if (item->OrigWidth == width && item->OrigHeight == height) {
      image->Assign(decoded.get());
    } else {
      image->SetPixelFormat(pf32bit);
      StretchBitmapFiltered(*decoded, *image, width, height, GlyphFilter);
    }
    // An image at its own size keeps the decoded format, so it is converted to 32-bit here, after
    // the assignment.
    if (image->PixelFormat() != pf32bit) {
      image->SetPixelFormat(pf32bit);
      FillMissingAlpha(*image);
    }
    // Only the list's own size is worth keeping: that is what painting asks for again.
    if (FUseCache && width == TCustomImageList::Width() && height == TCustomImageList::Height()) {
      item->CacheBmp = NewDibBitmap32(width, height);
      item->CacheBmp->Assign(image);
    }
    return true;
  }
  HICON icon = ::ImageList_GetIcon(FHandle, index, ILD_NORMAL);
  if (icon == nullptr) return false;
  TIconHandle owned(icon);
  TBitmapHandle mask;
  bool split = false;
  std::unique_ptr<TBitmap> colour = IconColorBitmap(icon, mask, split);
  if (!split) return false;
  // Unlike CreateBitmap32, the mask is never applied here: the icon's colour bitmap is returned as
  // it is, apart from this alpha fill.
  if (IconsMayLackAlpha() && ScreenBitsPerPixel() < 32) FillMissingAlpha(*colour);
  image->Assign(colour.get());
  return true;
}

// The style and enabled arguments are ignored. Every image is drawn at the list's own width and
// height.
void TsAlphaImageList::DoDraw(int index, TCanvas& canvas, int x, int y, UINT, bool) {
  if (FHandle == nullptr || index < 0) return;
  const int width = TCustomImageList::Width(), height = TCustomImageList::Height();
  // Images past the items, and icon items, are drawn by the system. The background colour is
  // cleared so the icon comes out transparent, and the icon is destroyed right after DrawIconEx.
  if (index >= FItems->Count() || FItems->ItemAt(index)->ImageFormat == ifICO) {
    ::ImageList_SetBkColor(FHandle, CLR_NONE);
    HICON icon = ::ImageList_GetIcon(FHandle, index, ILD_TRANSPARENT);
    if (icon == nullptr) return;
    ::DrawIconEx(canvas.Handle(), x, y, icon, width, height, 0, nullptr, DI_NORMAL);
    ::DestroyIcon(icon);
    return;
  }
  // Formats ordered after ifBMP32 in the enumeration draw nothing here.
  if (FItems->ItemAt(index)->ImageFormat > ifBMP32) return;
  std::unique_ptr<TBitmap> img = CreateBitmap32(index, width, height);
  if (img == nullptr) return;
  // The canvas area under the image is copied into work, the image is blended over it by alpha,
  // and the result is copied back. This keeps soft edges over whatever was already painted.
  std::unique_ptr<TBitmap> work = NewDibBitmap32(width, height);
  if (work->Empty()) return;
  ::BitBlt(work->Canvas()->Handle(), 0, 0, width, height, canvas.Handle(), x, y, SRCCOPY);
  const TRect r = Rect(0, 0, width, height);
  BlendBitmapByAlpha(r, r, PixelViewOf(*work), PixelViewOf(*img), EmptyCacheView, false, clNone,
                     0, false);
  ::BitBlt(canvas.Handle(), x, y, width, height, work->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void ScaleImageList(TCustomImageList& list, std::int32_t step) {
  if (auto* alphaList = dynamic_cast<TsAlphaImageList*>(&list)) {
    // The rebuild runs inside the update bracket. AcEndUpdate(false) closes the bracket without
    // raising a change.
    alphaList->AcBeginUpdate();
    alphaList->ApplyScale(step);
    alphaList->AcEndUpdate(false);
  } else if (auto* linked = dynamic_cast<TsLinkedImageList*>(&list)) {
    linked->ApplyScaleStep(step);
  }
}

std::int32_t GetImageCount(TCustomImageList* list) { return list != nullptr ? list->Count() : 0; }
std::int32_t GetImageWidth(TCustomImageList* list) { return list != nullptr ? list->Width() : 0; }
std::int32_t GetImageHeight(TCustomImageList* list) {
  return list != nullptr ? list->Height() : 0;
}

void DrawListImageToBitmap(TCustomImageList* list, TBitmap& bmp, std::int32_t x, std::int32_t y,
                           std::int32_t index, std::int32_t transparency, TColor tintColor,
                           std::int32_t state, std::int32_t numGlyphs, bool reflection,
                           TPoint& size) {
  // Nothing is drawn, and size is left untouched, for a nil list, an empty target, a list without
  // a handle or a negative index.
  if (list == nullptr || bmp.Width() <= 0 || list->Handle() == nullptr || index < 0) return;
  const std::int32_t imageWidth = GetImageWidth(list);
  const TGlyphPart part = GlyphPartOf(imageWidth, GetImageHeight(list), numGlyphs, state);
  // GlyphPartOf picks the state's glyph out of the strip. Its Source rectangle gives the glyph
  // height, and its Width gives the glyph's width.
  const std::int32_t glyphHeight = part.Source.Bottom;
  const TRect dest = Rect(x, y, x + part.Width, y + glyphHeight);
  size = Point(part.Width, glyphHeight);
  // The base-class BkColor is called so that an override cannot change the fill. clNone leaves the
  // background showing through.
  if (list->TCustomImageList::BkColor() != clNone)
    FillRectSolid(bmp.Canvas()->Handle(), dest, list->TCustomImageList::BkColor());
  // The whole image copied opaque (all its glyphs), or its glyph blended by alpha.
  auto drawImage = [&](TBitmap& img, bool ignoreTransparency) {
    // The opaque copy writes the whole image, every glyph of the strip, at (x, y). The blend
    // writes only part.Source into dest.
    if (ignoreTransparency) {
      ::BitBlt(bmp.Canvas()->Handle(), x, y, img.Width(), img.Height(), img.Canvas()->Handle(), 0,
               0, SRCCOPY);
    } else {
      BlendBitmapByAlpha(dest, part.Source, PixelViewOf(bmp), PixelViewOf(img), EmptyCacheView,
                         false, tintColor, transparency, reflection);
    }
  };
  if (auto* alphaList = dynamic_cast<TsAlphaImageList*>(list)) {
    // The alpha list is asked for the full strip width at the glyph height. A nil result draws
    // nothing.
    std::unique_ptr<TBitmap> img = alphaList->CreateBitmap32(index, imageWidth, glyphHeight);
    if (img != nullptr) drawImage(*img, alphaList->IgnoreTransparency);
    return;
  }
  if (auto* linked = dynamic_cast<TsLinkedImageList*>(list)) {
    if (linked->Source == nullptr) return;
    // A linked list draws its kept bitmap when there is one. Otherwise a fresh bitmap is filled
    // from its source, and the source's IgnoreTransparency decides how it is drawn.
    TBitmap* img = linked->KeepBitmaps ? linked->KeptBitmap(index) : nullptr;
    std::unique_ptr<TBitmap> filled;
    if (img == nullptr) {
      filled = NewDibBitmap32(imageWidth, glyphHeight);
      linked->GetLinkedListBitmap(index, *filled);
      img = filled.get();
    }
    drawImage(*img, linked->Source->IgnoreTransparency);
    return;
  }
  // Any other list draws into a strip-wide work bitmap. The target's pixels are first copied into
  // the glyph's column, so the list's own Draw paints over the real background.
  std::unique_ptr<TBitmap> work = NewDibBitmap32(imageWidth, glyphHeight);
  if (work->Empty()) return;
  HDC workDC = work->Canvas()->Handle();
  ::BitBlt(workDC, part.Source.Left, 0, part.Width, glyphHeight, bmp.Canvas()->Handle(), x, y,
           SRCCOPY);
  // The whole image is drawn at the origin. Only the column of the chosen glyph, starting at
  // part.Source.Left, is copied back.
  list->Draw(*work->Canvas(), 0, 0, index, true);
  ::BitBlt(bmp.Canvas()->Handle(), x, y, part.Width, glyphHeight, workDC, part.Source.Left, 0,
           SRCCOPY);
}

void DrawListImageToDC(TCustomImageList* list, HDC dc, std::int32_t x, std::int32_t y,
                       std::int32_t index, std::int32_t transparency, TColor tintColor,
                       std::int32_t state, std::int32_t numGlyphs, bool reflection) {
  if (list == nullptr) return;
  const std::int32_t width = GetImageWidth(list);
  const std::int32_t glyphHeight = GetImageHeight(list);
  // A reflection fades below the glyph over half its height.
  std::unique_ptr<TBitmap> area =
      NewDibBitmap32(width, glyphHeight + (glyphHeight * static_cast<int>(reflection)) / 2);
  if (area->Empty()) return;
  HDC areaDC = area->Canvas()->Handle();
  ::BitBlt(areaDC, 0, 0, area->Width(), area->Height(), dc, x, y, SRCCOPY);
  TPoint size;
  DrawListImageToBitmap(list, *area, 0, 0, index, transparency, tintColor, state, numGlyphs,
                        reflection, size);
  ::BitBlt(dc, x, y, area->Width(), area->Height(), areaDC, 0, 0, SRCCOPY);
}
