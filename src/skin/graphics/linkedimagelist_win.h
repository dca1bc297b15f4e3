// TsLinkedImageList: an image list that shows the images of a source alpha image list at its
// own width and height, optionally keeping one 32-bit bitmap per image. Its system list is
// rebuilt from the source whenever its size or scale changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/bitmap.h"
#include "ui/imagelist.h"

class TsAlphaImageList;

class TsLinkedImageList : public TCustomImageList {
  VELMORA_CLASS(TsLinkedImageList, TCustomImageList)

 public:
  explicit TsLinkedImageList(TComponent* owner);
  ~TsLinkedImageList() override;

  TsAlphaImageList* Source = nullptr;
  // One 32-bit bitmap per image is kept (made on first use).
  bool KeepBitmaps = false;
  // The scale step the size was last set for.
  std::int32_t StoredScale = 0;
  std::vector<std::unique_ptr<TBitmap>> Bitmaps;

  void SetWidth(int value) override { SetLinkedListDimension(1, value); }
  void SetHeight(int value) override { SetLinkedListDimension(0, value); }

  void BeginLinkedListScaling() { FBusy = true; }
  void EndLinkedListScaling(bool doChange);
  void FreeLinkedListBitmaps() { Bitmaps.clear(); }
  int LinkedListImageCount() const;
  void RebuildLinkedList();
  // Without kept bitmaps the source fills bmp (True); with them the kept bitmap is copied into
  // bmp and the answer is False.
  bool GetLinkedListBitmap(int index, TBitmap& bmp);
  // Index 0 height, 1 width.
  void SetLinkedListDimension(int index, int value);
  void RefreshLinkedList(bool force);
  // The kept bitmap of an image, made from the source when missing; nil when it cannot be.
  TBitmap* KeptBitmap(int index);
  // Width and height from the stored scale step to step.
  void ApplyScaleStep(std::int32_t step);

 private:
  bool FBusy = false;
  bool FBuilt = false;
};
