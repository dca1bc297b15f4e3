// The PNG decoder shared by the window layer's and the skinning library's picture classes: chunk
// reading, the ancillary chunks it understands, and the decoding of the image data into a
// DIB-shaped picture in the pixel format the colour type calls for.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/exceptions.h"
#include "base/graphtypes.h"
#include "base/streams.h"
#include "base/colormanager.h"
#include "base/dibimage.h"
#include "base/pixelview.h"
#include "base/zstreams.h"

using TImageOptions = std::uint8_t;
constexpr TImageOptions ioBigEndian = 1;
constexpr TImageOptions ioUseGamma = 2;

enum TCompressionType { ctUnknown, ctNone, ctLZ77 };

struct TImageProperties {
  TImageOptions Options = 0;
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  TColorScheme ColorScheme = csUnknown;
  std::uint8_t BitsPerSample = 0;
  std::uint8_t SamplesPerPixel = 0;
  TCompressionType Compression = ctUnknown;
};

class TPngBitmap32Rows;

class TPngDecoder {
 public:
  // More than 8 bytes left and the next 8 are the PNG signature; the position is kept.
  static bool CanLoad(TStream& stream);
  static bool CanLoad(const String& fileName);

  // Reads the signature, the header and the chunks up to gAMA or IEND. False for a stream that is
  // not PNG or has a bad, empty or oversized header.
  bool ReadImageProperties(TStream& stream, std::uint32_t imageIndex);
  // Decodes one image from the stream's position. Malformed data raises EInvalidGraphic; the
  // picture then keeps what the load had reached.
  void LoadFromStream(TStream& stream);
  // Decodes one image straight into the 32-bit bitmap that AssignPngToBitmap32 would make of
  // it, without the picture between them (Image() is left empty, but for interlaced pictures of
  // fewer than 32 bits a pixel).
  TPixelBuffer LoadBitmap32(TStream& stream, bool transparent);

  // Memory for the rows of the loads to come, for a picture that paints from memory of its own
  // (a DIB section): given the picture's size, bits per pixel and palette at the first image
  // data, it returns where the image starts and whether it is stored bottom-up. The rows are
  // decoded straight into it, and Image() is empty after each load. Unset, the decoder keeps
  // the image itself.
  using TImageMemory = std::function<Byte*(std::int32_t width, std::int32_t height,
                                           int bitsPerPixel, const TPalette& palette,
                                           bool& bottomUp)>;
  void SetImageMemory(TImageMemory memory) { FImageMemory = std::move(memory); }

  const TDibImage& Image() const { return FImage; }
  // The pixels of a 32-bit picture handed over whole (see TDibImage::TakePixels).
  TPixels TakeImagePixels() { return FImage.TakePixels(); }
  const TImageProperties& ImageProperties() const { return FImageProperties; }
  const TColorManager& ColorManager() const { return FColorManager; }
  // Per palette index alpha from tRNS: 256 entries when present, empty otherwise.
  const std::vector<Byte>& Transparency() const { return FTransparency; }
  // The tRNS colour of grey and RGB images; clNone when none. A picture with one is transparent.
  TColor TransparentColor() const { return FTransparentColor; }
  TColor BackgroundColor() const { return FBackgroundColor; }
  // The PNG bit depth of the last load, and the colour type.
  std::uint8_t BitDepth() const { return FHeader[8]; }
  std::uint8_t ColorType() const { return FHeader[9]; }

 private:
  struct TChunkHeader {
    std::uint32_t Length = 0;
    std::array<Byte, 4> ChunkType{};
  };

  void ReadChunkHeader();
  void ReadChunkData();
  void SkipChunkData();
  bool ChunkIs(const char* type) const;
  void CheckChunkLength() const;

  void HandleBackground();
  void HandleTransparency();
  int SetupColorDepth();
  void ReadImageData();
  TDibImage NewImage(std::int32_t width, std::int32_t height, int bitsPerPixel, TPalette palette);
  // Rows of a picture that is not interlaced, each handed over decoded and unfiltered.
  template <typename Take>
  void ReadRows(std::size_t rowSize, Take take);
  void ReadRowsToBitmap32(std::size_t rowSize, int bitsPerPixel, const TPalette& palette);
  // Refuses an image whose header asks for more inflated bytes than the IDAT data present, from
  // the current chunk on, can hold: nothing is allocated for the declared size before this.
  void CheckImageDataSize(std::uint64_t rawSize);
  bool ReadRow(Byte* buffer, std::size_t count);
  void ApplyFilter(Byte filter, Byte* row, const Byte* previous, std::size_t count) const;

  TColorManager FColorManager;
  TImageProperties FImageProperties;
  TDibImage FImage;
  TImageMemory FImageMemory;
  bool FToBitmap32 = false;  // set by LoadBitmap32: rows go to FBitmap32, not to FImage
  bool FTransparentKey = false;
  TPixelBuffer FBitmap32;
  std::shared_ptr<const TPngBitmap32Rows> FBitmap32Rows;  // how FBitmap32's rows were made
  TStream* FStream = nullptr;
  std::int64_t FBasePosition = 0;
  std::int64_t FStreamEnd = 0;
  std::unique_ptr<TLZ77Decoder> FDecoder;
  std::vector<Byte> FRawBuffer;
  std::size_t FIDATSize = 0;  // length of the IDAT chunk whose data is in FRawBuffer
  std::size_t FIDATRead = 0;  // how much of it inflate has taken
  TChunkHeader FChunk;
  std::uint32_t FCurrentCRC = 0;
  std::array<Byte, 13> FHeader{};
  int FSourceBPP = 1;
  bool FColorSetUp = false;
  TPalette FPalette;
  std::vector<Byte> FTransparency;
  TColor FTransparentColor = clNone;
  TColor FBackgroundColor = 0xFFFFFF;
};

// A 32-bit copy of a decoded picture with its alpha filled from the PNG's transparency. The
// caller passes the bitmap's Transparent flag, which asks for the bottom-left pixel's colour to
// become transparent in pictures that carry no alpha of their own.
TPixelBuffer AssignPngToBitmap32(const TPngDecoder& png, bool transparent);
// The same for a picture that goes right after: a 32-bit one hands its pixels over, not copied.
TPixelBuffer AssignPngToBitmap32(TPngDecoder&& png, bool transparent);
