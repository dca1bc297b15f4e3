// TsAlphaImageList: the skinning library's image list for images with a real alpha channel. Each
// image is kept as the bytes of the file it came from (PNG, icon or 32-bit BMP) in a stored item;
// the system's image list is built from them. PNG and BMP images are drawn decoded at the size
// asked for and blended by their alpha, so glyphs keep soft edges at any size; icons, and every
// image of a list that keeps no items, come from the system list. A scale change of the default
// skin manager rebuilds the system list at the scaled size from the items.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/collection.h"
#include "base/streams.h"
#include "skin/graphics/imagefiles.h"
#include "ui/bitmap.h"
#include "ui/imagelist.h"

// The default skin manager as the image lists see it; the skin engine sets it while a default
// manager exists (the lists sit below the engine).
class TImageListScaler {
 public:
  virtual ~TImageListScaler() = default;
  // The scale step 0..3.
  virtual std::int32_t GetScale() const = 0;
  // Value at the current step.
  virtual std::int32_t ScaleValue(std::int32_t value) const = 0;
  virtual bool CheckEmptyAlpha() const = 0;
};
inline const TImageListScaler* DefaultListScaler = nullptr;

class TsAlphaImageList;

class TsImgListItem : public TCollectionItem {
  VELMORA_CLASS(TsImgListItem, TCollectionItem)

 public:
  explicit TsImgListItem(TCollection* collection);
  ~TsImgListItem() override;

  void Assign(const TPersistent* source) override;

  String Text;
  String ImageName;
  TsImageFormat ImageFormat = ifPNG;
  TPixelFormat PixelFormat = pf32bit;
  // The decoded image's size; 0 until loaded from a file or built into the system list.
  std::int32_t OrigWidth = 0;
  std::int32_t OrigHeight = 0;
  // The last decoded image at a requested size.
  std::unique_ptr<TBitmap> CacheBmp;
  // The file's bytes.
  TMemoryStream ImgData;

  static void Published(TPublished<TsImgListItem>& p);

 protected:
  void DefineProperties(TFiler& filer) override;

 private:
  void AssignTo(TPersistent* dest) const override;
};

class TsImgListItems : public TCollection {
  VELMORA_CLASS(TsImgListItems, TCollection)

 public:
  explicit TsImgListItems(TsAlphaImageList* owner);
  ~TsImgListItems() override;
  TsImgListItem* ItemAt(int index) const {
    return static_cast<TsImgListItem*>(TCollection::Items(index));
  }
  TsImgListItem* AddItem() { return static_cast<TsImgListItem*>(Add()); }

 private:
  TsAlphaImageList* FOwner;
};

class TsAlphaImageList : public TCustomImageList {
  VELMORA_CLASS(TsAlphaImageList, TCustomImageList)

 public:
  explicit TsAlphaImageList(TComponent* owner);
  ~TsAlphaImageList() override;
  void AfterConstruction() override;
  void Loaded() override;

  int Width() override { return ReadDimension(1); }
  void SetWidth(int value) override { WriteDimension(1, value); }
  int Height() override { return ReadDimension(0); }
  void SetHeight(int value) override { WriteDimension(0, value); }
  // Reads Handle's icon size (the current size stays when that fails) into Width and Height.
  void SetNewDimensions(HIMAGELIST handle);
  TColor BkColor() const override;
  void SetBkColor(TColor value) override;
  bool UseCache() const { return FUseCache; }
  // Frees every item's cache whatever the value.
  void SetUseCache(bool value);
  TsImgListItems* Items() const { return FItems.get(); }
  void SetItems(TsImgListItems* value);

  // The update bracket: changes are not handled inside it.
  void AcBeginUpdate() { AcChanging = true; }
  void AcEndUpdate(bool doChange);
  // Rebuilds the system list at the saved size scaled to step value, when scaling applies and
  // the step is new.
  void ApplyScale(std::int32_t value);
  bool ScalingActive();
  // Items stay after the system list was built from them.
  bool KeepsItems() const;

  // Rebuilds the system list from the stored items.
  void GenerateStdList();
  void Clear() override;
  // Image stored as BMP data (with item keeping) and appended; Mask is not used.
  int Add(TBitmap* image, TBitmap* mask) override;
  // Moves the stored item and the system image together; raises EListError "List index out of
  // bounds (n)" before anything moves when an index is not an item's.
  void MoveItem(int curIndex, int newIndex);
  bool TryLoadFromFile(const String& fileName);
  // TryLoadFromFile, telling a refusal in the message dialog.
  void LoadFromFile(const String& fileName);
  bool TryLoadFromPngStream(TStream& stream);
  void LoadFromPngStream(TStream& stream);
  // Image index at Image's current size as a 32-bit bitmap.
  bool GetBitmap32(int index, TBitmap* image);
  // Image index as a new 32-bit bitmap of width x height; nil when there is none.
  std::unique_ptr<TBitmap> CreateBitmap32(int index, std::int32_t width, std::int32_t height);
  // This list's images become Source's.
  void CopyImages(TsAlphaImageList& source);
  void Assign(const TPersistent* source) override;
  void Change() override;

  // Fields the owner and the drawing routines read and set.
  bool AcChanging = false;
  bool FAllowScale = true;
  bool StdListIsGenerated = false;
  std::int32_t FSavedScale = 0;
  std::int32_t SavedHeight = 0;
  std::int32_t SavedWidth = 0;
  bool DoubleData = true;
  bool IgnoreTransparency = false;

  // How many PNG and BMP images were decoded since the process started (a cache check).
  static inline std::int64_t DecodeCount = 0;

  static void Published(TPublished<TsAlphaImageList>& p);

 protected:
  void DoDraw(int index, TCanvas& canvas, int x, int y, UINT style, bool enabled) override;
  void CreateListHandle() override;
  void DestroyListHandle() override;
  // The stored description carries the images as the items' bytes only: a "Bitmap" of the
  // system list is read over and never written.
  void DefineProperties(TFiler& filer) override;
  void AssignTo(TPersistent* dest) const override;

 private:
  int ReadDimension(int index);
  void WriteDimension(int index, int value);
  // The system list's image count, handle or not.
  int ImageCount() const { return Count(); }
  bool Loading() const { return ComponentState().Contains(csLoading); }
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  // The item an index draws from: stored PNG or BMP bytes, else nil.
  TsImgListItem* StoredImage(int index) const;
  std::unique_ptr<TBitmap> DecodeItem(TsImgListItem& item, bool transparent);
  int AppendIcon(HICON icon);
  void AddItemImage(TsImgListItem& item);

  static void TakeList(TsAlphaImageList& dest, TsAlphaImageList& source, bool clearItems);

  bool FLoaded = false;
  bool FUseCache = true;
  TColor FBkColorOwn = clNone;
  std::unique_ptr<TsImgListItems> FItems;
};

// Calls proc for every alpha image list in order of construction; the count is taken first.
void ForEachAlphaImageList(const std::function<void(TsAlphaImageList& list, std::int32_t value)>& proc,
                           std::int32_t value);
// An alpha image list rebuilt at the scale step inside its update bracket; a linked list resized
// from its stored step.
void ScaleImageList(TCustomImageList& list, std::int32_t step);
std::int32_t ScreenBitsPerPixel();
// FillMissingAlpha over a 32-bit bitmap.
void FillMissingAlpha(TBitmap& bmp);

// The image list's own width and height (an alpha list's unscaled-aware ones); 0 for nil.
std::int32_t GetImageCount(TCustomImageList* list);
std::int32_t GetImageWidth(TCustomImageList* list);
std::int32_t GetImageHeight(TCustomImageList* list);

// One glyph of image index of any image list drawn into a 32-bit bitmap at (x, y): the image is
// a strip of numGlyphs glyphs and state picks one. An alpha list blends it with tint,
// transparency and reflection; another list draws it plain. Size is (glyph width, image height).
void DrawListImageToBitmap(TCustomImageList* list, TBitmap& bmp, std::int32_t x, std::int32_t y,
                           std::int32_t index, std::int32_t transparency, TColor tintColor,
                           std::int32_t state, std::int32_t numGlyphs, bool reflection,
                           TPoint& size);
// The same onto a device context, through a bitmap of the area.
void DrawListImageToDC(TCustomImageList* list, HDC dc, std::int32_t x, std::int32_t y,
                       std::int32_t index, std::int32_t transparency, TColor tintColor,
                       std::int32_t state, std::int32_t numGlyphs, bool reflection);
