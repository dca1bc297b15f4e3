// Block-based hashes behind one interface (MD5, SHA-1, Whirlpool and a Jenkins one-at-a-time
// variant), fed byte by byte, by block or from a stream, and made by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/exceptions.h"
#include "base/streams.h"
#include "base/ustring.h"

VELMORA_EXCEPTION(ECryptoHash, Exception);
VELMORA_EXCEPTION(ECryptoHashUnknown, ECryptoHash);
VELMORA_EXCEPTION(EAssertionFailed, Exception);

class TCryptoHash {
 public:
  virtual ~TCryptoHash() = default;

  // A new hash for "MD5", "SHA1", "Whirlpool" or "Jenkins" (exact case); nullptr for any other
  // name.
  static std::unique_ptr<TCryptoHash> Create(StringView name);
  // The named hash of `size` bytes at `data`, written as `digestSize` bytes to `digest`.
  // Raises ECryptoHashUnknown for a name `Create` does not know.
  static void Hash(StringView name, void* digest, int digestSize, const void* data,
                   std::size_t size);
  // The same over the bytes of 8-bit text, or of 16-bit text in the system ANSI code page.
  static void Hash(StringView name, void* digest, int digestSize, std::string_view s);
  static void Hash(StringView name, void* digest, int digestSize, StringView s);

  void Push(Byte b);
  void Push(const void* data, std::size_t size);
  // The whole stream from its start, wherever it was positioned; it is left at its end.
  void Push(TStream& stream);
  // Back to the initial state, ready for a new message.
  virtual void Reset();
  // Pads the message and writes the digest; `size` must be `DigestSize()`. The object is then
  // spent until `Reset`.
  virtual void GetDigest(void* digest, int size) = 0;
  virtual int DigestSize() const = 0;
  int ChunkSize() const { return static_cast<int>(FChunk.size()); }

 protected:
  explicit TCryptoHash(int chunkSize);

  // Absorbs one full block of `ChunkSize()` bytes.
  virtual void ProcessChunk(const Byte* chunk) = 0;
  // Appends 0x80, zeros and the message's bit count in a field of `lengthSize` bytes at the end
  // of the last block, then absorbs that block.
  virtual void PadMessage(int lengthSize, bool lowByteFirst);
  // Raises EAssertionFailed unless `size` is the digest size.
  void CheckDigestSize(int size) const;

  Bytes FChunk;
  // Bytes pushed since the last reset; 64 bits wide so that long messages keep their true length.
  std::uint64_t FLength = 0;
};

class TCryptoMD5 : public TCryptoHash {
 public:
  TCryptoMD5();
  void Reset() override;
  void GetDigest(void* digest, int size) override;
  int DigestSize() const override { return 16; }

 protected:
  void ProcessChunk(const Byte* chunk) override;

 private:
  std::uint32_t FState[4];
};

class TCryptoSHA1 : public TCryptoHash {
 public:
  TCryptoSHA1();
  void Reset() override;
  void GetDigest(void* digest, int size) override;
  int DigestSize() const override { return 20; }

 protected:
  void ProcessChunk(const Byte* chunk) override;

 private:
  std::uint32_t FState[5];
  bool FUseCpu;  // the processor's SHA instructions in place of the portable rounds
};

// The 8 x 8 byte state of Whirlpool; each row is kept as one word, its first byte highest.
using TCryptoWhirlpoolMatrix = std::uint64_t[8];

class TCryptoWhirlpool : public TCryptoHash {
 public:
  TCryptoWhirlpool();
  void Reset() override;
  void GetDigest(void* digest, int size) override;
  int DigestSize() const override { return 64; }

 protected:
  void ProcessChunk(const Byte* chunk) override;

 private:
  TCryptoWhirlpoolMatrix FState;
};

// Jenkins' one-at-a-time hash over the padded message, with the final mixing after the padding.
class TCryptoJenkins : public TCryptoHash {
 public:
  TCryptoJenkins();
  void Reset() override;
  void GetDigest(void* digest, int size) override;
  int DigestSize() const override { return 4; }

 protected:
  void ProcessChunk(const Byte* chunk) override;
  void PadMessage(int lengthSize, bool lowByteFirst) override;

 private:
  std::uint32_t FState = 0;
};
