// Inflate streams on zlib.
#include "base/zstreams.h"

#include <algorithm>
#include <limits>

namespace {

// Compressed input is fetched from the source in blocks of this many bytes.
constexpr std::int64_t InputBufferSize = 131072;
// Forward seeks decompress and drop data in pieces of this size.
constexpr std::int64_t SeekBlockSize = 16384;
const String InvalidOperation = u"Invalid ZStream operation!";

}  // namespace

// The source's current position is taken as the start of the compressed data, which a seek to 0
// returns to; with no input yet the first Read fills the buffer.
TZDecompressionStream::TZDecompressionStream(TStream& source)
    : FStream(source), FStartPos(source.Position()), FStreamPos(FStartPos),
      FBuffer(InputBufferSize) {
  FZStream.next_in = FBuffer.data();
  FZStream.avail_in = 0;
  int code = inflateInit(&FZStream);
  if (code < 0) throw EZDecompressionError(code);
}

TZDecompressionStream::~TZDecompressionStream() { inflateEnd(&FZStream); }

int TZDecompressionStream::Check(int code) {
  // A preset dictionary is never supplied, and asking for one again would loop forever.
  if (code < 0 || code == Z_NEED_DICT) throw EZDecompressionError(code);
  return code;
}

std::int64_t TZDecompressionStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  // Others may have moved the source between reads; reading resumes where this stream stopped.
  if (FStream.Position() != FStreamPos) FStream.SetPosition(FStreamPos);
  Byte* out = static_cast<Byte*>(buffer);
  std::int64_t left = count;
  int result = Z_OK;
  while (left > 0 && result != Z_STREAM_END) {
    if (FZStream.avail_in == 0) {
      std::int64_t got = FStream.Read(FBuffer.data(), InputBufferSize);
      // The source ran dry before the end of the stream: what was produced so far is returned,
      // fewer bytes than asked for.
      if (got == 0) return count - left;
      FZStream.next_in = FBuffer.data();
      FZStream.avail_in = static_cast<uInt>(got);
      FStreamPos = FStream.Position();
    }
    // avail_out is a uInt, so a larger request is served in several inflate calls.
    uInt space = static_cast<uInt>(std::min<std::int64_t>(left, std::numeric_limits<uInt>::max()));
    FZStream.next_out = out;
    FZStream.avail_out = space;
    result = Check(inflate(&FZStream, Z_NO_FLUSH));
    std::int64_t produced = space - FZStream.avail_out;
    out += produced;
    left -= produced;
  }
  if (result == Z_STREAM_END && FZStream.avail_in > 0) {
    // Give back what the block read fetched beyond the compressed data.
    FStreamPos = FStream.Seek(-static_cast<std::int64_t>(FZStream.avail_in), soCurrent);
    FZStream.avail_in = 0;
  }
  return count - left;
}

std::int64_t TZDecompressionStream::Write(const void*, std::int64_t) {
  throw EZDecompressionError(InvalidOperation, 0);
}

void TZDecompressionStream::SetSize(std::int64_t) {
  throw EZDecompressionError(InvalidOperation, 0);
}

// Decompresses and drops count bytes a block at a time: 40000 bytes go as 16384, 16384 and 7232.
void TZDecompressionStream::Discard(std::int64_t count) {
  std::vector<Byte> scratch(SeekBlockSize);
  for (; count > 0; count -= SeekBlockSize)
    ReadBuffer(scratch.data(), std::min(count, SeekBlockSize));
}

// Only a rewind to 0, a forward move, or a move to the end is possible; the returned position is
// total_out, the count of bytes decompressed so far.
std::int64_t TZDecompressionStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t produced = static_cast<std::int64_t>(FZStream.total_out);
  if (offset == 0 && origin == soBeginning) {
    // Back to the start of the compressed data, which need not be the start of the source.
    Check(inflateReset(&FZStream));
    FZStream.next_in = FBuffer.data();
    FZStream.avail_in = 0;
    FStream.SetPosition(FStartPos);
    FStreamPos = FStartPos;
  } else if (origin == soCurrent && offset >= 0) {
    Discard(offset);
  } else if (origin == soBeginning && offset > produced) {
    Discard(offset - produced);
  } else if (origin == soEnd && offset == 0) {
    // Reading everything makes total_out the full decompressed size, which is returned.
    std::vector<Byte> scratch(SeekBlockSize);
    while (Read(scratch.data(), SeekBlockSize) > 0) {
    }
  } else {
    throw EZDecompressionError(InvalidOperation, 0);
  }
  return static_cast<std::int64_t>(FZStream.total_out);
}

// flushMode is passed to every inflate call; with autoReset each Decode begins a fresh stream.
TLZ77Decoder::TLZ77Decoder(int flushMode, bool autoReset)
    : FFlushMode(flushMode), FAutoReset(autoReset) {}

TLZ77Decoder::~TLZ77Decoder() {
  if (FInitialized) inflateEnd(&FStream);
}

// Must precede Decode; the flag tells the destructor whether inflateEnd is still owed.
void TLZ77Decoder::DecodeInit() {
  if (inflateInit(&FStream) < 0) throw EGraphicCompression(u"LZ77 decompression error.");
  FInitialized = true;
}

// On return source and dest have moved past the bytes consumed and produced. A result other than
// Z_OK, from the reset or left by the previous call when resets are off, makes it return without
// decoding.
void TLZ77Decoder::Decode(const Byte*& source, Byte*& dest, std::uint32_t packedSize,
                          std::uint32_t unpackedSize) {
  FStream.next_in = const_cast<Byte*>(source);
  FStream.avail_in = packedSize;
  if (FAutoReset) FZLibResult = inflateReset(&FStream);
  if (FZLibResult != Z_OK) return;
  FStream.next_out = dest;
  FStream.avail_out = unpackedSize;
  FZLibResult = inflate(&FStream, FFlushMode);
  source = FStream.next_in;
  dest = FStream.next_out;
}

void TLZ77Decoder::DecodeEnd() {
  // Cleared before inflateEnd so that the destructor does not end the stream again, even when this
  // call throws.
  FInitialized = false;
  if (inflateEnd(&FStream) < 0) throw EGraphicCompression(u"LZ77 decompression error.");
}
