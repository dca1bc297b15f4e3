// The image list over the system's one.
#include "ui/imagelist.h"

#include "ui/bitmap.h"
#include "base/colors.h"
#include "ui/gdi_handles.h"

TImageList::TImageList(TComponent* owner) : TImageList(owner, 16, 16) {}

TImageList::TImageList(TComponent* owner, int width, int height)
    : TComponent(owner), FWidth(width), FHeight(height) {
  FHandle = GdiCheck(::ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 4, 4));
}

TImageList::~TImageList() { ::ImageList_Destroy(FHandle); }

int TImageList::Count() const { return ::ImageList_GetImageCount(FHandle); }

// The system takes bitmaps that no device context holds and may change them (masked pixels become
// black), while a bitmap's own canvas keeps it selected: the system gets copies.

int TImageList::Add(TBitmap* image, TBitmap* mask) {
  if (image == nullptr || image->Empty()) return -1;
  TBitmap imageCopy;
  imageCopy.Assign(image);
  TBitmap maskCopy;
  if (mask != nullptr) maskCopy.Assign(mask);
  return ::ImageList_Add(FHandle, imageCopy.Handle(), maskCopy.Handle());
}

int TImageList::AddMasked(TBitmap* image, TColor maskColor) {
  if (image == nullptr || image->Empty()) return -1;
  TBitmap imageCopy;
  imageCopy.Assign(image);
  return ::ImageList_AddMasked(FHandle, imageCopy.Handle(), ColorToRGB(maskColor) & 0xFFFFFF);
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const {
  ::ImageList_Draw(FHandle, index, canvas.Handle(), x, y, ILD_TRANSPARENT);
}
