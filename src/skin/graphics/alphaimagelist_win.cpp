// The alpha image list's items, sizes and scaling, the building of the system list from the
// items, loading images, copying lists and the change handling.
#include "skin/graphics/alphaimagelist_win.h"

#include <algorithm>
#include <vector>

#include "base/filer.h"
#include "base/files.h"
#include "base/numbers.h"
#include "base/win_text.h"
#include "base/colors.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/system_win.h"
#include "ui/dialogs.h"
#include "ui/gdi_handles.h"
#include "ui/icon.h"

namespace {

// Every alpha image list in order of construction.
std::vector<TsAlphaImageList*>& Registry() {
  // A function-local static, so the registry exists before the first list is constructed; the
  // constructor appends each list and the destructor removes it.
  static std::vector<TsAlphaImageList*> lists;
  return lists;
}

// It begins with a line break, so the reason appears on its own line below "Cannot load …".
const String InvalidFormatText = u"\r\nInvalid or unexpected image format.";

// Reads the system list's background colour and turns it into a plain RGB value, so a system
// colour constant can serve as the background for IconFromBitmap.
TColor GetBkRgb(HIMAGELIST handle) {
  return ColorToRGB(ImageListColorToColor(::ImageList_GetBkColor(handle)));
}

}  // namespace

// --- items -----------------------------------------------------------------------------------

TsImgListItem::TsImgListItem(TCollection* collection) : TCollectionItem(collection) {}

TsImgListItem::~TsImgListItem() = default;

// Another item copies itself through its own AssignTo; any other source goes to the collection
// item's default.
void TsImgListItem::Assign(const TPersistent* source) {
  auto other = dynamic_cast<const TsImgListItem*>(source);
  if (other == nullptr) {
    TCollectionItem::Assign(source);
    return;
  }
  other->AssignTo(this);
}

// OrigWidth and OrigHeight travel with the bytes, but CacheBmp does not. The target stream is
// emptied first, so the bytes replace its data rather than being appended. The const_cast is there
// only to read the buffer, and WriteBuffer copies it.
void TsImgListItem::AssignTo(TPersistent* dest) const {
  auto other = dynamic_cast<TsImgListItem*>(dest);
  if (other == nullptr) {
    TCollectionItem::AssignTo(dest);
    return;
  }
  other->ImageFormat = ImageFormat;
  other->ImageName = ImageName;
  other->PixelFormat = PixelFormat;
  other->OrigWidth = OrigWidth;
  other->OrigHeight = OrigHeight;
  other->Text = Text;
  other->ImgData.Clear();
  auto& data = const_cast<TMemoryStream&>(ImgData);
  other->ImgData.WriteBuffer(data.Memory(), data.Size());
}

// The encoded image bytes are streamed as a binary property named ImgData, alongside the published
// properties.
void TsImgListItem::DefineProperties(TFiler& filer) {
  TCollectionItem::DefineProperties(filer);
  filer.DefineBinaryProperty(
      u"ImgData", [this](TStream& stream) { ImgData.LoadFromStream(stream); },
      [this](TStream& stream) { ImgData.SaveToStream(stream); }, true);
}

// OrigWidth and OrigHeight are not published; AddItemImage and the loaders set them again from the
// decoded image. A 32-bit PixelFormat equals the default.
void TsImgListItem::Published(TPublished<TsImgListItem>& p) {
  p.Property(u"ImageFormat", &TsImgListItem::ImageFormat);
  p.Property(u"ImageName", &TsImgListItem::ImageName);
  p.Property(u"PixelFormat", &TsImgListItem::PixelFormat).Default(pf32bit);
  p.Property(u"Text", &TsImgListItem::Text);
}

TsImgListItems::TsImgListItems(TsAlphaImageList* owner)
    : TCollection(TsImgListItem::StaticClass(), owner), FOwner(owner) {}

// The owner pointer is cleared so nothing reaches the list through this collection while it is
// being destroyed.
TsImgListItems::~TsImgListItems() { FOwner = nullptr; }

// --- the list --------------------------------------------------------------------------------

TsAlphaImageList::TsAlphaImageList(TComponent* owner)
    : TCustomImageList(owner), FItems(std::make_unique<TsImgListItems>(this)) {
  // Registration lets ForEachAlphaImageList reach every live list.
  Registry().push_back(this);
}

// The items are destroyed here, before the base image list's destructor runs.
TsAlphaImageList::~TsAlphaImageList() {
  std::erase(Registry(), this);
  FItems.reset();
}

// A streamed list stays unloaded until Loaded runs; only a list built in code counts as loaded at
// once.
void TsAlphaImageList::AfterConstruction() {
  TCustomImageList::AfterConstruction();
  if (!Loading()) FLoaded = true;
}

// FLoaded must be true before any WriteDimension call, because only then are the written values
// recorded in SavedWidth and SavedHeight and the scale applied. A list with no saved size at the
// default 16 by 16 gets its handle dropped and that size recorded. AcChanging is set so that
// DestroyListHandle does not fire Change.
void TsAlphaImageList::Loaded() {
  TCustomImageList::Loaded();
  FLoaded = true;
  if (SavedWidth == 0 && TCustomImageList::Width() == 16 && TCustomImageList::Height() == 16) {
    AcChanging = true;
    DestroyListHandle();
    WriteDimension(1, 16);
    WriteDimension(0, 16);
  }
  // Writing back the current width or height records it as the saved, unscaled size.
  if (SavedWidth == 0) WriteDimension(1, ReadDimension(1));
  if (SavedHeight == 0) WriteDimension(0, ReadDimension(0));
  // The system list is built from the streamed items only once.
  if (!StdListIsGenerated) {
    GenerateStdList();
    StdListIsGenerated = true;
    Change();
  }
}

// When this is false, GenerateStdList drops the items once their images are in the system list, so
// nothing can be rebuilt from their bytes afterwards.
bool TsAlphaImageList::KeepsItems() const { return DoubleData || Designing(); }

// Scaling rebuilds every image from the item bytes, so without items there is nothing to scale.
bool TsAlphaImageList::ScalingActive() {
  return FAllowScale && FLoaded && DefaultListScaler != nullptr && !Designing() &&
         FItems->Count() > 0;
}

// Index 0 means height and any other value means width. Reading may apply the scaler's current
// scale first, which can rebuild the whole system list.
int TsAlphaImageList::ReadDimension(int index) {
  if (ScalingActive() && !Loading() && SavedWidth != 0) ApplyScale(DefaultListScaler->GetScale());
  return index == 0 ? TCustomImageList::Height() : TCustomImageList::Width();
}

// A scale of 0 stands for no scaler. The list is rebuilt only when the items can supply every
// current image; for example, 3 images and 2 items leave it as it is.
void TsAlphaImageList::WriteDimension(int index, int value) {
  const std::int32_t step = DefaultListScaler != nullptr ? DefaultListScaler->GetScale() : 0;
  if (index == 0) {
    if (FLoaded) {
      SavedHeight = value;
      ApplyScale(step);
    }
    TCustomImageList::SetHeight(value);
  } else {
    if (FLoaded) {
      SavedWidth = value;
      ApplyScale(step);
    }
    TCustomImageList::SetWidth(value);
  }
  if (!Loading() && FLoaded && ImageCount() <= FItems->Count()) {
    GenerateStdList();
    Change();
  }
}

// The size comes from the given system list. When the handle is null or the query fails, the
// current width and height are written back unchanged.
void TsAlphaImageList::SetNewDimensions(HIMAGELIST handle) {
  int width = TCustomImageList::Width(), height = TCustomImageList::Height();
  if (handle != nullptr && !::ImageList_GetIconSize(handle, &width, &height)) {
    width = TCustomImageList::Width();
    height = TCustomImageList::Height();
  }
  WriteDimension(1, width);
  WriteDimension(0, height);
}

// Nothing happens if the scale is already applied or scaling is off. The caller's AcChanging is
// saved and restored, so the nested DestroyListHandle and GenerateStdList calls stay silent. Only
// an outermost call notifies. The rebuild creates a new handle at the new scaled size.
void TsAlphaImageList::ApplyScale(std::int32_t value) {
  if (value == FSavedScale || !ScalingActive()) return;
  const bool wasChanging = AcChanging;
  AcChanging = true;
  FSavedScale = value;
  if (FHandle != nullptr) ::ImageList_Remove(FHandle, -1);
  DestroyListHandle();
  GenerateStdList();
  AcChanging = wasChanging;
  if (!wasChanging) TCustomImageList::Change();
}

// AcChanging is cleared outright, not counted down, so nested updates end at the first call.
void TsAlphaImageList::AcEndUpdate(bool doChange) {
  AcChanging = false;
  if (doChange) Change();
}

// A colour set through SetBkColor wins over the inherited one; clNone means none was set.
TColor TsAlphaImageList::BkColor() const {
  return FBkColorOwn == clNone ? TCustomImageList::BkColor() : FBkColorOwn;
}

void TsAlphaImageList::SetBkColor(TColor value) {
  FBkColorOwn = value;
  TCustomImageList::SetBkColor(value);
  // The value goes to the system list as it is, not turned into a system colour.
  if (FHandle != nullptr) ::ImageList_SetBkColor(FHandle, static_cast<COLORREF>(value));
}

// Every item's cached bitmap is discarded, so nothing drawn under the old setting remains.
void TsAlphaImageList::SetUseCache(bool value) {
  FUseCache = value;
  for (int i = 0; i < FItems->Count(); ++i) FItems->ItemAt(i)->CacheBmp.reset();
}

// The items are copied into this list's own collection; the given collection stays with its
// caller.
void TsAlphaImageList::SetItems(TsImgListItems* value) { FItems->Assign(value); }

// On the first build of a loaded list, the current size becomes the saved, unscaled size. The
// scaler then maps that size to the handle's size. The list is always 32-bit, with a mask only
// when Masked is set; it starts empty and grows by AllocBy.
void TsAlphaImageList::CreateListHandle() {
  if (FHandle != nullptr) return;
  if (SavedWidth == 0 && FLoaded && !Loading()) {
    SavedWidth = ReadDimension(1);
    SavedHeight = ReadDimension(0);
  }
  std::int32_t width = SavedWidth, height = SavedHeight;
  if (ScalingActive()) {
    width = DefaultListScaler->ScaleValue(width);
    height = DefaultListScaler->ScaleValue(height);
  }
  // Before the first build the saved size is not known yet: the list's own size serves.
  if (width <= 0 || height <= 0) {
    width = TCustomImageList::Width();
    height = TCustomImageList::Height();
  }
  StoreSize(width, height);
  FHandle = ::ImageList_Create(width, height, ILC_COLOR32 | (Masked() ? ILC_MASK : 0), 0,
                               AllocBy());
}

// A shared handle is only forgotten, not destroyed. The pointer is cleared either way, so the next
// build creates a new list.
void TsAlphaImageList::DestroyListHandle() {
  if (FHandle != nullptr && !ShareImages()) ::ImageList_Destroy(FHandle);
  FHandle = nullptr;
  if (!AcChanging) Change();
}

// Index -1 appends the icon. The system list keeps its own copy, so the icon is destroyed in every
// case. The result is -1 for a null icon or a failed add.
int TsAlphaImageList::AppendIcon(HICON icon) {
  if (icon == nullptr) return -1;
  const int index = ::ImageList_ReplaceIcon(FHandle, -1, icon);
  ::DestroyIcon(icon);
  return index;
}

// Only these three formats add an image. An ICO's handle belongs to the TIcon, which frees it
// itself, so it is added directly rather than through AppendIcon.
void TsAlphaImageList::AddItemImage(TsImgListItem& item) {
  switch (item.ImageFormat) {
    case ifPNG:
    case ifBMP32: {
      std::unique_ptr<TBitmap> bmp = DecodeItem(item, false);
      item.OrigWidth = bmp->Width();
      item.OrigHeight = bmp->Height();
      // Before XP the system list has no alpha to carry, so the top-left colour is the key.
      AppendIcon(IsWinXPOrLater() ? IconFromBitmap(*bmp, GetBkRgb(FHandle))
                                  : CreateIconFromBitmap(*bmp));
      break;
    }
    case ifICO: {
      item.ImgData.SetPosition(0);
      TIcon icon;
      icon.LoadFromStream(item.ImgData);
      item.OrigWidth = icon.Width();
      item.OrigHeight = icon.Height();
      ::ImageList_ReplaceIcon(FHandle, -1, icon.Handle());
      break;
    }
  }
}

// Like Loaded, this records the 16 by 16 default as the saved size when none is saved. All images
// are removed, then one is appended per item, in item order, so image i matches item i. AcChanging
// is set to false at the end, not restored to its earlier value.
void TsAlphaImageList::GenerateStdList() {
  if (SavedHeight == 0 && TCustomImageList::Width() == 16 && TCustomImageList::Height() == 16 &&
      !AcChanging) {
    AcChanging = true;
    DestroyListHandle();
    WriteDimension(1, TCustomImageList::Width());
    WriteDimension(0, TCustomImageList::Height());
  }
  if (SavedHeight == 0) return;
  if (FHandle == nullptr) CreateListHandle();
  if (FHandle == nullptr) return;
  AcChanging = true;
  ::ImageList_Remove(FHandle, -1);
  for (int i = 0; i < FItems->Count(); ++i) AddItemImage(*FItems->ItemAt(i));
  if (FItems->Count() > 0) {
    StdListIsGenerated = true;
    if (!KeepsItems()) FItems->Clear();
  }
  AcChanging = false;
}

// The item bytes are released before the items and the system images are cleared.
void TsAlphaImageList::Clear() {
  for (int i = 0; i < FItems->Count(); ++i) FItems->ItemAt(i)->ImgData.Clear();
  FItems->Clear();
  TCustomImageList::Clear();
}

// The mask is ignored. Handle() creates the system list if it is missing. A non-32-bit image is
// converted in place: each pixel becomes opaque except those matching the key, where clNone is
// used when no colour is transparent.
int TsAlphaImageList::Add(TBitmap* image, TBitmap* mask) {
  (void)mask;
  if (image == nullptr || image->Empty()) return -1;
  if (FHandle == nullptr) Handle();
  if (KeepsItems()) {
    TsImgListItem* item = FItems->AddItem();
    if (image->PixelFormat() != pf32bit) {
      // The transparent colour is compared as a colour value against pixels stored blue first:
      // only colours whose red and blue are equal (fuchsia) find their pixels.
      const std::uint32_t key =
          image->Transparent() ? (static_cast<std::uint32_t>(image->TransparentColor()) & 0xFFFFFF)
                               : static_cast<std::uint32_t>(clNone);
      image->SetPixelFormat(pf32bit);
      SetAlphaInRect(PixelViewOf(*image), Rect(0, 0, image->Width(), image->Height()), 255, key);
    }
    image->SaveToStream(item->ImgData);
    item->ImageFormat = ifBMP32;
    item->PixelFormat = pf32bit;
  }
  const int index = AppendIcon(CreateIconFromBitmap(*image));
  Change();
  return index;
}

// Both indexes are checked before either list moves, so a bad index leaves both orders untouched.
void TsAlphaImageList::MoveItem(int curIndex, int newIndex) {
  // Moving one without the other would pair every later image with another item's bytes.
  for (int index : {curIndex, newIndex})
    if (index < 0 || index >= FItems->Count())
      throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  FItems->Move(curIndex, newIndex);
  TCustomImageList::Move(curIndex, newIndex);
}

// The system list is built or created first, and an unknown format returns false. Kept items store
// the file's bytes and are decoded only to learn their size and alpha. Otherwise the file is
// decoded straight into an icon. The result is true only if an icon was actually appended.
bool TsAlphaImageList::TryLoadFromFile(const String& fileName) {
  if (FHandle == nullptr) GenerateStdList();
  if (FHandle == nullptr) Handle();
  TsImageFormat format = ifPNG;
  if (FHandle == nullptr || !DetectImageFileFormat(fileName, format)) return false;
  HICON icon = nullptr;
  if (KeepsItems()) {
    TsImgListItem* item = FItems->AddItem();
    item->ImgData.LoadFromFile(fileName);
    item->ImageFormat = format;
    item->ImageName = ImageNameOf(fileName);
    switch (format) {
      case ifPNG:
      case ifBMP32: {
        item->PixelFormat = pf32bit;
        std::unique_ptr<TBitmap> bmp = DecodeItem(*item, false);
        item->OrigWidth = bmp->Width();
        item->OrigHeight = bmp->Height();
        if (format == ifBMP32 && bmp->PixelFormat() != pf32bit) {
          bmp->SetPixelFormat(pf32bit);
          FillMissingAlpha(*bmp);
        }
        icon = CreateIconFromBitmap(*bmp);
        break;
      }
      case ifICO: {
        icon = ::ExtractIconW(::GetModuleHandleW(nullptr), Wide(fileName), 0);
        ICONINFO info{};
        if (icon != nullptr && ::GetIconInfo(icon, &info)) {
          // These handles own the icon's two bitmaps and free them. The DIB copy is made so that
          // the pixel format and alpha can be read.
          TBitmapHandle color(info.hbmColor), mask(info.hbmMask);
          TBitmap bmp;
          bmp.SetHandle(static_cast<HBITMAP>(::CopyImage(info.hbmColor, IMAGE_BITMAP, 0, 0,
                                                         LR_CREATEDIBSECTION)));
          item->OrigWidth = bmp.Width();
          item->OrigHeight = bmp.Height();
          item->PixelFormat =
              bmp.PixelFormat() == pf32bit && HasAlpha(PixelViewOf(bmp)) ? pf32bit : pf24bit;
        }
        break;
      }
    }
  } else if (format == ifICO) {
    icon = ::ExtractIconW(::GetModuleHandleW(nullptr), Wide(fileName), 0);
  } else {
    TBitmap bmp;
    if (format == ifPNG) {
      LoadBitmapFromPngFile(bmp, fileName);
    } else {
      bmp.LoadFromFile(fileName);
    }
    ++DecodeCount;
    icon = CreateIconFromBitmap(bmp);
  }
  const bool added = AppendIcon(icon) >= 0;
  Change();
  return added;
}

// Failure is reported to the user in a dialog; nothing is thrown.
void TsAlphaImageList::LoadFromFile(const String& fileName) {
  if (!TryLoadFromFile(fileName))
    MessageDlg(u"Cannot load " + fileName + InvalidFormatText, mtError, TMsgDlgButtons{mbOK});
}

// The whole stream is copied from its start. Any exception during decoding or adding gives false.
bool TsAlphaImageList::TryLoadFromPngStream(TStream& stream) {
  try {
    if (FHandle == nullptr) Handle();
    HICON icon = nullptr;
    if (KeepsItems()) {
      TsImgListItem* item = FItems->AddItem();
      stream.SetPosition(0);
      item->ImgData.CopyFrom(stream, stream.Size());
      item->ImageFormat = ifPNG;
      item->PixelFormat = pf32bit;
      std::unique_ptr<TBitmap> bmp = DecodeItem(*item, false);
      icon = CreateIconFromBitmap(*bmp);
    } else {
      TBitmap bmp;
      LoadBitmapFromPngStream(bmp, stream);
      ++DecodeCount;
      icon = CreateIconFromBitmap(bmp);
    }
    const bool added = AppendIcon(icon) >= 0;
    Change();
    return added;
  } catch (...) {
    return false;
  }
}

// Failure is reported in a dialog instead of being thrown.
void TsAlphaImageList::LoadFromPngStream(TStream& stream) {
  if (!TryLoadFromPngStream(stream))
    MessageDlg(u"Cannot load from stream" + InvalidFormatText, mtError, TMsgDlgButtons{mbOK});
}

// Without its own handle, the list copies nothing. The source background is set to none, so the
// extracted icons keep their transparency. Kept items are copied as bytes and rebuilt, which also
// sets their sizes again. Otherwise the icons are copied one by one.
void TsAlphaImageList::CopyImages(TsAlphaImageList& source) {
  if (FHandle == nullptr) return;
  ::ImageList_SetBkColor(source.Handle(), CLR_NONE);
  if (KeepsItems()) {
    FItems->Clear();
    for (int i = 0; i < source.FItems->Count(); ++i) {
      const TsImgListItem* from = source.FItems->ItemAt(i);
      TsImgListItem* item = FItems->AddItem();
      item->ImageFormat = from->ImageFormat;
      item->ImageName = from->ImageName;
      item->PixelFormat = from->PixelFormat;
      item->Text = from->Text;
      auto& data = const_cast<TMemoryStream&>(from->ImgData);
      item->ImgData.WriteBuffer(data.Memory(), data.Size());
    }
    GenerateStdList();
    return;
  }
  ::ImageList_Remove(FHandle, -1);
  ::ImageList_SetBkColor(FHandle, CLR_NONE);
  for (int i = 0; i < source.Count(); ++i)
    AppendIcon(::ImageList_GetIcon(source.Handle(), i, ILD_TRANSPARENT));
}

// Settings, size and images from one alpha list to another.
void TsAlphaImageList::TakeList(TsAlphaImageList& dest, TsAlphaImageList& source,
                                bool clearItems) {
  // Order matters: the size must come from the source's handle before this list's handle is
  // destroyed and recreated, and the images must be copied last. AcEndUpdate(false) ends the
  // update without firing Change.
  dest.AcBeginUpdate();
  if (clearItems) {
    dest.Clear();
  } else if (dest.HandleAllocated()) {
    ::ImageList_Remove(dest.Handle(), -1);
  }
  dest.SetMasked(source.Masked());
  dest.SetImageType(source.ImageType());
  dest.SetDrawingStyle(source.DrawingStyle());
  dest.SetShareImages(source.ShareImages());
  dest.SetBlendColor(source.BlendColor());
  dest.SetNewDimensions(source.Handle());
  dest.DestroyListHandle();
  if (dest.HandleAllocated()) {
    ::ImageList_SetIconSize(dest.Handle(), dest.Width(), dest.Height());
  } else {
    dest.Handle();
  }
  dest.SetBkColor(ImageListColorToColor(::ImageList_GetBkColor(source.Handle())));
  dest.CopyImages(source);
  dest.AcEndUpdate(false);
}

// A null source drops the handle. Another alpha list is taken over without clearing this list's
// items first.
void TsAlphaImageList::Assign(const TPersistent* source) {
  if (source == nullptr) {
    DestroyListHandle();
    return;
  }
  if (auto* other = dynamic_cast<const TsAlphaImageList*>(source)) {
    TakeList(*this, const_cast<TsAlphaImageList&>(*other), false);
    return;
  }
  TCustomImageList::Assign(source);
}

// Unlike Assign, the target's items are cleared before it takes this list's images.
void TsAlphaImageList::AssignTo(TPersistent* dest) const {
  if (auto* other = dynamic_cast<TsAlphaImageList*>(dest)) {
    TakeList(*other, const_cast<TsAlphaImageList&>(*this), true);
    return;
  }
  TCustomImageList::AssignTo(dest);
}

// Nothing happens during updates, before the handle exists, while loading, or before the first
// build. When the kept items can supply every image, missing images are rebuilt; for example, 3
// items and 2 images regenerate all 3. Otherwise each image is checked and patched in turn.
void TsAlphaImageList::Change() {
  if (AcChanging || FHandle == nullptr || Loading() || !StdListIsGenerated) return;
  const int images = ImageCount();
  const int items = FItems->Count();
  if (!KeepsItems() || images > items || Designing()) TCustomImageList::Change();
  if (Designing()) return;
  if (KeepsItems() && images <= items) {
    if (images < items) {
      AcChanging = true;
      GenerateStdList();
      AcChanging = false;
    }
    TCustomImageList::Change();
    return;
  }
  // Images that came without alpha (from the system list) are made opaque but for fuchsia.
  for (int i = 0; i < images; ++i) {
    HICON icon = ::ImageList_GetIcon(FHandle, i, ILD_NORMAL);
    if (icon == nullptr) continue;
    ICONINFO info{};
    const bool split = ::GetIconInfo(icon, &info);
    ::DestroyIcon(icon);
    if (!split) continue;
    TBitmapHandle mask(info.hbmMask);
    TBitmap bmp;
    // The bitmap object takes over the colour handle, so it is not freed separately.
    bmp.SetHandle(info.hbmColor);  // a device-dependent colour bitmap is copied and freed
    bmp.SetPixelFormat(pf32bit);
    // When nothing changed, the image is left as it is.
    if (!OpaqueUnlessFuchsia(PixelViewOf(bmp))) continue;
    ICONINFO changed{TRUE, 0, 0, mask.Get(), bmp.Handle()};
    if (HICON replacement = ::CreateIconIndirect(&changed)) {
      ::ImageList_ReplaceIcon(FHandle, i, replacement);
      ::DestroyIcon(replacement);
    }
  }
}

// The inherited list's own streaming is skipped. A legacy "Bitmap" property is read and discarded,
// and no writer is given, so it is never saved again.
void TsAlphaImageList::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  filer.DefineBinaryProperty(u"Bitmap", [](TStream&) {}, nullptr, false);
}

void TsAlphaImageList::Published(TPublished<TsAlphaImageList>& p) {
  using L = TsAlphaImageList;
  p.Property(u"BkColor", [](const L& l) { return l.BkColor(); }, &L::SetBkColor)
      .Type(ColorTypeInfo())
      .Default(clNone);
  // Height and Width are reached through const_cast because their getters are not const.
  p.Property(u"Height", [](const L& l) { return const_cast<L&>(l).Height(); },
             [](L& l, int v) { l.SetHeight(v); })
      .Default(16);
  p.Property(u"Items", &L::Items, &L::SetItems);
  p.Property(u"UseCache", &L::UseCache, &L::SetUseCache).Default(true);
  p.Property(u"Width", [](const L& l) { return const_cast<L&>(l).Width(); },
             [](L& l, int v) { l.SetWidth(v); })
      .Default(16);
}

void ForEachAlphaImageList(
    const std::function<void(TsAlphaImageList& list, std::int32_t value)>& proc,
    std::int32_t value) {
  // The count is taken before the loop, so lists created by proc are not visited. The bound is
  // checked against the registry on each step, in case proc destroys lists and the registry
  // shrinks.
  const std::size_t count = Registry().size();
  for (std::size_t i = 0; i < count && i < Registry().size(); ++i) proc(*Registry()[i], value);
}
