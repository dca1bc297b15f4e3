// PNG chunk reading, the header and the ancillary chunks, and the load sequence. The image data
// itself is decoded in pngpixels.cpp.
#include "base/pngdecoder.h"

#include <algorithm>
#include <cstring>

#include "base/pngbitmap32.h"

namespace {

const Byte Signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// Larger pictures are refused: no skin or form picture comes near, and a forged header must not
// make the reader allocate gigabytes.
constexpr std::uint64_t MaxPixels = std::uint64_t{1} << 25;
// Deflate's best case: a 258-byte match coded in two bits.
constexpr std::uint64_t MaxInflateRatio = 1032;

const char16_t* const InvalidFormat = u"Cannot load image. Invalid or unexpected PNG image format.";

std::uint32_t BigEndian32(const Byte* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t BigEndian16(const Byte* p) { return std::uint32_t{p[0]} << 8 | p[1]; }

// 16-bit unsigned scaling: (a * b) div c with the quotient kept to 16 bits.
std::uint32_t Scale16(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  return (a * b / c) & 0xFFFF;
}

// A bKGD or tRNS sample reduced as the bit depth asks.
std::uint32_t ScaledSample(std::uint32_t value, int depth) {
  if (depth == 2) return Scale16(value, 15, 3);
  if (depth == 16) return Scale16(value, 255, 65535);
  return value;
}

bool ChunkTypeIs(const Byte* chunkType, const char* type) {
  // Letters compare without their case bit: "idat" is IDAT.
  for (int i = 0; i < 4; ++i)
    if ((chunkType[i] & ~0x20) != (static_cast<Byte>(type[i]) & ~0x20)) return false;
  return true;
}

}  // namespace

bool TPngDecoder::CanLoad(TStream& stream) {
  std::int64_t position = stream.Position();
  Byte head[8];
  bool result = stream.Size() - position > 8 && stream.Read(head, 8) == 8 &&
                std::memcmp(head, Signature, 8) == 0;
  stream.SetPosition(position);
  return result;
}

bool TPngDecoder::CanLoad(const String& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  return CanLoad(stream);
}

void TPngDecoder::ReadChunkHeader() {
  Byte header[8];
  FStream->ReadBuffer(header, 8);
  FChunk.Length = BigEndian32(header);
  std::memcpy(FChunk.ChunkType.data(), header + 4, 4);
  FCurrentCRC = static_cast<std::uint32_t>(crc32(0, header + 4, 4));
}

bool TPngDecoder::ChunkIs(const char* type) const {
  return ChunkTypeIs(FChunk.ChunkType.data(), type);
}

void TPngDecoder::CheckChunkLength() const {
  // The length is checked against the data really there before anything is allocated or skipped.
  if (FChunk.Length > 0x7FFFFFFF ||
      std::int64_t{FChunk.Length} + 4 > FStreamEnd - FStream->Position())
    throw EInvalidGraphic(InvalidFormat);
}

void TPngDecoder::ReadChunkData() {
  CheckChunkLength();
  FRawBuffer.resize(FChunk.Length);
  FStream->ReadBuffer(FRawBuffer.data(), FChunk.Length);
  Byte crc[4];
  FStream->ReadBuffer(crc, 4);
  FCurrentCRC = static_cast<std::uint32_t>(crc32(FCurrentCRC, FRawBuffer.data(), FChunk.Length));
  if (FCurrentCRC != BigEndian32(crc))
    throw EInvalidGraphic(u"Cannot load image. CRC error found in PNG file.");
}

void TPngDecoder::CheckImageDataSize(std::uint64_t rawSize) {
  // Walks the IDAT chunks from the current one (its header read) and comes back.
  const std::int64_t start = FStream->Position();
  std::uint64_t present = 0;
  std::int64_t position = start;
  std::uint32_t length = FChunk.Length;
  for (;;) {
    present += static_cast<std::uint64_t>(std::min<std::int64_t>(length, FStreamEnd - position));
    position += std::int64_t{length} + 4;
    Byte header[8];
    if (position + 8 > FStreamEnd) break;
    FStream->SetPosition(position);
    FStream->ReadBuffer(header, 8);
    if (!ChunkTypeIs(header + 4, "IDAT")) break;
    length = BigEndian32(header);
    position += 8;
  }
  FStream->SetPosition(start);
  if (rawSize > present * MaxInflateRatio) throw EInvalidGraphic(InvalidFormat);
}

void TPngDecoder::SkipChunkData() {
  CheckChunkLength();
  FStream->Seek(std::int64_t{FChunk.Length} + 4, soCurrent);
}

bool TPngDecoder::ReadImageProperties(TStream& stream, std::uint32_t) {
  FImageProperties = {};
  FStream = &stream;
  FStreamEnd = stream.Size();
  Byte head[8];
  if (stream.Read(head, 8) != 8 || std::memcmp(head, Signature, 8) != 0) return false;
  ReadChunkHeader();
  if (!ChunkIs("IHDR")) return false;
  FImageProperties.Options |= ioBigEndian;
  if (FChunk.Length != 13) return false;
  ReadChunkData();
  std::uint32_t width = BigEndian32(FRawBuffer.data()), height = BigEndian32(FRawBuffer.data() + 4);
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
      std::uint64_t{width} * height > MaxPixels)
    return false;
  FImageProperties.Width = width;
  FImageProperties.Height = height;
  FImageProperties.Compression = FRawBuffer[10] == 0 ? ctLZ77 : ctUnknown;
  FImageProperties.BitsPerSample = FRawBuffer[8];
  FImageProperties.SamplesPerPixel = 1;
  switch (FRawBuffer[9]) {
    case 0: FImageProperties.ColorScheme = csG; break;
    case 2: FImageProperties.ColorScheme = csRGB, FImageProperties.SamplesPerPixel = 3; break;
    case 3: FImageProperties.ColorScheme = csIndexed; break;
    case 4: FImageProperties.ColorScheme = csGA; break;
    case 6: FImageProperties.ColorScheme = csRGBA, FImageProperties.SamplesPerPixel = 4; break;
    default: FImageProperties.ColorScheme = csUnknown; break;
  }
  for (;;) {
    ReadChunkHeader();
    if (ChunkIs("gAMA")) {
      ReadChunkData();
      break;
    }
    SkipChunkData();
    if (ChunkIs("IEND")) break;
  }
  FRawBuffer = {};
  return true;
}

void TPngDecoder::LoadFromStream(TStream& stream) {
  FImage = TDibImage();
  FBasePosition = stream.Position();
  FDecoder.reset();
  FStream = &stream;
  if (!ReadImageProperties(stream, 0)) throw EInvalidGraphic(InvalidFormat);
  stream.SetPosition(FBasePosition + 8);

  FPalette.clear();
  FTransparency.clear();
  FBackgroundColor = 0xFFFFFF;
  FTransparentColor = clNone;
  FColorSetUp = false;
  FIDATSize = FIDATRead = 0;
  // Gamma, depths and options start afresh: a picture never inherits another file's gamma.
  FColorManager = TColorManager();
  FColorManager.SetSourceOptions(coNeedByteSwap);
  ReadChunkHeader();

  struct TLoadState {  // the decoder and the chunk buffer live only during a load
    TPngDecoder& Png;
    ~TLoadState() {
      Png.FDecoder.reset();
      Png.FRawBuffer = {};
      if (Png.FImageMemory) Png.FImage = TDibImage();  // the rows are the caller's now
    }
  } state{*this};

  ReadChunkData();
  std::memcpy(FHeader.data(), FRawBuffer.data(), FHeader.size());
  if (FImageProperties.Compression != ctLZ77)
    throw EInvalidGraphic(u"Cannot load image. The compression scheme is not supported for PNG files.");
  FDecoder = std::make_unique<TLZ77Decoder>(Z_PARTIAL_FLUSH, false);
  FDecoder->DecodeInit();

  ReadChunkHeader();
  for (;;) {
    if (ChunkIs("IDAT")) {
      ReadImageData();  // returns with the header after the image data read: skipped below
    } else if (ChunkIs("PLTE")) {
      if (FChunk.Length % 3 != 0)
        throw EInvalidGraphic(u"Cannot load image. Palette in PNG file is invalid.");
      ReadChunkData();
      if (ColorType() == 3) {
        if (FChunk.Length == 0)
          throw EInvalidGraphic(u"Cannot load image. Palette in PNG file is invalid.");
        FSourceBPP = SetupColorDepth();
        const Byte* entries = FRawBuffer.data();
        FPalette = FColorManager.CreateColorPalette(std::span<const Byte* const>(&entries, 1), 0,
                                                    FChunk.Length / 3, false);
      }
      ReadChunkHeader();
      continue;
    } else if (ChunkIs("gAMA")) {
      ReadChunkData();
      if (FChunk.Length >= 4) {  // a shorter chunk says nothing
        FColorManager.SetGamma(static_cast<float>(BigEndian32(FRawBuffer.data()) / 100000.0), 2.2f);
        FColorManager.SetTargetOptions(FColorManager.TargetOptions() | coApplyGamma);
        FImageProperties.Options |= ioUseGamma;
      }
      ReadChunkHeader();
      continue;
    } else if (ChunkIs("bKGD")) {
      HandleBackground();
      ReadChunkHeader();
      continue;
    } else if (ChunkIs("tRNS")) {
      HandleTransparency();
      ReadChunkHeader();
      continue;
    }
    SkipChunkData();
    if (ChunkIs("IEND")) break;
    if ((FChunk.ChunkType[0] & 0x20) == 0)
      throw EInvalidGraphic(u"Cannot load PNG image. Unexpected but critical chunk detected.");
    ReadChunkHeader();
  }
  FDecoder->DecodeEnd();
}

TPixelBuffer TPngDecoder::LoadBitmap32(TStream& stream, bool transparent) {
  const std::int64_t start = stream.Position();
  struct TMode {
    TPngDecoder& Png;
    ~TMode() {
      Png.FToBitmap32 = false;
      Png.FBitmap32 = {};
      Png.FBitmap32Rows.reset();
    }
  } mode{*this};
  FToBitmap32 = true;
  FTransparentKey = transparent;
  LoadFromStream(stream);
  if (FBitmap32Rows && FBitmap32Rows->StillHolds(*this)) return std::move(FBitmap32);
  if (FBitmap32Rows) {  // a gAMA or tRNS after the image data: the two steps give other pixels
    FToBitmap32 = false;
    stream.SetPosition(start);
    LoadFromStream(stream);
  }
  return AssignPngToBitmap32(std::move(*this), transparent);  // interlaced pictures come whole
}

void TPngDecoder::HandleBackground() {
  ReadChunkData();
  const Byte* d = FRawBuffer.data();
  const int depth = BitDepth();
  switch (ColorType()) {
    case 0: case 4:
      // The number itself, not made into a grey colour.
      if (FChunk.Length >= 2)
        FBackgroundColor = depth == 2 || depth == 16 ? ScaledSample(BigEndian16(d), depth) : d[1];
      break;
    case 2: case 6:
      if (FChunk.Length >= 6) {
        TColor color = 0;
        for (int c = 0; c < 3; ++c) {
          std::uint32_t v = depth == 16 ? Scale16(BigEndian16(d + 2 * c), 255, 65535) : d[2 * c + 1];
          color |= (v & 0xFF) << (8 * c);
        }
        FBackgroundColor = color;
      }
      break;
    default:
      if (FChunk.Length >= 1) FBackgroundColor = d[0];
      break;
  }
}

void TPngDecoder::HandleTransparency() {
  ReadChunkData();
  const Byte* d = FRawBuffer.data();
  const int depth = BitDepth();
  switch (ColorType()) {
    case 0:
      if (FChunk.Length >= 2) FTransparentColor = (ScaledSample(BigEndian16(d), depth) & 0xFF) * 0x010101u;
      break;
    case 2:
      if (FChunk.Length >= 6) {
        TColor color = 0;
        for (int c = 0; c < 3; ++c) {
          std::uint32_t v = depth == 16 ? Scale16(BigEndian16(d + 2 * c), 255, 65535) : d[2 * c + 1];
          color |= (v & 0xFF) << (8 * c);
        }
        FTransparentColor = color;
      }
      break;
    case 4: case 6:
      break;  // these carry their own alpha
    default:
      FTransparency.assign(256, 255);
      std::copy_n(FRawBuffer.begin(), std::min<std::size_t>(FChunk.Length, 256), FTransparency.begin());
      break;
  }
}
