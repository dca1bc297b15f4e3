// JPEG pictures: loading and decoding into a bitmap, encoding a bitmap, stored data, drawing.
#include "ui/jpeg.h"

#include <algorithm>
#include <cstring>

// A picture starts with no data and no bitmap, so it is Empty, with quality 90 and jf24Bit.
TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Assign(const TPersistent* persistent) {
  if (auto* bitmap = dynamic_cast<const TBitmap*>(persistent)) {
    FData.clear();
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->Assign(bitmap);
    // An empty source bitmap leaves no bitmap at all, so the picture answers Empty and Width and
    // Height give 0.
    if (FBitmap->Empty()) FBitmap.reset();
    Changed(this);
    return;
  }
  auto* source = dynamic_cast<const TJPEGImage*>(persistent);
  // Any other class goes to the base Assign; a null source falls through and empties the picture,
  // restoring quality 90 and jf24Bit.
  if (persistent != nullptr && source == nullptr) return inherited::Assign(persistent);
  // Self-assignment must stop here: the reset below would destroy the bitmap that the copy after
  // it reads from.
  if (source == this) return;
  FData = source ? source->FData : Bytes();
  FQuality = source ? source->FQuality : 90;
  FPixelFormat = source ? source->FPixelFormat : jf24Bit;
  FBitmap.reset();
  if (source && source->FBitmap) {
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->Assign(source->FBitmap.get());
  }
  Changed(this);
}

void TJPEGImage::AssignTo(TPersistent* dest) const {
  if (auto* bitmap = dynamic_cast<TBitmap*>(dest))
    bitmap->Assign(FBitmap.get());
  else
    inherited::AssignTo(dest);
}

// Out-of-range values are pulled in rather than refused: 0 becomes 1 and 150 becomes 100.
void TJPEGImage::SetCompressionQuality(int value) { FQuality = std::clamp(value, 1, 100); }

void TJPEGImage::SetPixelFormat(TJPEGPixelFormat value) {
  if (value == FPixelFormat) return;
  FPixelFormat = value;
  // Only a picture backed by JPEG data is decoded again; a picture assigned from a bitmap keeps
  // that bitmap unchanged.
  if (!FData.empty()) {
    Decode();
    Changed(this);
  }
}

int TJPEGImage::Width() const { return FBitmap ? FBitmap->Width() : 0; }
int TJPEGImage::Height() const { return FBitmap ? FBitmap->Height() : 0; }

void TJPEGImage::SetWidth(int) {
  throw EInvalidGraphicOperation(u"Cannot change the size of a JPEG image");
}
void TJPEGImage::SetHeight(int) {
  throw EInvalidGraphicOperation(u"Cannot change the size of a JPEG image");
}

// The codec's rows run top down and the DIB's bottom up, so row y lands in row Height-1-y; with 3
// rows, row 0 goes to row 2. Colour map entries are written reversed into the table's blue, green,
// red order.
void TJPEGImage::Decode() {
  TJpegPixels pixels = DecodeJpeg(FData, FPixelFormat == jf8Bit);
  TDibFormat format;
  format.Width = pixels.Width;
  format.Height = pixels.Height;
  format.BitCount = pixels.BytesPerPixel * 8;
  for (const auto& c : pixels.ColorMap) format.ColorTable.push_back({c[2], c[1], c[0], 0});
  Byte* bits = nullptr;
  TBitmapHandle handle = CreateDibSection(format, bits);
  for (int y = 0; y < pixels.Height; ++y) {
    const Byte* from = pixels.Rows.data() + static_cast<std::size_t>(y) * pixels.Stride;
    std::memcpy(bits + static_cast<std::size_t>(pixels.Height - 1 - y) * format.Stride(), from,
                static_cast<std::size_t>(pixels.Stride));
  }
  auto bitmap = std::make_unique<TBitmap>();
  // Release hands the handle to the bitmap, so the handle wrapper does not destroy it as well.
  bitmap->SetHandle(handle.Release());
  FBitmap = std::move(bitmap);
}

void TJPEGImage::LoadData(Bytes data) {
  FData = std::move(data);
  // The old bitmap is dropped before decoding. On a decoding failure the data is also cleared,
  // leaving an empty picture, and the exception passes on without Changed.
  FBitmap.reset();
  try {
    if (!FData.empty()) Decode();
  } catch (...) {
    FData.clear();
    throw;
  }
  Changed(this);
}

void TJPEGImage::Compress() {
  // Existing data is kept as it is, so loaded data is saved unchanged, and with no bitmap there is
  // nothing to encode.
  if (!FData.empty() || !FBitmap) return;
  TBitmap rgb;
  rgb.Assign(FBitmap.get());
  // A 24-bit copy hands the encoder 3 bytes per pixel. The row step is the distance between the
  // first two scan lines, and 0 for a one-row picture.
  rgb.SetPixelFormat(pf24bit);
  FData = EncodeJpeg(rgb.ScanLine(0), rgb.Height() > 1 ? rgb.ScanLine(1) - rgb.ScanLine(0) : 0,
                     rgb.Width(), rgb.Height(), FQuality);
}

const Bytes& TJPEGImage::Data() {
  Compress();
  return FData;
}

void TJPEGImage::LoadFromStream(TStream& stream) {
  // Reads from the current position to the end of the stream.
  Bytes data(static_cast<std::size_t>(stream.Size() - stream.Position()), 0);
  stream.ReadBuffer(data.data(), static_cast<std::int64_t>(data.size()));
  LoadData(std::move(data));
}

void TJPEGImage::SaveToStream(TStream& stream) {
  const Bytes& data = Data();
  stream.WriteBuffer(data.data(), static_cast<std::int64_t>(data.size()));
}

void TJPEGImage::ReadData(TStream& stream) {
  std::int32_t size = 0;
  stream.ReadBuffer(&size, sizeof(size));
  // A negative length is refused before anything is allocated.
  if (size < 0) throw EReadError(u"Stream read error");
  Bytes data(static_cast<std::size_t>(size), 0);
  stream.ReadBuffer(data.data(), size);
  LoadData(std::move(data));
}

void TJPEGImage::WriteData(TStream& stream) {
  const Bytes& data = Data();
  std::int32_t size = static_cast<std::int32_t>(data.size());
  stream.WriteBuffer(&size, sizeof(size));
  stream.WriteBuffer(data.data(), size);
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) {
  if (FBitmap) canvas.StretchDraw(rect, FBitmap.get());
}
