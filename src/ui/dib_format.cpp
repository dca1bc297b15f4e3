// BMP files written, the system's bitmap information block, and the colour tables of the class
// library (the reader is base/bmpformat's).
#include "ui/dib_format.h"

#include <algorithm>
#include <cstring>

#include "base/exceptions.h"
#include "ui/gdi_handles.h"

namespace {

// Stores the low 16 bits of `v` in little-endian order, as the BMP file header needs; any higher
// bits are dropped.
void PutU16(Byte* p, std::uint32_t v) {
  p[0] = static_cast<Byte>(v);
  p[1] = static_cast<Byte>(v >> 8);
}
// Little-endian 32-bit store built from two 16-bit halves, low half first.
void PutU32(Byte* p, std::uint32_t v) {
  PutU16(p, v);
  PutU16(p + 2, v >> 16);
}

// Bytes that follow the 40-byte information header: the three DWORD masks (12 bytes) for
// BI_BITFIELDS, otherwise four bytes per colour-table entry, so 16 entries give 64 and a format
// with no table gives 0.
std::size_t ExtraInfoSize(const TDibFormat& format) {
  if (format.Compression == BI_BITFIELDS) return 3 * sizeof(DWORD);
  return format.ColorTable.size() * sizeof(TRgbQuad);
}

}  // namespace

// At least 4 bytes are kept after the header, so BITMAPINFO's one-element bmiColors stays inside
// the buffer even when the format has neither masks nor a table.
TBitmapInfo::TBitmapInfo(const TDibFormat& format)
    : FData(sizeof(BITMAPINFOHEADER) + std::max<std::size_t>(ExtraInfoSize(format), 4)) {
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(FData.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = format.Width;
  header->biHeight = format.Height;
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(format.BitCount);
  header->biCompression = format.Compression;
  header->biSizeImage = static_cast<DWORD>(format.ImageSize());
  header->biXPelsPerMeter = format.XPelsPerMeter;
  header->biYPelsPerMeter = format.YPelsPerMeter;
  // The table length is recorded as given; WriteBmp sets it to 0 when the table is full.
  header->biClrUsed = static_cast<DWORD>(format.ColorTable.size());
  header->biClrImportant = format.ClrImportant;
  Byte* extra = FData.data() + sizeof(BITMAPINFOHEADER);
  if (format.Compression == BI_BITFIELDS)
    std::memcpy(extra, format.Masks, sizeof(format.Masks));
  else if (!format.ColorTable.empty())
    std::memcpy(extra, format.ColorTable.data(), format.ColorTable.size() * sizeof(TRgbQuad));
}

std::vector<TRgbQuad> MonochromeColorTable() { return {{0, 0, 0, 0}, {255, 255, 255, 0}}; }

std::vector<TRgbQuad> Vga16ColorTable() {
  // Written as 0xRRGGBB; the loop below splits each value into TRgbQuad's blue, green, red order,
  // the low byte going first.
  static constexpr DWORD kColors[16] = {0x000000, 0x800000, 0x008000, 0x808000,
                                        0x000080, 0x800080, 0x008080, 0x808080,
                                        0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                        0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  std::vector<TRgbQuad> table;
  for (DWORD c : kColors)  // 0xRRGGBB
    table.push_back({static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0});
  return table;
}

std::vector<TRgbQuad> HalftoneColorTable() {
  TScreenDC screen;
  TPaletteHandle palette(GdiCheck(::CreateHalftonePalette(screen.Get())));
  PALETTEENTRY entries[256]{};
  UINT count = ::GetPaletteEntries(palette.Get(), 0, 256, entries);
  // The table always has 256 entries, and any entry GetPaletteEntries did not fill stays zero.
  std::vector<TRgbQuad> table(256);
  for (UINT i = 0; i < count && i < 256; ++i)
    table[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  return table;
}

// The header sizes, plus the masks or table, plus the pixel data; WriteBmp writes exactly this
// many bytes.
std::int64_t BmpFileSize(const TDibFormat& format) {
  return BmpFileHeaderSize + BmpInfoHeaderSize + static_cast<std::int64_t>(ExtraInfoSize(format)) +
         static_cast<std::int64_t>(format.ImageSize());
}

void WriteBmp(TStream& stream, const TDibFormat& format,
              const std::function<const Byte*(int y)>& row) {
  std::size_t extra = ExtraInfoSize(format);
  // Begins with the 'B','M' signature and the rest zeroed; offset 2 receives the file size, offset
  // 10 the offset of the pixel data, and the reserved bytes in between stay zero.
  Byte header[BmpFileHeaderSize] = {'B', 'M'};
  PutU32(header + 2, static_cast<std::uint32_t>(BmpFileSize(format)));
  PutU32(header + 10, static_cast<std::uint32_t>(BmpFileHeaderSize + BmpInfoHeaderSize + extra));
  stream.WriteBuffer(header, BmpFileHeaderSize);

  TBitmapInfo info(format);
  // The table's length is implied when it is full.
  if (format.ColorTable.size() == (std::size_t{1} << format.BitCount))
    info.Get()->bmiHeader.biClrUsed = 0;
  // Writes the header and the masks or table only, leaving out any padding that TBitmapInfo's
  // 4-byte minimum added.
  stream.WriteBuffer(info.Get(), static_cast<std::int64_t>(BmpInfoHeaderSize + extra));
  // Rows are written from y = 0 upward, each exactly Stride() bytes, so `row` must give at least
  // that many bytes for every y.
  for (int y = 0; y < format.Height; ++y) stream.WriteBuffer(row(y), format.Stride());
}
