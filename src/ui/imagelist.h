// TImageList: a row of same-sized pictures held by the system's image list, each with a mask that
// leaves its background out when it is drawn.
#pragma once

#include "base/component.h"
#include "base/graphtypes.h"
#include "ui/win32.h"

class TBitmap;
class TCanvas;

class TImageList : public TComponent {
  VELMORA_CLASS(TImageList, TComponent)

 public:
  // Pictures of 16 x 16 pixels.
  explicit TImageList(TComponent* owner);
  TImageList(TComponent* owner, int width, int height);
  ~TImageList() override;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const;
  HIMAGELIST Handle() const { return FHandle; }

  // Adds `image` (one picture per Width pixels of it) and returns the index of the first picture
  // added, -1 when the system refused it. Without a mask the pictures are drawn whole; `mask` is
  // a monochrome picture whose white pixels leave the image out. The bitmaps stay as they are.
  int Add(TBitmap* image, TBitmap* mask);
  // The same with the mask made of the pixels of `maskColor`.
  int AddMasked(TBitmap* image, TColor maskColor);
  // The picture at `index` with its top left at (x, y), leaving its masked pixels out.
  void Draw(TCanvas& canvas, int x, int y, int index) const;

 private:
  int FWidth;
  int FHeight;
  HIMAGELIST FHandle = nullptr;
};
