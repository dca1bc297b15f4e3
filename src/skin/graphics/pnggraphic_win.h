// TPNGGraphic: the skinning library's bitmap picture that decodes PNG data and draws 32-bit
// pictures by their alpha channel; its registration with the picture registry; and the making of
// 32-bit bitmaps with alpha from decoded PNG pictures.
#pragma once

#include <memory>

#include "base/pngdecoder.h"
#include "ui/bitmap.h"

// Stored pictures of this class hold bitmap data (read by TBitmap); files and streams given to
// LoadFromStream hold PNG data.
class TPNGGraphic : public TBitmap {
  VELMORA_CLASS(TPNGGraphic, TBitmap)

 public:
  TPNGGraphic() = default;

  // TBitmap's copy; the image properties come along from another PNG picture.
  void Assign(const TPersistent* source) override;
  // Decodes one PNG image from the stream's position: its pixel format, palette and, from tRNS,
  // its transparent colour. Malformed data raises EInvalidGraphic, the picture keeping what the
  // decoding had reached.
  void LoadFromStream(TStream& stream) override;
  // The stored form of TBitmap (a 32-bit length, then a BMP file), its length checked against
  // the data really there first: damaged data raises EInvalidGraphic, never a short read.
  void ReadData(TStream& stream) override;
  // 32-bit pictures are composited over the canvas by their alpha, stretched to `rect`, with the
  // reflection below when Reflected is set; others draw as bitmaps do.
  void Draw(TCanvas& canvas, const TRect& rect) override;

  const TImageProperties& ImageProperties() const { return FImageProperties; }
  bool Reflected() const { return FReflected; }
  void SetReflected(bool value) { FReflected = value; }
  // The PNG decoder's result behind the current pixels (its transparency, gamma and colour
  // type; the rows it decoded are the picture's own, its Image() empty); nullptr when the
  // picture did not come from PNG data or has changed since.
  std::shared_ptr<const TPngDecoder> Decoded() const { return FDecoded; }

 protected:
  void Changed(TObject* sender) override;

 private:
  void ShowDecoded(const TPngDecoder& png, TBitmapHandle section);

  TImageProperties FImageProperties;
  std::shared_ptr<const TPngDecoder> FDecoded;
  bool FReflected = false;
};

// Makes Bitmap a 32-bit copy of Png with its alpha from the PNG's transparency: the tRNS alphas
// of an indexed picture, the decoded alpha of an RGBA one, black shades for grey and indexed
// pictures with gamma, and otherwise opaque pixels, except those of the bottom-left pixel's
// colour when Bitmap was Transparent before the copy.
void AssignPngToBitmap32(TBitmap& bitmap, TPNGGraphic& png);
// The same for a picture that goes right after, which is left empty: its pixels are not copied,
// an RGBA picture's section going to the bitmap as it is.
void AssignPngToBitmap32(TBitmap& bitmap, TPNGGraphic&& png);

// Stored pictures naming "TPNGGraphic" can be read, and .png files are loaded by TPNGGraphic,
// from this call on: start-up makes it before the first window loads. Calling it again changes
// nothing.
void RegisterPngGraphic();
void UnregisterPngGraphic();
