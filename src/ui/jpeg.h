// TJPEGImage: a JPEG picture. It keeps the JPEG data it was loaded from (saved back unchanged)
// and the bitmap decoded from it; a picture assigned from a bitmap is encoded when it is saved.
#pragma once

#include <memory>

#include "ui/bitmap.h"
#include "base/jpeg_codec.h"

VELMORA_ENUM(TJPEGPixelFormat, jf24Bit, jf8Bit);

class TJPEGImage : public TGraphic {
  VELMORA_CLASS(TJPEGImage, TGraphic)

 public:
  TJPEGImage();
  ~TJPEGImage() override;

  // From a JPEG image, a copy; from a bitmap, its pixels, encoded at the next save or Compress.
  // A bitmap assigned from a JPEG image receives the decoded pixels.
  void Assign(const TPersistent* source) override;

  // 1 to 100, used when encoding.
  int CompressionQuality() const { return FQuality; }
  void SetCompressionQuality(int value);
  // jf8Bit decodes to an 8-bit bitmap of at most 256 colours.
  TJPEGPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TJPEGPixelFormat value);

  // Encodes the bitmap into JPEG data (when there is none yet).
  void Compress();

  bool Empty() const override { return FData.empty() && !FBitmap; }
  int Width() const override;
  int Height() const override;
  // The size comes from the data: raises EInvalidGraphicOperation.
  void SetWidth(int value) override;
  void SetHeight(int value) override;

  // The rest of the stream is the JPEG data; it is decoded at once, so that damaged data
  // raises here. An empty stream gives an empty picture.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  // A 32-bit length, then the JPEG data.
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

  void Draw(TCanvas& canvas, const TRect& rect) override;

 protected:
  void AssignTo(TPersistent* dest) const override;

 private:
  void LoadData(Bytes data);
  void Decode();
  const Bytes& Data();

  Bytes FData;
  std::unique_ptr<TBitmap> FBitmap;
  int FQuality = 90;
  TJPEGPixelFormat FPixelFormat = jf24Bit;
};
