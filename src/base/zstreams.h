// Inflate on the zlib dependency: a read-only stream of the decompressed bytes of zlib data held
// in another stream, and a decoder that inflates caller-supplied memory blocks step by step.
#pragma once

#include <cstdint>
#include <vector>

#include <zlib.h>

#include "base/exceptions.h"
#include "base/streams.h"
#include "base/zlib_errors.h"

VELMORA_EXCEPTION(EGraphicCompression, Exception);

// Reads zlib-format data from the source's current position. Only forward seeks and the rewind to
// the start are possible; after the compressed data has been read to its end the source stands on
// the first byte after it.
class TZDecompressionStream : public TStream {
 public:
  explicit TZDecompressionStream(TStream& source);
  ~TZDecompressionStream() override;
  TZDecompressionStream(const TZDecompressionStream&) = delete;
  TZDecompressionStream& operator=(const TZDecompressionStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t newSize) override;

 private:
  int Check(int code);
  void Discard(std::int64_t count);

  TStream& FStream;
  std::int64_t FStartPos;  // where the compressed data begins in the source
  std::int64_t FStreamPos;
  z_stream FZStream{};
  std::vector<Byte> FBuffer;
};

// Inflates blocks of memory: the PNG reader feeds it one IDAT chunk after another and asks for
// one image row at a time. Errors of Decode are left in ZLibResult for the caller to judge.
class TLZ77Decoder {
 public:
  TLZ77Decoder(int flushMode, bool autoReset);
  ~TLZ77Decoder();
  TLZ77Decoder(const TLZ77Decoder&) = delete;
  TLZ77Decoder& operator=(const TLZ77Decoder&) = delete;

  void DecodeInit();
  // Advances source and dest past what one inflate step consumed and produced. Without automatic
  // reset, once a step has returned anything but Z_OK later calls do nothing.
  void Decode(const Byte*& source, Byte*& dest, std::uint32_t packedSize,
              std::uint32_t unpackedSize);
  void DecodeEnd();

  int ZLibResult() const { return FZLibResult; }
  std::uint32_t AvailableInput() const { return FStream.avail_in; }
  std::uint32_t AvailableOutput() const { return FStream.avail_out; }

 private:
  z_stream FStream{};
  int FZLibResult = Z_OK;
  int FFlushMode;
  bool FAutoReset;
  bool FInitialized = false;
};
