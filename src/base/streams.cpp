// The portable part of the streams: buffered transfers, copying, writing to a handle, and the
// memory-backed streams.
#include "base/streams.h"

#include <algorithm>
#include <cstring>

#include "base/files_os.h"

// A zero count returns at once without calling Read, so an empty transfer never raises, even at
// the end of the stream. Any shorter result raises EReadError: asking for 10 bytes when 6 remain
// raises, and those 6 bytes are already consumed.
void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError(u"Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(u"Stream write error");
}

// WriteFileBytes is called again for whatever is still missing. The loop stops on a nonzero result
// or on a call that writes nothing, and the partial total it returns is what makes WriteBuffer
// raise.
std::int64_t THandleStream::Write(const void* buffer, std::int64_t count) {
  // A short write goes on; the one after it, with no room left, writes nothing.
  const auto* in = static_cast<const char*>(buffer);
  std::int64_t total = 0;
  while (total < count) {
    std::int64_t done = 0;
    if (WriteFileBytes(FHandle, in + total, count - total, done) != 0 || done == 0) break;
    total += done;
  }
  return total;
}

// With count <= 0 the source is rewound and its whole size is copied. Otherwise copying starts at
// the source's current position.
std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  if (count <= 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // The copy moves at most 64 KiB per step, and the buffer is sized to min(count, 64 KiB) so small
  // copies stay small. For example, 150000 bytes move as 65536 + 65536 + 18928.
  constexpr std::int64_t kChunk = 64 * 1024;
  std::vector<Byte> chunk(static_cast<size_t>(std::min(count, kChunk)));
  for (std::int64_t left = count; left > 0;) {
    std::int64_t n = std::min(left, kChunk);
    source.ReadBuffer(chunk.data(), n);
    WriteBuffer(chunk.data(), n);
    left -= n;
  }
  // ReadBuffer and WriteBuffer raise on any shortfall, so reaching this line means all `count`
  // bytes were copied.
  return count;
}

std::int64_t TStream::Position() { return Seek(0, soCurrent); }

void TStream::SetPosition(std::int64_t position) { Seek(position, soBeginning); }

// The size is found by seeking to the end, and the saved position is then restored.
// TCustomMemoryStream overrides this with its stored FSize.
std::int64_t TStream::Size() {
  std::int64_t saved = Seek(0, soCurrent);
  std::int64_t size = Seek(0, soEnd);
  Seek(saved, soBeginning);
  return size;
}

// --- TCustomMemoryStream ---------------------------------------------------------------------

std::int64_t TCustomMemoryStream::Read(void* buffer, std::int64_t count) {
  // A position that is negative or at or past the end reads 0 bytes. With FSize 10, FPosition 7
  // and count 5, n is 3.
  if (FPosition < 0 || count <= 0 || FPosition >= FSize) return 0;
  std::int64_t n = std::min(count, FSize - FPosition);
  std::memcpy(buffer, FMemory + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

// The new position is not clamped: it may become negative or pass FSize, and Read and Write check
// it later.
std::int64_t TCustomMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case soBeginning: FPosition = offset; break;
    case soCurrent: FPosition += offset; break;
    case soEnd: FPosition = FSize + offset; break;
  }
  return FPosition;
}

// The whole block is written, whatever the current position is.
void TCustomMemoryStream::SaveToStream(TStream& stream) { stream.WriteBuffer(FMemory, FSize); }

void TCustomMemoryStream::SaveToFile(const String& fileName) {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

// FPosition is left alone; callers clamp or reset it themselves.
void TCustomMemoryStream::SetPointer(Byte* memory, std::int64_t size) {
  FMemory = memory;
  FSize = size;
}

// --- TMemoryStream ---------------------------------------------------------------------------

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  // A write past the end first grows the stream through SetSize, which zero-fills the gap. With
  // FSize 4, FPosition 10 and count 2, the size becomes 12 and bytes 4 to 9 are zero.
  if (FPosition < 0 || count <= 0) return 0;
  std::int64_t end = FPosition + count;
  if (end > FSize) SetSize(end);
  std::memcpy(Memory() + FPosition, buffer, static_cast<size_t>(count));
  FPosition = end;
  return count;
}

void TMemoryStream::SetSize(std::int64_t newSize) {
  if (newSize < 0) newSize = 0;
  std::int64_t oldSize = FSize;
  // FBuffer may end up larger than newSize; FSize alone is the logical size.
  Reserve(newSize);
  // Growing zero-fills: shrinking and growing again must not bring old bytes back.
  if (newSize > oldSize) std::fill(FBuffer.begin() + oldSize, FBuffer.begin() + newSize, Byte(0));
  // The pointer is set again after every resize, because resizing the vector may move its storage.
  SetPointer(FBuffer.data(), newSize);
  if (FPosition > newSize) FPosition = newSize;
}

// The vector's memory is released, not only its contents.
void TMemoryStream::Clear() {
  FBuffer.clear();
  FBuffer.shrink_to_fit();
  SetPointer(nullptr, 0);
  FPosition = 0;
}

// The source is read whole from its start, not from its current position.
void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  std::int64_t count = stream.Size();
  SetSize(count);
  stream.ReadBuffer(Memory(), count);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TMemoryStream::Reserve(std::int64_t capacity) {
  auto current = static_cast<std::int64_t>(FBuffer.size());
  if (capacity <= current) return;
  // Geometric growth keeps a long run of small writes linear.
  FBuffer.resize(static_cast<size_t>(std::max(capacity, current + current / 2)));
}

// --- TBytesStream and TStringStream ----------------------------------------------------------

TBytesStream::TBytesStream(const Bytes& bytes) {
  // The bytes go in through Write, which sizes the buffer; the stream is then rewound so reading
  // starts at the first byte.
  WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  FPosition = 0;
}

Bytes TBytesStream::GetBytes() const {
  // An empty stream has no memory at all: a string is never made from a null pointer.
  return FSize == 0 ? Bytes() : Bytes(Memory(), static_cast<size_t>(FSize));
}

// The stream holds the UTF-8 bytes, so Size counts bytes, not characters.
TStringStream::TStringStream(const String& text) : TBytesStream() {
  std::string utf8 = StringToUtf8(text);
  WriteBuffer(utf8.data(), static_cast<std::int64_t>(utf8.size()));
  FPosition = 0;
}

// All stored bytes are decoded, regardless of the position.
String TStringStream::DataString() const {
  return Utf8ToString(std::string_view(reinterpret_cast<const char*>(Memory()),
                                       static_cast<size_t>(FSize)));
}
