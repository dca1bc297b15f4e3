// Deflating into a stream through zlib, inflating a whole buffer, and the errors of both sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/exceptions.h"
#include "base/streams.h"
#include "base/zlib_errors.h"


enum TZCompressionLevel { zcNone, zcFastest, zcDefault, zcMax };

// A negative zlib result raises EZCompressionError (EZDecompressionError) with zlib's message;
// any other result is returned.
int CheckDeflateResult(int code);
int CheckInflateResult(int code);

// Base of the zlib stream wrappers: the stream that receives the compressed bytes (not owned)
// and the position at which the next of them go.
class TCustomZStream : public TStream {
 public:
  ~TCustomZStream() override;

  // Called with this stream after every full output block written.
  std::function<void(TCustomZStream&)> OnProgress;

 protected:
  explicit TCustomZStream(TStream& stream);
  virtual void NotifyProgress();

  static constexpr int kBufferSize = 65536;

  TStream& FStream;
  std::int64_t FStreamPos;
  struct TZState;
  std::unique_ptr<TZState> FZStream;
};

// Write-only: deflates what is written into a zlib stream (header, data, Adler-32 trailer) in
// the destination. The data is complete after Finish; the destructor finishes a stream left
// open but cannot report a failure then, so callers that care call Finish themselves.
class TZCompressionStream : public TCustomZStream {
 public:
  TZCompressionStream(TStream& dest, TZCompressionLevel compressionLevel);
  ~TZCompressionStream() override;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Only Seek(0, soCurrent) is allowed: it gives the number of bytes written so far.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t newSize) override;

  void Finish();
  // Percent saved: (1 - out / in) * 100, 0 before any input.
  float CompressionRate() const;

 private:
  void WriteOutput(std::size_t count);
  bool FFinished = false;
};

// Inflates a complete zlib stream. `outEstimate` is the first output size tried (0: choose).
// A stream that ends early, or inflates to more than `outLimit` bytes, raises
// EZDecompressionError "buffer error"; one that asks for a preset dictionary "need dictionary".
Bytes InflateBuffer(const void* inBuffer, std::size_t inSize, std::size_t outEstimate = 0,
                    std::size_t outLimit = SIZE_MAX);
