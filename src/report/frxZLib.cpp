// Deflating into a stream through zlib, inflating a whole buffer, and the errors of both sides.
#include "report/frxZLib.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

int LevelOf(TZCompressionLevel level) {
  switch (level) {
    case zcNone: return Z_NO_COMPRESSION;
    case zcFastest: return Z_BEST_SPEED;
    case zcMax: return Z_BEST_COMPRESSION;
    case zcDefault: break;
  }
  return Z_DEFAULT_COMPRESSION;
}

const String kInvalidOperation = u"Invalid ZStream operation!";

}  // namespace

int CheckDeflateResult(int code) {
  if (code < 0) throw EZCompressionError(ZLibErrorMessage(code));
  return code;
}

int CheckInflateResult(int code) {
  if (code < 0) throw EZDecompressionError(ZLibErrorMessage(code));
  return code;
}

struct TCustomZStream::TZState {
  z_stream Z{};
  Byte Buffer[kBufferSize];
};

TCustomZStream::TCustomZStream(TStream& stream)
    : FStream(stream), FStreamPos(stream.Position()), FZStream(std::make_unique<TZState>()) {}

TCustomZStream::~TCustomZStream() = default;

void TCustomZStream::NotifyProgress() {
  if (OnProgress) OnProgress(*this);
}

TZCompressionStream::TZCompressionStream(TStream& dest, TZCompressionLevel compressionLevel)
    : TCustomZStream(dest) {
  z_stream& z = FZStream->Z;
  z.next_out = FZStream->Buffer;
  z.avail_out = kBufferSize;
  CheckDeflateResult(deflateInit(&z, LevelOf(compressionLevel)));
}

TZCompressionStream::~TZCompressionStream() {
  try {
    Finish();
  } catch (const Exception&) {
    // A destructor cannot report it; callers who need to know call Finish first.
  }
  deflateEnd(&FZStream->Z);
}

void TZCompressionStream::WriteOutput(std::size_t count) {
  FStream.WriteBuffer(FZStream->Buffer, static_cast<std::int64_t>(count));
  FZStream->Z.next_out = FZStream->Buffer;
  FZStream->Z.avail_out = kBufferSize;
  FStreamPos = FStream.Position();
}

std::int64_t TZCompressionStream::Write(const void* buffer, std::int64_t count) {
  if (FFinished) throw EZCompressionError(kInvalidOperation);
  z_stream& z = FZStream->Z;
  // zlib counts in 32-bit units; large writes go in slices.
  const Byte* input = static_cast<const Byte*>(buffer);
  std::int64_t remaining = count;
  if (FStream.Position() != FStreamPos) FStream.SetPosition(FStreamPos);
  while (remaining > 0) {
    const uInt slice = static_cast<uInt>(std::min<std::int64_t>(remaining, 1 << 30));
    z.next_in = const_cast<Byte*>(input);
    z.avail_in = slice;
    while (z.avail_in > 0) {
      CheckDeflateResult(deflate(&z, Z_NO_FLUSH));
      if (z.avail_out == 0) {
        WriteOutput(kBufferSize);
        NotifyProgress();
      }
    }
    input += slice;
    remaining -= slice;
  }
  return count;
}

void TZCompressionStream::Finish() {
  if (FFinished) return;
  FFinished = true;
  z_stream& z = FZStream->Z;
  z.next_in = nullptr;
  z.avail_in = 0;
  if (FStream.Position() != FStreamPos) FStream.SetPosition(FStreamPos);
  while (CheckDeflateResult(deflate(&z, Z_FINISH)) != Z_STREAM_END)
    WriteOutput(kBufferSize - z.avail_out);
  if (z.avail_out < static_cast<uInt>(kBufferSize)) WriteOutput(kBufferSize - z.avail_out);
}

std::int64_t TZCompressionStream::Read(void*, std::int64_t) {
  throw EZCompressionError(kInvalidOperation);
}

std::int64_t TZCompressionStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  if (offset == 0 && origin == soCurrent) return static_cast<std::int64_t>(FZStream->Z.total_in);
  throw EZCompressionError(kInvalidOperation);
}

void TZCompressionStream::SetSize(std::int64_t) { throw EZCompressionError(kInvalidOperation); }

float TZCompressionStream::CompressionRate() const {
  const z_stream& z = FZStream->Z;
  if (z.total_in == 0) return 0;
  return static_cast<float>((1.0 - static_cast<double>(z.total_out) / z.total_in) * 100.0);
}

Bytes InflateBuffer(const void* inBuffer, std::size_t inSize, std::size_t outEstimate,
                    std::size_t outLimit) {
  // The first guess is the input size rounded up to 256, which suits text and pictures alike;
  // then the output doubles, so that highly compressed data takes few steps.
  const std::size_t step = std::max<std::size_t>((inSize + 255) & ~std::size_t(255), 256);
  Bytes out(std::min(outEstimate != 0 ? outEstimate : step, outLimit), 0);
  std::size_t produced = 0;
  const Bytef* nextIn = static_cast<const Bytef*>(inBuffer);
  std::size_t inLeft = inSize;
  z_stream z{};
  CheckInflateResult(inflateInit(&z));
  try {
    for (;;) {
      // zlib counts in 32-bit units: large buffers go in slices.
      if (z.avail_in == 0 && inLeft > 0) {
        z.next_in = const_cast<Bytef*>(nextIn);
        z.avail_in = static_cast<uInt>(std::min<std::size_t>(inLeft, UINT32_MAX));
        nextIn += z.avail_in;
        inLeft -= z.avail_in;
      }
      if (produced == out.size()) {
        if (out.size() >= outLimit) throw EZDecompressionError(ZLibErrorMessage(Z_BUF_ERROR));
        out.resize(out.size() + std::min(std::max(step, out.size()), outLimit - out.size()));
      }
      z.next_out = out.data() + produced;
      z.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - produced, UINT32_MAX));
      const uInt room = z.avail_out;
      const int result = inflate(&z, Z_NO_FLUSH);
      produced += room - z.avail_out;
      if (result == Z_STREAM_END) break;
      // Anything but progress is an error: a preset dictionary (Z_NEED_DICT) is never given,
      // and no progress (Z_BUF_ERROR) means the input ended early.
      if (result != Z_OK) throw EZDecompressionError(ZLibErrorMessage(result));
    }
  } catch (...) {
    inflateEnd(&z);
    throw;
  }
  out.resize(produced);
  CheckInflateResult(inflateEnd(&z));
  return out;
}
