// The block buffering and padding shared by the hashes, the factory by name, and the MD5 and
// Jenkins hashes.
#include "report_output/crypto_hash.h"

#include <algorithm>
#include <cstring>

#include "base/codepages.h"
#include "report_output/crypto_byte_order.h"
#include "report_output/md5.h"

namespace {

// The block size of MD5 and of the Jenkins hash here; Jenkins also takes half of it, 32 bytes, as
// its length field when padding.
constexpr int kBlockSize = 64;

}  // namespace

// ---- TCryptoHash ----

TCryptoHash::TCryptoHash(int chunkSize) : FChunk(static_cast<std::size_t>(chunkSize), 0) {}

// Names are compared exactly, so "md5" or "SHA-1" give nullptr; `Hash` turns that nullptr into an
// exception.
std::unique_ptr<TCryptoHash> TCryptoHash::Create(StringView name) {
  if (name == u"MD5") return std::make_unique<TCryptoMD5>();
  if (name == u"SHA1") return std::make_unique<TCryptoSHA1>();
  if (name == u"Whirlpool") return std::make_unique<TCryptoWhirlpool>();
  if (name == u"Jenkins") return std::make_unique<TCryptoJenkins>();
  return nullptr;
}

void TCryptoHash::Hash(StringView name, void* digest, int digestSize, const void* data,
                       std::size_t size) {
  std::unique_ptr<TCryptoHash> hash = Create(name);
  if (!hash) throw ECryptoHashUnknown(u"Hash function " + String(name) + u" is unknown");
  hash->Push(data, size);
  hash->GetDigest(digest, digestSize);
}

void TCryptoHash::Hash(StringView name, void* digest, int digestSize, std::string_view s) {
  Hash(name, digest, digestSize, s.data(), s.size());
}

void TCryptoHash::Hash(StringView name, void* digest, int digestSize, StringView s) {
  Hash(name, digest, digestSize, StringToAnsi(s));
}

// The byte goes to slot FLength % blockSize; the 64th byte pushed makes FLength 64, so the full
// chunk is absorbed at once.
void TCryptoHash::Push(Byte b) {
  const std::size_t blockSize = FChunk.size();
  FChunk[FLength % blockSize] = b;
  ++FLength;
  if (FLength % blockSize == 0) ProcessChunk(FChunk.data());
}

void TCryptoHash::Push(const void* data, std::size_t size) {
  if (size == 0) return;
  const std::size_t blockSize = FChunk.size();
  const Byte* p = static_cast<const Byte*>(data);
  // FLength grows by the whole size before any copying, so the tail left in FChunk always ends at
  // FLength % blockSize. With 10 bytes buffered and 100 pushed, 54 complete the block, and the
  // last 46 are kept because 110 % 64 is 46.
  std::size_t filled = FLength % blockSize;
  FLength += size;
  if (filled > 0) {
    const std::size_t take = std::min(size, blockSize - filled);
    std::memcpy(FChunk.data() + filled, p, take);
    p += take;
    size -= take;
    // The new bytes did not complete the block, so nothing is absorbed yet.
    if (filled + take < blockSize) return;
    ProcessChunk(FChunk.data());
  }
  // Whole blocks straight from the caller's memory; only the tail is buffered.
  for (; size >= blockSize; size -= blockSize, p += blockSize) ProcessChunk(p);
  if (size > 0) std::memcpy(FChunk.data(), p, size);
}

void TCryptoHash::Push(TStream& stream) {
  // Reads 16 KiB at a time until Read returns zero or less.
  stream.SetPosition(0);
  Byte buffer[16 * 1024];
  for (std::int64_t got; (got = stream.Read(buffer, sizeof buffer)) > 0;)
    Push(buffer, static_cast<std::size_t>(got));
}

// Only the length is cleared: the stale bytes in FChunk lie beyond FLength % blockSize and are
// overwritten before they are read.
void TCryptoHash::Reset() { FLength = 0; }

void TCryptoHash::PadMessage(int lengthSize, bool lowByteFirst) {
  const std::size_t blockSize = FChunk.size();
  const std::size_t fieldStart = blockSize - static_cast<std::size_t>(lengthSize);
  const std::uint64_t bitCount = FLength * 8;
  std::size_t pos = FLength % blockSize;
  FChunk[pos++] = 0x80;
  // The 0x80 left no room for the length field, so a block of zeros follows. MD5 with FLength 60
  // puts 0x80 at 60, and 61 > 56 forces a second block; with FLength 55 the field still fits.
  if (pos > fieldStart) {
    std::memset(FChunk.data() + pos, 0, blockSize - pos);
    ProcessChunk(FChunk.data());
    pos = 0;
  }
  std::memset(FChunk.data() + pos, 0, blockSize - pos);
  Byte* field = FChunk.data() + fieldStart;
  // At most 8 count bytes are written; a wider field (32 bytes for Whirlpool and Jenkins) keeps
  // zeros above them from the memset.
  for (int i = 0; i < 8 && i < lengthSize; ++i) {
    const Byte b = Byte(bitCount >> (8 * i));
    if (lowByteFirst)
      field[i] = b;
    else
      field[lengthSize - 1 - i] = b;
  }
  ProcessChunk(FChunk.data());
}

void TCryptoHash::CheckDigestSize(int size) const {
  if (size != DigestSize()) throw EAssertionFailed(u"Assertion failure");
}

// ---- TCryptoMD5 ----

TCryptoMD5::TCryptoMD5() : TCryptoHash(kBlockSize) { TCryptoMD5::Reset(); }

void TCryptoMD5::Reset() {
  TCryptoHash::Reset();
  std::memcpy(FState, kMD5InitialState, sizeof FState);
}

void TCryptoMD5::ProcessChunk(const Byte* chunk) { MD5Transform(FState, chunk, 1); }

void TCryptoMD5::GetDigest(void* digest, int size) {
  CheckDigestSize(size);
  // Little-endian: an 8-byte length field and digest words stored low byte first.
  PadMessage(8, true);
  for (int i = 0; i < 4; ++i) StoreLE32(static_cast<Byte*>(digest) + 4 * i, FState[i]);
}

// ---- TCryptoJenkins ----

TCryptoJenkins::TCryptoJenkins() : TCryptoHash(kBlockSize) {}

void TCryptoJenkins::Reset() {
  TCryptoHash::Reset();
  FState = 0;
}

void TCryptoJenkins::ProcessChunk(const Byte* chunk) {
  std::uint32_t h = FState;
  for (int i = 0; i < kBlockSize; ++i) {
    h += chunk[i];
    h += h << 10;
    h ^= h >> 6;
  }
  FState = h;
}

// The final mixing runs after the padded last block is absorbed, so GetDigest reads the finished
// value.
void TCryptoJenkins::PadMessage(int lengthSize, bool lowByteFirst) {
  TCryptoHash::PadMessage(lengthSize, lowByteFirst);
  FState += FState << 3;
  FState ^= FState >> 11;
  FState += FState << 15;
}

void TCryptoJenkins::GetDigest(void* digest, int size) {
  CheckDigestSize(size);
  // With a 32-byte field, any message whose length mod 64 is 32 or more pads into an extra block.
  PadMessage(kBlockSize / 2, true);
  StoreLE32(static_cast<Byte*>(digest), FState);
}
