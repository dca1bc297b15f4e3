// The image list over the system's one.
#include "ui/imagelist.h"

#include <algorithm>
#include <vector>

#include "base/colors.h"
#include "base/filer.h"
#include "base/streams.h"
#include "ui/bitmap.h"
#include "ui/gdi_handles.h"

namespace {
COLORREF SystemColor(TColor color) {
  return color == clNone ? CLR_NONE : static_cast<COLORREF>(ColorToRGB(color) & 0xFFFFFF);
}
}  // namespace

TCustomImageList::TCustomImageList(TComponent* owner) : TCustomImageList(owner, 16, 16) {}

TCustomImageList::TCustomImageList(TComponent* owner, int width, int height)
    : TComponent(owner), FWidth(width), FHeight(height) {}

TCustomImageList::~TCustomImageList() {
  for (TChangeLink* link : FChangeLinks) link->Sender = nullptr;
  if (FHandle != nullptr && !FShareImages) ::ImageList_Destroy(FHandle);
}

TChangeLink::~TChangeLink() {
  if (Sender != nullptr) Sender->UnRegisterChanges(this);
}

void TCustomImageList::RegisterChanges(TChangeLink* link) {
  link->Sender = this;
  if (std::find(FChangeLinks.begin(), FChangeLinks.end(), link) == FChangeLinks.end())
    FChangeLinks.push_back(link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link) {
  std::erase(FChangeLinks, link);
  if (link->Sender == this) link->Sender = nullptr;
}

void TCustomImageList::SetWidth(int value) {
  if (value == FWidth) return;
  FWidth = value;
  if (FHandle != nullptr) {
    ::ImageList_SetIconSize(FHandle, FWidth, FHeight);
    Change();
  }
}

void TCustomImageList::SetHeight(int value) {
  if (value == FHeight) return;
  FHeight = value;
  if (FHandle != nullptr) {
    ::ImageList_SetIconSize(FHandle, FWidth, FHeight);
    Change();
  }
}

int TCustomImageList::Count() const {
  return FHandle != nullptr ? ::ImageList_GetImageCount(FHandle) : 0;
}

HIMAGELIST TCustomImageList::Handle() {
  if (FHandle == nullptr) CreateListHandle();
  return FHandle;
}

void TCustomImageList::CreateListHandle() {
  FHandle = GdiCheck(::ImageList_Create(FWidth, FHeight, ILC_COLOR32 | (FMasked ? ILC_MASK : 0),
                                        0, FAllocBy));
  if (FBkColor != clNone) ::ImageList_SetBkColor(FHandle, SystemColor(FBkColor));
}

void TCustomImageList::DestroyListHandle() {
  if (FHandle != nullptr && !FShareImages) ::ImageList_Destroy(FHandle);
  FHandle = nullptr;
}

void TCustomImageList::SetHandle(HIMAGELIST value) {
  if (value == FHandle) return;
  DestroyListHandle();
  FHandle = value;
  if (FHandle != nullptr) {
    int width = FWidth, height = FHeight;
    if (::ImageList_GetIconSize(FHandle, &width, &height)) StoreSize(width, height);
  }
  Change();
}

void TCustomImageList::SetBkColor(TColor value) {
  FBkColor = value;
  if (FHandle != nullptr) ::ImageList_SetBkColor(FHandle, SystemColor(value));
}

// The system takes bitmaps that no device context holds and may change them (masked pixels become
// black), while a bitmap's own canvas keeps it selected: the system gets copies.

int TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
  if (image == nullptr || image->Empty()) return -1;
  TBitmap imageCopy;
  imageCopy.Assign(image);
  TBitmap maskCopy;
  if (mask != nullptr) maskCopy.Assign(mask);
  const int index = ::ImageList_Add(Handle(), imageCopy.Handle(), maskCopy.Handle());
  Change();
  return index;
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
  if (image == nullptr || image->Empty()) return -1;
  TBitmap imageCopy;
  imageCopy.Assign(image);
  const int index =
      ::ImageList_AddMasked(Handle(), imageCopy.Handle(), ColorToRGB(maskColor) & 0xFFFFFF);
  Change();
  return index;
}

int TCustomImageList::AddIcon(HICON icon) {
  if (icon == nullptr) return -1;
  const int index = ::ImageList_ReplaceIcon(Handle(), -1, icon);
  Change();
  return index;
}

void TCustomImageList::Clear() {
  if (FHandle == nullptr) return;
  ::ImageList_Remove(FHandle, -1);
  Change();
}

void TCustomImageList::Delete(int index) {
  if (FHandle == nullptr || index < 0 || index >= Count()) return;
  ::ImageList_Remove(FHandle, index);
  Change();
}

namespace {
// A copy of one picture and its mask as the system list holds them.
struct TPictureCopy {
  TBitmapHandle Image;
  TBitmapHandle Mask;
};

// The system list keeps its own bitmaps selected in its own device context, so they cannot be
// read directly: an icon of the picture hands out copies of its colour and mask bitmaps.
TPictureCopy CopyPicture(HIMAGELIST list, int index) {
  TPictureCopy copy;
  HICON icon = ::ImageList_GetIcon(list, index, ILD_NORMAL);
  if (icon == nullptr) return copy;
  ICONINFO info{};
  if (::GetIconInfo(icon, &info)) {
    copy.Image = TBitmapHandle(info.hbmColor);
    copy.Mask = TBitmapHandle(info.hbmMask);
  }
  ::DestroyIcon(icon);
  return copy;
}
}  // namespace

void TCustomImageList::Move(int curIndex, int newIndex) {
  const int count = Count();
  if (curIndex == newIndex || curIndex < 0 || newIndex < 0 || curIndex >= count ||
      newIndex >= count)
    return;
  // The pictures between the two places are copied first and put back shifted by one: the
  // system's own swap of two pictures is not dependable under every implementation.
  const int low = std::min(curIndex, newIndex), high = std::max(curIndex, newIndex);
  std::vector<TPictureCopy> pictures;
  for (int i = low; i <= high; ++i) {
    pictures.push_back(CopyPicture(FHandle, i));
    if (!pictures.back().Image) return;
  }
  std::rotate(pictures.begin(), curIndex < newIndex ? pictures.begin() + 1 : pictures.end() - 1,
              pictures.end());
  for (int i = low; i <= high; ++i) {
    const TPictureCopy& picture = pictures[static_cast<size_t>(i - low)];
    ::ImageList_Replace(FHandle, i, picture.Image.Get(), picture.Mask.Get());
  }
  Change();
}

void TCustomImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) {
  if (Handle() == nullptr || index < 0 || index >= Count()) return;
  UINT style = FImageType == itMask ? ILD_MASK : ILD_NORMAL;
  switch (FDrawingStyle) {
    case dsFocus: style |= ILD_FOCUS; break;
    case dsSelected: style |= ILD_SELECTED; break;
    case dsTransparent: style |= ILD_TRANSPARENT; break;
    case dsNormal: break;
  }
  DoDraw(index, canvas, x, y, style, enabled);
}

void TCustomImageList::DoDraw(int index, TCanvas& canvas, int x, int y, UINT style, bool enabled) {
  // A masked list draws its pictures without their backgrounds unless it has a colour of its own.
  if ((style & (ILD_MASK | ILD_FOCUS | ILD_SELECTED)) == 0 && FBkColor == clNone)
    style |= ILD_TRANSPARENT;
  if (!enabled) style |= ILD_BLEND50;
  ::ImageList_DrawEx(FHandle, index, canvas.Handle(), x, y, 0, 0, CLR_DEFAULT,
                     enabled ? CLR_DEFAULT : SystemColor(FBlendColor == clNone ? clBtnFace
                                                                               : FBlendColor),
                     style);
}

void TCustomImageList::Change() {
  OnChange(this);
  // A listener may leave the list while it hears of the change.
  const std::vector<TChangeLink*> links = FChangeLinks;
  for (TChangeLink* link : links)
    if (std::find(FChangeLinks.begin(), FChangeLinks.end(), link) != FChangeLinks.end())
      link->OnChange(this);
}

void TCustomImageList::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  filer.DefineBinaryProperty(
      u"Bitmap", [this](TStream& stream) { ReadData(stream); },
      [this](TStream& stream) { WriteData(stream); }, Count() > 0);
}

void TCustomImageList::ReadData(TStream& stream) {
  std::int32_t count = 0;
  stream.ReadBuffer(&count, sizeof(count));
  TBitmap strip;
  strip.LoadFromStream(stream);
  if (count <= 0 || strip.Empty()) return;
  // The strip's own width tells the picture width; a strip that disagrees with its count is
  // taken at the list's width.
  if (strip.Width() % count == 0) StoreSize(strip.Width() / count, strip.Height());
  Clear();
  Add(&strip, nullptr);
}

void TCustomImageList::WriteData(TStream& stream) {
  const std::int32_t count = Count();
  stream.WriteBuffer(&count, sizeof(count));
  TBitmap strip;
  strip.SetPixelFormat(pf32bit);
  strip.SetSize(FWidth * count, FHeight);
  TDCHandle source(::CreateCompatibleDC(nullptr));
  for (int i = 0; i < count; ++i) {
    const TPictureCopy picture = CopyPicture(FHandle, i);
    if (!picture.Image) continue;
    HGDIOBJ old = ::SelectObject(source.Get(), picture.Image.Get());
    ::BitBlt(strip.Canvas()->Handle(), i * FWidth, 0, FWidth, FHeight, source.Get(), 0, 0, SRCCOPY);
    ::SelectObject(source.Get(), old);
  }
  strip.SaveToStream(stream);
}
