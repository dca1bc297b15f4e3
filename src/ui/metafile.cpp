// Metafiles: checked loading of enhanced and placeable Windows metafiles, saving, recording
// and playing.
#include "ui/metafile.h"

#include <cstring>
#include <vector>

#include "base/exceptions.h"

namespace {

// The key a placeable Windows metafile starts with; LoadBytes treats any data not starting with
// EMR_HEADER as placeable and requires this key, and SaveToStream writes it as the header's first
// two words.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderSize = 22;

// Every failed check of loaded data ends here, so a bad load throws before the metafile's state is
// touched.
[[noreturn]] void InvalidMetafile() { throw EInvalidGraphic(u"Metafile is not valid"); }

// Little-endian reads at any byte offset, with no alignment needed: bytes 0x34 0x12 give 0x1234,
// and U32 joins two such halves.
std::uint16_t U16(const Byte* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const Byte* p) { return U16(p) | static_cast<std::uint32_t>(U16(p + 2)) << 16; }

// Every record of an enhanced metafile lies inside it, and the last one ends it.
void CheckEnhanced(const Byte* data, std::size_t size) {
  if (size < sizeof(ENHMETAHEADER) || U32(data) != EMR_HEADER) InvalidMetafile();
  // The header's own size field; records past it are ignored, while data shorter than it is
  // refused.
  std::size_t total = U32(data + 48);  // nBytes
  if (total > size || total < sizeof(ENHMETAHEADER)) InvalidMetafile();
  // The walk starts at 0, so the header is checked as the first record.
  std::size_t at = 0;
  std::uint32_t type = 0;
  while (at < total) {
    if (total - at < 8) InvalidMetafile();
    type = U32(data + at);
    std::size_t length = U32(data + at + 4);
    // A record must hold its type and size (8 bytes), keep 4-byte alignment and end inside the
    // total; without the lower bound a zero length would loop forever.
    if (length < 8 || length % 4 != 0 || length > total - at) InvalidMetafile();
    at += length;
  }
  // Only the type of the last record walked counts, which must be the end record.
  if (type != EMR_EOF) InvalidMetafile();
}

// The same for the records of a Windows metafile, whose sizes count 16-bit words.
void CheckWindows(const Byte* data, std::size_t size) {
  if (size < 18) InvalidMetafile();
  std::uint16_t type = U16(data);
  // The header's type must be 1 or 2 and its size must be 9 words (18 bytes).
  if ((type != 1 && type != 2) || U16(data + 2) != 9) InvalidMetafile();
  std::size_t total = std::size_t{U32(data + 6)} * 2;
  if (total > size || total < 18) InvalidMetafile();
  std::size_t at = 18;
  // Starts nonzero so the loop runs; a record of function 0 ends the walk even before the total.
  std::uint16_t function = 1;
  while (at < total && function != 0) {
    if (total - at < 6) InvalidMetafile();
    std::size_t length = std::size_t{U32(data + at)} * 2;
    function = U16(data + at + 4);
    if (length < 6 || length > total - at) InvalidMetafile();
    at += length;
  }
  if (function != 0) InvalidMetafile();
}

}  // namespace

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

void TMetafile::Assign(const TPersistent* persistent) {
  auto* source = dynamic_cast<const TMetafile*>(persistent);
  // Sources of other classes go to the inherited Assign; a nullptr source empties this metafile,
  // leaving sizes 0 and enhanced true.
  if (persistent != nullptr && source == nullptr) return inherited::Assign(persistent);
  if (source == this) return;
  // A copy, so the two metafiles never share a handle.
  FHandle.Reset(source && source->FHandle ? ::CopyEnhMetaFileW(source->FHandle.Get(), nullptr) : nullptr);
  FMMWidth = source ? source->FMMWidth : 0;
  FMMHeight = source ? source->FMMHeight : 0;
  FEnhanced = source ? source->FEnhanced : true;
  Changed(this);
}

void TMetafile::SetHandle(HENHMETAFILE value) {
  FHandle.Reset(value);
  // A null handle keeps the old sizes; otherwise they come from the header's frame, in 0.01 mm.
  if (value != nullptr) {
    ENHMETAHEADER header{};
    ::GetEnhMetaFileHeader(value, sizeof(header), &header);
    FMMWidth = header.rclFrame.right - header.rclFrame.left;
    FMMHeight = header.rclFrame.bottom - header.rclFrame.top;
  }
  Changed(this);
}

void TMetafile::SetMMWidth(int value) {
  if (value == FMMWidth) return;
  FMMWidth = value;
  Changed(this);
}

void TMetafile::SetMMHeight(int value) {
  if (value == FMMHeight) return;
  FMMHeight = value;
  Changed(this);
}

// Sizes are kept in 0.01 mm and shown at 96 pixels per inch: 2540 gives 96 pixels, and
// SetWidth(96) stores 2540.
int TMetafile::Width() const { return ::MulDiv(FMMWidth, 96, 2540); }
int TMetafile::Height() const { return ::MulDiv(FMMHeight, 96, 2540); }
void TMetafile::SetWidth(int value) { SetMMWidth(::MulDiv(value, 2540, 96)); }
void TMetafile::SetHeight(int value) { SetMMHeight(::MulDiv(value, 2540, 96)); }

void TMetafile::LoadBytes(const Bytes& data) {
  TEnhMetaFileHandle handle;
  int mmWidth = 0;
  int mmHeight = 0;
  bool enhanced = data.size() >= 4 && U32(data.data()) == EMR_HEADER;
  if (enhanced) {
    CheckEnhanced(data.data(), data.size());
    handle.Reset(::SetEnhMetaFileBits(static_cast<UINT>(data.size()), data.data()));
    // The frame follows the type, size and 16-byte bounds fields, as left, top, right, bottom.
    const Byte* frame = data.data() + 24;  // rclFrame
    mmWidth = static_cast<std::int32_t>(U32(frame + 8)) - static_cast<std::int32_t>(U32(frame));
    mmHeight = static_cast<std::int32_t>(U32(frame + 12)) - static_cast<std::int32_t>(U32(frame + 4));
  } else {
    if (data.size() < kPlaceableHeaderSize || U32(data.data()) != kPlaceableKey) InvalidMetafile();
    const Byte* h = data.data();
    // Units per inch, then the bounds as signed 16-bit left, top, right, bottom at offsets 6 to
    // 12.
    int inch = U16(h + 14);
    int width = static_cast<std::int16_t>(U16(h + 10)) - static_cast<std::int16_t>(U16(h + 6));
    int height = static_cast<std::int16_t>(U16(h + 12)) - static_cast<std::int16_t>(U16(h + 8));
    if (inch == 0 || width <= 0 || height <= 0) InvalidMetafile();
    const Byte* records = h + kPlaceableHeaderSize;
    std::size_t size = data.size() - kPlaceableHeaderSize;
    CheckWindows(records, size);
    // A width of 1440 units at 1440 per inch gives 2540, one inch.
    mmWidth = ::MulDiv(width, 2540, inch);
    mmHeight = ::MulDiv(height, 2540, inch);
    METAFILEPICT picture{MM_ANISOTROPIC, mmWidth, mmHeight, nullptr};
    handle.Reset(::SetWinMetaFileBits(static_cast<UINT>(size), records, nullptr, &picture));
  }
  // The new state is set only after every check and the handle are good, so a failed load leaves
  // the old picture.
  if (!handle) InvalidMetafile();
  FHandle = std::move(handle);
  FMMWidth = mmWidth;
  FMMHeight = mmHeight;
  FEnhanced = enhanced;
  Changed(this);
}

void TMetafile::LoadFromStream(TStream& stream) {
  Bytes data(static_cast<std::size_t>(stream.Size() - stream.Position()), 0);
  stream.ReadBuffer(data.data(), static_cast<std::int64_t>(data.size()));
  LoadBytes(data);
}

void TMetafile::SaveToStream(TStream& stream) {
  // An empty metafile writes nothing, which ReadData reads back as empty through the length of 4
  // that WriteData writes.
  if (!FHandle) return;
  if (FEnhanced) {
    UINT size = ::GetEnhMetaFileBits(FHandle.Get(), 0, nullptr);
    std::vector<Byte> data(size);
    ::GetEnhMetaFileBits(FHandle.Get(), size, data.data());
    stream.WriteBuffer(data.data(), size);
    return;
  }
  TScreenDC screen;
  // Asked once for the size, then again to fill the buffer.
  UINT size = ::GetWinMetaFileBits(FHandle.Get(), 0, nullptr, MM_ANISOTROPIC, screen.Get());
  std::vector<Byte> data(size);
  ::GetWinMetaFileBits(FHandle.Get(), size, data.data(), MM_ANISOTROPIC, screen.Get());
  // The placeable header: the bounds in units of 1/1440 inch, and the XOR of its first ten
  // words as the check sum.
  std::uint16_t header[11] = {};
  header[0] = static_cast<std::uint16_t>(kPlaceableKey);
  header[1] = static_cast<std::uint16_t>(kPlaceableKey >> 16);
  // Left and top stay 0, so right and bottom are the size: 2540 (one inch) becomes 1440.
  header[5] = static_cast<std::uint16_t>(::MulDiv(FMMWidth, 1440, 2540));
  header[6] = static_cast<std::uint16_t>(::MulDiv(FMMHeight, 1440, 2540));
  header[7] = 1440;
  for (int i = 0; i < 10; ++i) header[10] ^= header[i];
  stream.WriteBuffer(header, kPlaceableHeaderSize);
  stream.WriteBuffer(data.data(), size);
}

void TMetafile::ReadData(TStream& stream) {
  std::int32_t length = 0;
  stream.ReadBuffer(&length, sizeof(length));
  // The length counts its own 4 bytes, so 4 or less means no picture.
  if (length <= 4) {
    Assign(nullptr);
    return;
  }
  Bytes data(static_cast<std::size_t>(length - 4), 0);
  stream.ReadBuffer(data.data(), length - 4);
  LoadBytes(data);
}

void TMetafile::WriteData(TStream& stream) {
  TBytesStream body;
  SaveToStream(body);
  std::int32_t length = static_cast<std::int32_t>(body.Size() + 4);
  stream.WriteBuffer(&length, sizeof(length));
  stream.WriteBuffer(body.Memory(), body.Size());
}

void TMetafile::Draw(TCanvas& canvas, const TRect& rect) {
  if (!FHandle) return;
  RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
  ::PlayEnhMetaFile(canvas.Handle(), FHandle.Get(), &r);
}

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, HDC referenceDevice) : FMetafile(metafile) {
  TScreenDC screen;
  HDC reference = referenceDevice != nullptr ? referenceDevice : screen.Get();
  // A zero size becomes the reference device's size, whose millimetres times 100 give 0.01 mm.
  if (metafile->MMWidth() == 0) metafile->SetMMWidth(::GetDeviceCaps(reference, HORZSIZE) * 100);
  if (metafile->MMHeight() == 0) metafile->SetMMHeight(::GetDeviceCaps(reference, VERTSIZE) * 100);
  RECT frame{0, 0, metafile->MMWidth(), metafile->MMHeight()};
  SetHandle(GdiCheck(::CreateEnhMetaFileW(reference, nullptr, &frame, nullptr)));
}

TMetafileCanvas::~TMetafileCanvas() {
  // The canvas lets go of the recording DC before it is closed, and the closed metafile passes to
  // its owner.
  HDC dc = Handle();
  SetHandle(nullptr);
  FMetafile->SetHandle(::CloseEnhMetaFile(dc));
}
