// TCustomImageList and TImageList: a row of same-sized pictures held by the system's image list,
// each with a mask that leaves its background out when it is drawn. The system list is made when
// first needed and may be handed in (a shared list is never destroyed by the object).
#pragma once

#include <vector>

#include "base/component.h"
#include "base/graphtypes.h"
#include "ui/win32.h"

class TBitmap;
class TCanvas;
class TStream;

class TCustomImageList;

// One listener of an image list's changes beside its owner's OnChange (a control showing its
// pictures); it leaves the list's listeners when it goes, and the list lets go of it when the
// list goes first.
class TChangeLink {
 public:
  TChangeLink() = default;
  ~TChangeLink();
  TChangeLink(const TChangeLink&) = delete;
  TChangeLink& operator=(const TChangeLink&) = delete;
  TCustomImageList* Sender = nullptr;
  TNotifyEvent OnChange;
};

VELMORA_ENUM(TImageType, itImage, itMask);
VELMORA_ENUM(TDrawingStyle, dsFocus, dsSelected, dsNormal, dsTransparent);

class TCustomImageList : public TComponent {
  VELMORA_CLASS(TCustomImageList, TComponent)

 public:
  // Pictures of 16 x 16 pixels.
  explicit TCustomImageList(TComponent* owner);
  TCustomImageList(TComponent* owner, int width, int height);
  ~TCustomImageList() override;

  // A new size empties the list.
  virtual int Width() { return FWidth; }
  virtual void SetWidth(int value);
  virtual int Height() { return FHeight; }
  virtual void SetHeight(int value);
  // 0 while the system list is not made.
  int Count() const;

  // The system list, made when first asked for.
  HIMAGELIST Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Takes the list over (shared lists stay their owner's); the old one is destroyed unless shared.
  void SetHandle(HIMAGELIST value);
  // The list belongs to someone else: it is never destroyed here.
  bool ShareImages() const { return FShareImages; }
  void SetShareImages(bool value) { FShareImages = value; }
  // Made with a mask (ILC_MASK); takes effect when the system list is next made.
  bool Masked() const { return FMasked; }
  void SetMasked(bool value) { FMasked = value; }
  TImageType ImageType() const { return FImageType; }
  void SetImageType(TImageType value) { FImageType = value; }
  TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TDrawingStyle value) { FDrawingStyle = value; }
  // The background the system list draws under masked pixels; clNone for none.
  virtual TColor BkColor() const { return FBkColor; }
  virtual void SetBkColor(TColor value);
  TColor BlendColor() const { return FBlendColor; }
  void SetBlendColor(TColor value) { FBlendColor = value; }
  // How many places the system list grows by.
  int AllocBy() const { return FAllocBy; }
  void SetAllocBy(int value) { FAllocBy = value; }

  // Adds `image` (one picture per Width pixels of it) and returns the index of the first picture
  // added, -1 when the system refused it. Without a mask the pictures are drawn whole; `mask` is
  // a monochrome picture whose white pixels leave the image out. The bitmaps stay as they are.
  virtual int Add(TBitmap* image, TBitmap* mask);
  // The same with the mask made of the pixels of `maskColor`.
  int AddMasked(TBitmap* image, TColor maskColor);
  // Appends the icon (a copy); the index, or -1.
  int AddIcon(HICON icon);
  virtual void Clear();
  void Delete(int index);
  // The picture at curIndex moves to newIndex, the ones between shifting by one.
  virtual void Move(int curIndex, int newIndex);
  // The picture at `index` with its top left at (x, y), leaving its masked pixels out.
  void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true);

  // Raised after the pictures or the size changed, then to every registered link.
  TNotifyEvent OnChange;
  virtual void Change();
  void RegisterChanges(TChangeLink* link);
  void UnRegisterChanges(TChangeLink* link);

 protected:
  // What Draw does; `style` is the system's ILD_ drawing style of DrawingStyle and ImageType.
  virtual void DoDraw(int index, TCanvas& canvas, int x, int y, UINT style, bool enabled);
  // Makes the system list at Width x Height; a descendant may choose another size.
  virtual void CreateListHandle();
  // Destroys the system list unless it is shared, and forgets it.
  virtual void DestroyListHandle();
  // The pictures in a stored description ("Bitmap"): their count, then one strip of them as a
  // 32-bit BMP file.
  void DefineProperties(TFiler& filer) override;
  virtual void ReadData(TStream& stream);
  virtual void WriteData(TStream& stream);
  // The size fields without any rebuilding.
  void StoreSize(int width, int height) {
    FWidth = width;
    FHeight = height;
  }
  HIMAGELIST FHandle = nullptr;

 private:
  int FWidth;
  int FHeight;
  std::vector<TChangeLink*> FChangeLinks;
  bool FShareImages = false;
  bool FMasked = true;
  TImageType FImageType = itImage;
  TDrawingStyle FDrawingStyle = dsNormal;
  TColor FBkColor = clNone;
  TColor FBlendColor = clNone;
  int FAllocBy = 4;
};

class TImageList : public TCustomImageList {
  VELMORA_CLASS(TImageList, TCustomImageList)

 public:
  using TCustomImageList::TCustomImageList;
};
