// TPngImage: a PNG picture of the window layer. It keeps the PNG data it was loaded from (saved
// back unchanged) and a 32-bit bitmap decoded from it, which it draws blended by its alpha when
// the picture has transparency.
#pragma once

#include <memory>

#include "ui/bitmap.h"

class TPngImage : public TGraphic {
  VELMORA_CLASS(TPngImage, TGraphic)

 public:
  TPngImage();
  ~TPngImage() override;

  // From another PNG image, a copy; a bitmap assigned from a PNG image receives its pixels.
  void Assign(const TPersistent* source) override;

  bool Empty() const override { return FData.empty(); }
  int Width() const override;
  int Height() const override;
  // The size comes from the data: raises EInvalidGraphicOperation.
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  // Whether some pixel is not fully opaque (an alpha channel, tRNS alphas or a tRNS colour).
  bool HasAlpha() const { return FHasAlpha; }

  // The rest of the stream is the PNG data; it is decoded at once, so that damaged data raises
  // EInvalidGraphic here and leaves the picture empty. An empty stream gives an empty picture.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;

  void Draw(TCanvas& canvas, const TRect& rect) override;

 protected:
  void AssignTo(TPersistent* dest) const override;

 private:
  void LoadData(Bytes data);
  void Decode();

  Bytes FData;
  std::unique_ptr<TBitmap> FBitmap;  // 32 bits, alpha premultiplied
  bool FHasAlpha = false;
};
