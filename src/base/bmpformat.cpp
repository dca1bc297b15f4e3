// BMP files read with every length checked against the data before it is used, and turned into
// 32-bit pixels.
#include "base/bmpformat.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/exceptions.h"

namespace {

// The largest pixel block a BMP file may ask for; beyond it a damaged size field could make us
// allocate gigabytes.
constexpr std::int64_t kMaxImageBytes = std::int64_t{512} << 20;

// Every failed check in this file ends here, so any kind of damage raises the same EInvalidGraphic
// message.
[[noreturn]] void InvalidBitmap() { throw EInvalidGraphic(u"Bitmap image is not valid"); }

// Little-endian reads inside a buffer; anything past its end is invalid data.
class TBytesReader {
 public:
  // Keeps a reference, not a copy: the vector must outlive the reader, as `data` does for the
  // whole of ReadBmp.
  explicit TBytesReader(const std::vector<Byte>& data) : FData(data) {}

  std::size_t Size() const { return FData.size(); }
  // Tested as `count > size - offset` after `offset > size`, so neither the subtraction nor a huge
  // count can wrap around. A count of zero at offset == size passes and yields the end pointer,
  // which the RLE branch relies on.
  const Byte* At(std::size_t offset, std::size_t count) const {
    if (offset > FData.size() || count > FData.size() - offset) InvalidBitmap();
    return FData.data() + offset;
  }
  std::uint16_t U16(std::size_t offset) const {
    const Byte* p = At(offset, 2);
    // Little-endian: bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
  }
  std::uint32_t U32(std::size_t offset) const {
    const Byte* p = At(offset, 4);
    // The top byte is made unsigned before the shift by 24, so a byte of 0x80 or more never shifts
    // into an int's sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  }
  std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }

 private:
  const std::vector<Byte>& FData;
};

// Shifting out the trailing zeros leaves a run of ones only when the mask is contiguous, and a run
// of ones plus one shares no bit with it. For 0x03E0 that gives 0x1F & 0x20 = 0, so true; for
// 0x0500 it gives 5 & 6 = 4, so false.
bool IsContiguousMask(std::uint32_t mask) {
  if (mask == 0) return false;
  std::uint32_t shifted = mask >> std::countr_zero(mask);
  return (shifted & (shifted + 1)) == 0;
}

void CheckMasks(const TDibFormat& format) {
  const std::uint32_t* m = format.Masks;
  // Shifting 1 by 32 is undefined, hence the separate 32-bit case; for 16 bits the limit is
  // 0xFFFF.
  std::uint32_t limit = format.BitCount == 32 ? 0xFFFFFFFF : (std::uint32_t{1} << format.BitCount) - 1;
  for (int i = 0; i < 3; ++i)
    if (!IsContiguousMask(m[i]) || (m[i] & ~limit) != 0) InvalidBitmap();
  // No two channels may share a bit.
  if ((m[0] & m[1]) || (m[0] & m[2]) || (m[1] & m[2])) InvalidBitmap();
}

// Masks that mean the plain layout are dropped, so that the format reads as pf15bit/pf32bit.
void NormaliseMasks(TDibFormat& format) {
  const std::uint32_t* m = format.Masks;
  // The 5-5-5 layout for 16 bits and the 8-8-8 layout for 32 bits.
  bool plain16 = format.BitCount == 16 && m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F;
  bool plain32 = format.BitCount == 32 && m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF;
  if (plain16 || plain32) {
    format.Compression = BmpRgb;
    std::fill(std::begin(format.Masks), std::end(format.Masks), 0);
  }
}

// Run-length encoded rows (4 or 8 bits) into bottom-up rows. The codes may move anywhere; pixels
// that fall outside the bitmap are dropped, and data that ends before the end-of-bitmap code
// with rows still missing is invalid.
void DecodeRle(const Byte* data, std::size_t size, const TDibFormat& format, Byte* bits) {
  const bool four = format.BitCount == 4;
  const int stride = format.Stride();
  int x = 0;
  int y = 0;
  // Writes only inside the bitmap but always advances x, so over-long runs and deltas past the
  // edge drop pixels instead of writing outside `bits`. With 4 bits an even x takes the high
  // nibble.
  auto put = [&](int value) {
    if (x < format.Width && y < format.Height) {
      Byte* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
      if (four) {
        Byte& b = row[x / 2];
        b = (x % 2 == 0) ? static_cast<Byte>((b & 0x0F) | (value << 4))
                         : static_cast<Byte>((b & 0xF0) | (value & 0x0F));
      } else {
        row[x] = static_cast<Byte>(value);
      }
    }
    ++x;
  };
  std::size_t i = 0;
  // Ends once y reaches Height, so data whose last code is an end of line after the final row is
  // accepted without the end-of-bitmap code.
  while (y < format.Height) {
    // Each code is a pair of bytes. i never passes size, since every step checks the remaining
    // length before it advances.
    if (size - i < 2) InvalidBitmap();
    Byte count = data[i];
    Byte value = data[i + 1];
    i += 2;
    // An encoded run of `count` pixels. With 4 bits the two nibbles alternate, high first: count 5
    // and value 0x12 give 1, 2, 1, 2, 1.
    if (count > 0) {
      for (int n = 0; n < count; ++n)
        put(four ? (n % 2 == 0 ? value >> 4 : value & 0x0F) : value);
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (size - i < 2) InvalidBitmap();
      x += data[i];
      y += data[i + 1];
      i += 2;
    } else {
      // An absolute run of `value` pixels, stored in bytes padded to an even count. With 4 bits
      // and 5 pixels that is 3 bytes, padded to 4.
      std::size_t bytes = four ? (value + 1) / 2 : value;
      std::size_t padded = (bytes + 1) & ~std::size_t{1};
      if (size - i < padded) InvalidBitmap();
      for (int n = 0; n < value; ++n) {
        Byte b = data[i + (four ? n / 2 : n)];
        put(four ? (n % 2 == 0 ? b >> 4 : b & 0x0F) : b);
      }
      i += padded;
    }
  }
}

}  // namespace

// Colour tables are compared byte by byte. XPelsPerMeter, YPelsPerMeter and ClrImportant take no
// part.
bool TDibFormat::operator==(const TDibFormat& other) const {
  return Width == other.Width && Height == other.Height && BitCount == other.BitCount &&
         Compression == other.Compression && std::equal(Masks, Masks + 3, other.Masks) &&
         ColorTable.size() == other.ColorTable.size() &&
         std::equal(ColorTable.begin(), ColorTable.end(), other.ColorTable.begin(),
                    [](const TRgbQuad& a, const TRgbQuad& b) {
                      return std::memcmp(&a, &b, sizeof(TRgbQuad)) == 0;
                    });
}

void ReadBmp(TStream& stream, std::int64_t size, TDibFormat& format,
             const std::function<Byte*(const TDibFormat&)>& allocate) {
  // The size must cover at least the file header and the smallest, 12-byte header, and at most the
  // pixel bound plus 4096 bytes for headers and colour table.
  if (size < BmpFileHeaderSize + 12 || size > kMaxImageBytes + 4096) InvalidBitmap();
  // A stored length past the end of the data is damage: refuse it before allocating for it.
  if (size > stream.Size() - stream.Position()) InvalidBitmap();
  std::vector<Byte> data(static_cast<std::size_t>(size));
  stream.ReadBuffer(data.data(), size);
  TBytesReader in(data);

  if (in.U16(0) != 0x4D42) InvalidBitmap();  // "BM"
  std::uint32_t offBits = in.U32(10);
  std::uint32_t headerSize = in.U32(14);
  const std::size_t h = BmpFileHeaderSize;

  TDibFormat result;
  int height;
  std::uint32_t compression = BmpRgb;
  std::uint32_t clrUsed = 0;
  std::size_t tableOffset;
  std::size_t entrySize = sizeof(TRgbQuad);
  if (headerSize == 12) {  // the old OS/2 header: 16-bit sizes, three-byte colour entries
    result.Width = in.U16(h + 4);
    height = in.U16(h + 6);
    if (in.U16(h + 8) != 1) InvalidBitmap();
    result.BitCount = in.U16(h + 10);
    tableOffset = h + 12;
    entrySize = 3;
  } else if (headerSize >= BmpInfoHeaderSize && headerSize <= 124) {
    result.Width = in.I32(h + 4);
    height = in.I32(h + 8);
    if (in.U16(h + 12) != 1) InvalidBitmap();
    result.BitCount = in.U16(h + 14);
    compression = in.U32(h + 16);
    result.XPelsPerMeter = in.I32(h + 24);
    result.YPelsPerMeter = in.I32(h + 28);
    clrUsed = in.U32(h + 32);
    result.ClrImportant = in.U32(h + 36);
    tableOffset = h + headerSize;
    if (compression == BmpBitfields) {
      // Version 2 and later headers hold the masks; after the plain header they follow it.
      std::size_t masks = headerSize >= 52 ? h + BmpInfoHeaderSize : tableOffset;
      for (int i = 0; i < 3; ++i) result.Masks[i] = in.U32(masks + 4 * i);
      // With a 40-byte header the three masks sit where the colour table would start, so the table
      // moves 12 bytes on.
      if (headerSize < 52) tableOffset += 12;
    }
  } else {
    InvalidBitmap();
  }

  const int bits = result.BitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    InvalidBitmap();
  bool rle = compression == BmpRle8 || compression == BmpRle4;
  // RLE8 needs 8 bits, RLE4 needs 4, and bit fields need 16 or 32. Any other compression value is
  // refused.
  if ((compression == BmpRle8 && bits != 8) || (compression == BmpRle4 && bits != 4) ||
      (compression == BmpBitfields && bits != 16 && bits != 32) ||
      (!rle && compression != BmpRgb && compression != BmpBitfields))
    InvalidBitmap();
  bool topDown = height < 0;
  // INT32_MIN is refused because negating it overflows. RLE data is always bottom-up.
  if (result.Width <= 0 || height == 0 || height == INT32_MIN || (topDown && rle))
    InvalidBitmap();
  result.Height = topDown ? -height : height;
  // Rows are padded to four bytes: a width of 3 at 24 bits gives (72 + 31) / 32 * 4 = 12.
  std::int64_t stride = ((std::int64_t{result.Width} * bits + 31) / 32) * 4;
  // Divided, not multiplied: both sizes may come near 2^31 and their product overflow.
  if (stride > kMaxImageBytes / result.Height) InvalidBitmap();

  // Masks are checked before normalising. Plain 32-bit masks therefore end up as BmpRgb, which
  // DecodeBmp32 treats as having alpha.
  if (compression == BmpBitfields) {
    result.Compression = BmpBitfields;
    CheckMasks(result);
    NormaliseMasks(result);
  }
  std::size_t tableEnd = tableOffset;
  if (bits <= 8) {
    // A clrUsed of zero means the full table of 2^bits entries. The count is at most 256 entries
    // of 4 bytes, so the product cannot overflow.
    std::uint32_t count = clrUsed != 0 ? clrUsed : 1u << bits;
    if (count > (1u << bits)) InvalidBitmap();
    const Byte* table = in.At(tableOffset, count * entrySize);
    for (std::uint32_t i = 0; i < count; ++i) {
      const Byte* e = table + i * entrySize;
      // The reserved byte is always 0. The three-byte OS/2 entries have none to read.
      result.ColorTable.push_back({e[0], e[1], e[2], 0});
    }
    tableEnd += count * entrySize;
  }
  // The pixels start where the file header says, unless that points into the headers.
  std::size_t pixels = offBits >= tableEnd && offBits < in.Size() ? offBits : tableEnd;

  if (rle) {
    // A count of zero still refuses a start past the end of the data.
    const Byte* encoded = in.At(pixels, 0);
    std::size_t encodedSize = in.Size() - pixels;
    Byte* target = allocate(result);
    // Codes may skip pixels or stop early, so the target is zeroed first and untouched pixels take
    // colour index 0.
    std::memset(target, 0, result.ImageSize());
    DecodeRle(encoded, encodedSize, result, target);
  } else {
    std::size_t image = static_cast<std::size_t>(stride) * result.Height;
    // The whole pixel block must lie inside the data. Its size is bounded by the stride check
    // above.
    const Byte* source = in.At(pixels, image);
    Byte* target = allocate(result);
    // The target is always bottom-up: for a top-down file, target row y takes file row Height - 1
    // - y.
    for (int y = 0; y < result.Height; ++y) {
      int from = topDown ? result.Height - 1 - y : y;
      std::memcpy(target + y * stride, source + from * stride, static_cast<std::size_t>(stride));
    }
  }
  // `format` is written only once the whole read has succeeded.
  format = std::move(result);
}


TPixelBuffer DecodeBmp32(const Bytes& data, bool& hasAlpha) {
  TBytesStream stream(data);
  TDibFormat format;
  std::vector<Byte> rows;
  ReadBmp(stream, static_cast<std::int64_t>(data.size()), format, [&](const TDibFormat& found) {
    // The 32-bit pixels take up to eight times the file's own rows: bounded alike.
    if (std::int64_t{found.Width} * found.Height > kMaxImageBytes / 4) InvalidBitmap();
    rows.resize(found.ImageSize());
    return rows.data();
  });
  hasAlpha = format.BitCount == 32 && format.Compression == BmpRgb;
  TPixelBuffer out(format.Width, format.Height);
  const int bits = format.BitCount;
  // A channel of a bit-field pixel scaled to 8 bits.
  auto channel = [](std::uint32_t value, std::uint32_t mask) -> std::uint32_t {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    return ((value & mask) >> shift) * 255 / max;
  };
  std::uint32_t masks[3] = {format.Masks[0], format.Masks[1], format.Masks[2]};
  // Without bit fields, 16 and 32 bits read with the plain layouts.
  if (format.Compression != BmpBitfields && bits == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  if (format.Compression != BmpBitfields && bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  for (int y = 0; y < format.Height; ++y) {
    // The rows are bottom-up while the output is top-down, so output row y reads stored row Height
    // - 1 - y.
    const Byte* row = rows.data() + static_cast<std::size_t>(format.Height - 1 - y) * format.Stride();
    for (int x = 0; x < format.Width; ++x) {
      std::uint32_t pixel;
      if (bits <= 8) {
        const int perByte = 8 / bits;
        // The leftmost pixel sits in the highest bits. For 4 bits and x = 3: byte 1, shift (2 - 1
        // - 1) * 4 = 0, so the low nibble.
        const unsigned index = (row[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & ((1u << bits) - 1);
        // An index past the colour table gives black.
        const TRgbQuad c = index < format.ColorTable.size() ? format.ColorTable[index] : TRgbQuad{};
        pixel = c.rgbBlue | c.rgbGreen << 8 | static_cast<std::uint32_t>(c.rgbRed) << 16;
      } else if (bits == 24) {
        const Byte* p = row + 3 * x;
        pixel = p[0] | p[1] << 8 | static_cast<std::uint32_t>(p[2]) << 16;
      } else {
        const Byte* p = row + (bits / 8) * x;
        const std::uint32_t value = bits == 16 ? std::uint32_t{p[0]} | p[1] << 8
                                               : p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        pixel = channel(value, masks[2]) | channel(value, masks[1]) << 8 | channel(value, masks[0]) << 16;
        // The fourth byte is kept only for files counted as having alpha; other pixels keep alpha
        // 0.
        if (hasAlpha) pixel |= value & 0xFF000000u;
      }
      out.Pixel(x, y) = pixel;
    }
  }
  return out;
}
