// Checked reading of stored bitmap pictures: nothing in the data is trusted before it is tested
// against the data's real size.
#include "skin/graphics/storedpicture.h"

#include <cstring>
#include <vector>

namespace {

const char16_t* const InvalidBitmap = u"Bitmap image is not valid.";
// At most 2^25 pixels (33,554,432); at 32 bits per pixel that is 128 MiB of rows.
constexpr std::uint64_t MaxPixels = std::uint64_t{1} << 25;

[[noreturn]] void Invalid() { throw EInvalidGraphic(InvalidBitmap); }

std::uint32_t U16(const Byte* p) { return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8; }
std::uint32_t U32(const Byte* p) { return U16(p) | U16(p + 2) << 16; }

// Reads count bytes, or fails as invalid data when the stream holds fewer.
std::vector<Byte> ReadExactly(TStream& stream, std::int64_t count) {
  // A negative count, such as a length whose top bit was set, is rejected here too.
  if (count < 0 || count > stream.Size() - stream.Position()) Invalid();
  std::vector<Byte> data(static_cast<std::size_t>(count));
  stream.ReadBuffer(data.data(), count);
  return data;
}

TDibImage ParseBmp(const std::vector<Byte>& bmp) {
  const std::size_t size = bmp.size();
  // 26 bytes cover the 14-byte file header and the smallest, 12-byte, info header, so the core
  // fields need no further size test.
  if (size < 14 + 12 || bmp[0] != 'B' || bmp[1] != 'M') Invalid();
  const Byte* info = bmp.data() + 14;
  std::uint32_t headerSize = U32(info);
  std::uint32_t offBits = U32(bmp.data() + 10);
  std::int64_t width, height;
  std::uint32_t bitCount, compression = 0, colorsUsed = 0, entryBytes;
  if (headerSize == 12) {  // the old core header: 16-bit sizes, three-byte colour entries
    width = U16(info + 4);
    // Only the height is read as signed, so a negative core height also selects top-down rows.
    height = static_cast<std::int16_t>(U16(info + 6));
    bitCount = U16(info + 10);
    entryBytes = 3;
  } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
             headerSize == 124) {
    if (size < 14 + std::size_t{headerSize}) Invalid();
    width = static_cast<std::int32_t>(U32(info + 4));
    height = static_cast<std::int32_t>(U32(info + 8));
    bitCount = U16(info + 14);
    compression = U32(info + 16);
    colorsUsed = U32(info + 32);
    entryBytes = 4;
  } else {
    Invalid();
  }
  if (14 + std::size_t{headerSize} > size) Invalid();
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) Invalid();
  // Uncompressed only; 32-bit pixels may name the standard masks.
  bool standardMasks = compression == 3 && bitCount == 32 && size >= 14 + 52 &&
                       U32(info + 40) == 0x00FF0000 && U32(info + 44) == 0x0000FF00 &&
                       U32(info + 48) == 0x000000FF;
  if (compression != 0 && !standardMasks) Invalid();
  std::int64_t rows = height < 0 ? -height : height;
  // Negative heights are counted as positive rows. A width of zero or less, a height of zero, or
  // more pixels than MaxPixels is rejected.
  if (width <= 0 || rows == 0 || static_cast<std::uint64_t>(width) * rows > MaxPixels) Invalid();

  TPalette palette;
  if (bitCount <= 8) {
    std::uint32_t maxColors = 1u << bitCount;
    if (colorsUsed > maxColors) Invalid();
    // A colour count of 0 means the full palette for the depth, e.g. 256 entries for 8 bits.
    std::uint32_t count = colorsUsed ? colorsUsed : maxColors;
    std::size_t at = 14 + std::size_t{headerSize};
    if (at + std::size_t{count} * entryBytes > size) Invalid();
    for (std::uint32_t i = 0; i < count; ++i) {
      const Byte* e = bmp.data() + at + std::size_t{i} * entryBytes;
      // Entries hold blue, green, red (plus a fourth byte for the larger headers, skipped) and
      // become 0x00RRGGBB values.
      palette.push_back(std::uint32_t{e[2]} << 16 | std::uint32_t{e[1]} << 8 | e[0]);
    }
  }
  TDibImage image(static_cast<std::int32_t>(width), static_cast<std::int32_t>(rows),
                  static_cast<int>(bitCount), std::move(palette));
  const std::size_t stride = static_cast<std::size_t>(image.Stride());
  // Dividing the bytes after offBits by the stride, rather than multiplying the rows by it, checks
  // that every row is present without overflow.
  if (offBits < 14 + headerSize || offBits > size || (size - offBits) / stride < std::size_t(rows))
    Invalid();  // the pixel bits must all be there
  for (std::int64_t y = 0; y < rows; ++y) {
    std::int64_t fileRow = height < 0 ? y : rows - 1 - y;  // bottom-up unless the height is negative
    std::memcpy(image.Row(static_cast<std::int32_t>(y)),
                bmp.data() + offBits + static_cast<std::size_t>(fileRow) * stride, stride);
  }
  return image;
}

}  // namespace

TDibImage ReadBitmapData(TStream& stream) {
  Byte length[4];
  if (stream.Size() - stream.Position() < 4) Invalid();
  stream.ReadBuffer(length, 4);
  // The length is taken as signed, so values of 2^31 and above turn negative and ReadExactly
  // rejects them.
  return ParseBmp(ReadExactly(stream, static_cast<std::int32_t>(U32(length))));
}

TStoredPicture ReadStoredPicture(TStream& stream) {
  // A one-byte name length comes first, then that many ASCII bytes naming the picture class; the
  // bitmap data follows.
  std::vector<Byte> nameLength = ReadExactly(stream, 1);
  std::vector<Byte> name = ReadExactly(stream, nameLength[0]);
  TStoredPicture picture;
  picture.ClassName = AsciiToString(std::string(name.begin(), name.end()));
  picture.Image = ReadBitmapData(stream);
  return picture;
}
