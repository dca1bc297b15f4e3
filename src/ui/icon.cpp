// Icon files in and out, and icons drawn on canvases.
#include "ui/icon.h"

#include <cstring>
#include <vector>

#include "base/exceptions.h"
#include "ui/canvas.h"
#include "ui/dib_format.h"

namespace {

[[noreturn]] void InvalidIcon() { throw EInvalidGraphic(u"Icon image is not valid"); }

// The value is read little-endian, with no bounds check, so callers must first make sure the bytes
// exist.
std::uint16_t U16(const Bytes& d, std::size_t at) {
  return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}
std::uint32_t U32(const Bytes& d, std::size_t at) {
  return U16(d, at) | static_cast<std::uint32_t>(U16(d, at + 2)) << 16;
}

// An entry starting with these eight bytes is accepted as PNG data without further checks.
constexpr Byte kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Checks the image of one directory entry: PNG data, or a DIB whose colour and mask rows fit.
void CheckImage(const Bytes& d, std::size_t offset, std::size_t size) {
  if (size >= 8 && std::memcmp(d.data() + offset, kPngSignature, 8) == 0) return;
  // The size check also guarantees that the header fields read below lie within the entry.
  if (size < sizeof(BITMAPINFOHEADER) || U32(d, offset) != sizeof(BITMAPINFOHEADER)) InvalidIcon();
  std::int32_t width = static_cast<std::int32_t>(U32(d, offset + 4));
  std::int32_t height = static_cast<std::int32_t>(U32(d, offset + 8));  // colour and mask rows
  int bits = U16(d, offset + 14);
  // Height counts both colour and mask rows, so it must be even; for example, a 32×32 image is
  // stored with height 64.
  if (width <= 0 || width > 1024 || height <= 0 || height > 2048 || height % 2 != 0 ||
      U16(d, offset + 12) != 1)
    InvalidIcon();
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) InvalidIcon();
  // Only depths of 8 bits or fewer have a palette; a colours-used field of 0 means the full 2^bits
  // entries. The next check rejects, for example, a 4-bit image that claims 20 colours.
  std::size_t colours = bits <= 8 ? (U32(d, offset + 32) != 0 ? U32(d, offset + 32) : 1u << bits) : 0;
  if (colours > (1u << (bits <= 8 ? bits : 0))) InvalidIcon();
  std::size_t rows = static_cast<std::size_t>(height / 2);
  // Rows are padded to 4 bytes. For a 32×32 24-bit entry, the colour stride is 96, the mask stride
  // is 4, and needed = 40 + (96 + 4) × 32 = 3240.
  std::size_t colourStride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
  std::size_t needed = sizeof(BITMAPINFOHEADER) + colours * 4 + (colourStride + maskStride) * rows;
  if (needed > size) InvalidIcon();
}

// The icon's pixels as top-down 32-bit rows, through a DIB request on its bitmap.
std::vector<std::uint32_t> Rows32(HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height asks GetDIBits for rows top-down.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  TScreenDC screen;
  if (::GetDIBits(screen.Get(), bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS) == 0)
    InvalidIcon();
  return pixels;
}

// Writes the low `bytes` bytes of value, little-endian.
void Put(Bytes& out, std::uint32_t value, int bytes) {
  // Zeros past the value's four bytes: a shift past 31 bits is undefined.
  for (int i = 0; i < bytes; ++i) out += static_cast<Byte>(i < 4 ? value >> (8 * i) : 0);
}

}  // namespace

TIcon::TIcon() = default;
TIcon::~TIcon() = default;

// GetIconInfo hands over its bitmaps to the caller; the two handles free them when this block
// ends. The size is taken from the mask.
void TIcon::TakeHandle(TIconHandle handle) {
  FHandle = std::move(handle);
  FWidth = FHeight = 0;
  ICONINFO info{};
  if (FHandle && ::GetIconInfo(FHandle.Get(), &info)) {
    TBitmapHandle mask(info.hbmMask);
    TBitmapHandle colour(info.hbmColor);
    BITMAP bm{};
    ::GetObjectW(info.hbmMask, sizeof(bm), &bm);
    FWidth = bm.bmWidth;
    FHeight = colour ? bm.bmHeight : bm.bmHeight / 2;  // a monochrome mask holds both halves
  }
}

// Non-icon sources go to the base class, a null source empties the picture, and CopyIcon gives
// this picture its own handle to own.
void TIcon::Assign(const TPersistent* persistent) {
  auto* source = dynamic_cast<const TIcon*>(persistent);
  if (persistent != nullptr && source == nullptr) return inherited::Assign(persistent);
  if (source == this) return;
  FData = source ? source->FData : Bytes();
  TakeHandle(TIconHandle(source && source->FHandle ? ::CopyIcon(source->FHandle.Get()) : nullptr));
  Changed(this);
}

void TIcon::SetHandle(HICON value) {
  // Stale file bytes would otherwise be saved in place of the new icon.
  FData.clear();
  TakeHandle(TIconHandle(value));
  Changed(this);
}

void TIcon::SetWidth(int) { throw EInvalidGraphicOperation(u"Cannot change the size of an icon"); }
void TIcon::SetHeight(int) { throw EInvalidGraphicOperation(u"Cannot change the size of an icon"); }

void TIcon::LoadFromStream(TStream& stream) {
  Bytes d(static_cast<std::size_t>(stream.Size() - stream.Position()), 0);
  stream.ReadBuffer(d.data(), static_cast<std::int64_t>(d.size()));
  // The file header holds a reserved 0, type 1 and an entry count; each directory entry is 16
  // bytes.
  if (d.size() < 6 || U16(d, 0) != 0 || U16(d, 2) != 1) InvalidIcon();
  std::size_t count = U16(d, 4);
  if (count == 0 || d.size() < 6 + 16 * count) InvalidIcon();
  // The entry nearest the system's icon size; of equal ones the deepest colours.
  const int wanted = ::GetSystemMetrics(SM_CXICON);
  std::size_t best = 0;
  long bestScore = -1;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t e = 6 + 16 * i;
    std::size_t size = U32(d, e + 8);
    std::size_t offset = U32(d, e + 12);
    // The check is written as subtraction so that offset + size cannot overflow.
    if (offset > d.size() || size > d.size() - offset) InvalidIcon();
    // Every entry is checked, not just the chosen one, so any damaged entry fails the load.
    CheckImage(d, offset, size);
    int width = d[e] == 0 ? 256 : d[e];
    // With wanted 32, a 32-pixel 32-bit entry scores 100032, and a 48-pixel one scores 98432. A
    // width byte of 0 means 256.
    long score = 100000 - 100 * std::abs(width - wanted) + U16(d, e + 6);
    if (score > bestScore) {
      bestScore = score;
      best = e;
    }
  }
  int width = d[best] == 0 ? 256 : d[best];
  int height = d[best + 1] == 0 ? 256 : d[best + 1];
  TIconHandle handle(::CreateIconFromResourceEx(d.data() + U32(d, best + 12), U32(d, best + 8),
                                                TRUE, 0x00030000, width, height, LR_DEFAULTCOLOR));
  if (!handle) InvalidIcon();
  // The bytes and handle change only after the icon is created, so a failed load leaves the
  // picture as it was.
  FData = std::move(d);
  TakeHandle(std::move(handle));
  Changed(this);
}

void TIcon::SaveToStream(TStream& stream) {
  // Loaded bytes are written back unchanged, and an empty picture writes nothing. Otherwise a file
  // is built with one 32-bit entry plus its 1-bit mask.
  if (!FData.empty()) {
    stream.WriteBuffer(FData.data(), static_cast<std::int64_t>(FData.size()));
    return;
  }
  if (!FHandle) return;
  ICONINFO info{};
  if (!::GetIconInfo(FHandle.Get(), &info)) InvalidIcon();
  TBitmapHandle maskBitmap(info.hbmMask);
  TBitmapHandle colourBitmap(info.hbmColor);
  const int w = FWidth;
  const int h = FHeight;
  // A monochrome icon's mask holds the AND mask above the image.
  std::vector<std::uint32_t> mask = Rows32(maskBitmap.Get(), w, colourBitmap ? h : 2 * h);
  // For a monochrome icon, the image is the mask's lower half, starting at row h.
  std::vector<std::uint32_t> colour =
      colourBitmap ? Rows32(colourBitmap.Get(), w, h)
                   : std::vector<std::uint32_t>(mask.begin() + static_cast<std::ptrdiff_t>(w) * h, mask.end());
  const std::size_t maskStride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
  // For a 16×16 icon: 40 + (64 + 4) × 16 = 1128.
  const std::size_t imageSize = sizeof(BITMAPINFOHEADER) + (4 * static_cast<std::size_t>(w) + maskStride) * h;

  Bytes out;
  Put(out, 0, 2);
  Put(out, 1, 2);
  Put(out, 1, 2);
  // A width or height of 256 is stored as 0.
  out += static_cast<Byte>(w >= 256 ? 0 : w);
  out += static_cast<Byte>(h >= 256 ? 0 : h);
  Put(out, 0, 2);  // no palette, reserved
  Put(out, 1, 2);
  Put(out, 32, 2);
  Put(out, static_cast<std::uint32_t>(imageSize), 4);
  // The image starts after the 6-byte header and the single 16-byte entry.
  Put(out, 6 + 16, 4);
  Put(out, sizeof(BITMAPINFOHEADER), 4);
  Put(out, static_cast<std::uint32_t>(w), 4);
  Put(out, static_cast<std::uint32_t>(2 * h), 4);
  Put(out, 1, 2);
  Put(out, 32, 2);
  Put(out, BI_RGB, 4);
  Put(out, static_cast<std::uint32_t>(imageSize - sizeof(BITMAPINFOHEADER)), 4);
  // These zeros fill the header's resolution and colour-count fields.
  Put(out, 0, 16);
  // Rows32 gave rows top-down, and DIB rows are stored bottom-up.
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) Put(out, colour[static_cast<std::size_t>(y) * w + x], 4);
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(maskStride, 0);
    for (int x = 0; x < w; ++x)
      if ((mask[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF) != 0) row[x / 8] |= 0x80 >> (x % 8);
    out += row;
  }
  stream.WriteBuffer(out.data(), static_cast<std::int64_t>(out.size()));
}

void TIcon::Draw(TCanvas& canvas, const TRect& rect) {
  // The icon is stretched to fill rect.
  if (!FHandle) return;
  ::DrawIconEx(canvas.Handle(), rect.Left, rect.Top, FHandle.Get(), rect.Right - rect.Left,
               rect.Bottom - rect.Top, 0, nullptr, DI_NORMAL);
}
