// The block hashes: published vectors, agreement with openssl for every length 0..300, the
// buffering and padding, the factory and its failures.
#include "report_output/crypto_hash.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "report_output/crypto_test_support.h"

namespace {

// Sizes the buffer from DigestSize, so GetDigest gets exactly the size it checks for. A wrong size
// raises, as the last check of UnknownNameAndWrongDigestSizeRaise shows.
std::string DigestHex(TCryptoHash& hash) {
  Bytes digest(static_cast<std::size_t>(hash.DigestSize()), 0);
  hash.GetDigest(digest.data(), hash.DigestSize());
  return ToHex(digest);
}

// Create returns nullptr for names it does not know, so only the exact names MD5, SHA1, Whirlpool
// or Jenkins may be passed here.
std::string HashHex(const char16_t* name, const Bytes& data) {
  std::unique_ptr<TCryptoHash> hash = TCryptoHash::Create(name);
  hash->Push(data.data(), data.size());
  return DigestHex(*hash);
}

// The byte pattern tools/make_digest_table.py feeds to openssl.
Bytes Pattern(std::size_t n) {
  Bytes data(n, 0);
  // 131 is odd, so the first 256 bytes are all different before the pattern repeats: byte 0 is 7
  // and byte 1 is 138.
  for (std::size_t i = 0; i < n; ++i) data[i] = Byte((i * 131 + 7) % 256);
  return data;
}

class CryptoHashPaths : public CryptoCpuPaths {};
INSTANTIATE_TEST_SUITE_P(Both, CryptoHashPaths, testing::Bool(), CpuPathName);

}  // namespace

// The million-byte messages run through many chunks. The empty Whirlpool message tests the padding
// on its own.
TEST_P(CryptoHashPaths, PublishedVectors) {
  struct Case {
    const char16_t* name;
    std::string text;
    std::string digest;
  } cases[] = {
      {u"SHA1", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {u"SHA1", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {u"SHA1", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {u"Whirlpool", "",
       "19fa61d75522a4669b44e39c1d2e1726c530232130d407f89afee0964997f7a7"
       "3e83be698b288febcf88e3e03c4f0757ea8964e59b63d93708b138cc42a66eb3"},
      {u"Whirlpool", "abc",
       "4e2448a4c6f486bb16b6562c73b4020bf3043e3a731bce721ae1b303d97e6d4c"
       "7181eebdb6c57e277d0e34957114cbd6c797fc9d95d8b582d225292076d4eef5"},
      {u"Whirlpool", "message digest",
       "378c84a4126e2dc6e56dcc7458377aac838d00032230f53ce1f5700c0ffb4d3b"
       "8421557659ef55c106b4b52ac5a4aaa692ed920052838f3362e86dbd37a8903e"},
      {u"MD5", std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HashHex(c.name, BytesOf(c.text)), c.digest)
        << StringToUtf8(c.name) << " of " << c.text.substr(0, 20);
}

// The expected digests come from `openssl dgst` (tools/make_digest_table.py). Each message is
// pushed whole, byte by byte and in uneven pieces, so that every buffering path meets every
// padding case.
TEST_P(CryptoHashPaths, AgreesWithOpensslForEveryLengthUpTo300) {
  std::ifstream table(VELMORA_TEST_DATA "/report_output/digests.txt");
  ASSERT_TRUE(table) << "missing digests.txt";
  const char16_t* names[] = {u"MD5", u"SHA1", u"Whirlpool"};
  std::string line;
  int rows = 0;
  while (std::getline(table, line)) {
    // Blank lines and lines starting with # are skipped and not counted in rows.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::size_t length;
    std::string expected[3];
    // Each row holds a length, then the MD5, SHA1 and Whirlpool digests, in the same order as
    // names.
    fields >> length >> expected[0] >> expected[1] >> expected[2];
    const Bytes data = Pattern(length);
    for (int k = 0; k < 3; ++k) {
      const std::string what = StringToUtf8(names[k]) + " of " + std::to_string(length) + " bytes";
      std::unique_ptr<TCryptoHash> whole = TCryptoHash::Create(names[k]);
      whole->Push(data.data(), data.size());
      EXPECT_EQ(DigestHex(*whole), expected[k]) << what << " pushed whole";

      std::unique_ptr<TCryptoHash> bytes = TCryptoHash::Create(names[k]);
      for (Byte b : data) bytes->Push(b);
      EXPECT_EQ(DigestHex(*bytes), expected[k]) << what << " pushed byte by byte";

      std::unique_ptr<TCryptoHash> pieces = TCryptoHash::Create(names[k]);
      // Piece sizes run 1, 4, 13, 40, 24, 73, 26 and so on, always between 1 and 97. Pieces
      // therefore cross chunk edges at varied offsets, and the last piece is cut to what remains.
      for (std::size_t at = 0, step = 1; at < data.size(); at += step, step = step * 3 % 97 + 1)
        pieces->Push(data.data() + at, std::min(step, data.size() - at));
      EXPECT_EQ(DigestHex(*pieces), expected[k]) << what << " pushed in pieces";
    }
    ++rows;
  }
  // 301 rows means one row for each length from 0 to 300.
  EXPECT_EQ(rows, 301);
}

TEST(CryptoHash, FactoryKnowsFourExactNames) {
  struct Case {
    const char16_t* name;
    int digestSize;
  } cases[] = {{u"MD5", 16}, {u"SHA1", 20}, {u"Whirlpool", 64}, {u"Jenkins", 4}};
  for (const auto& c : cases) {
    std::unique_ptr<TCryptoHash> hash = TCryptoHash::Create(c.name);
    ASSERT_TRUE(hash) << StringToUtf8(c.name);
    EXPECT_EQ(hash->DigestSize(), c.digestSize);
    // All four hashes, Whirlpool included, work in 64-byte chunks.
    EXPECT_EQ(hash->ChunkSize(), 64);
  }
  // Names must match exactly in case and spelling, and an empty name also gives nullptr.
  for (const char16_t* name : {u"md5", u"SHA-1", u"whirlpool", u""})
    EXPECT_EQ(TCryptoHash::Create(name), nullptr) << StringToUtf8(name);
}

TEST(CryptoHash, UnknownNameAndWrongDigestSizeRaise) {
  Byte digest[64];
  try {
    TCryptoHash::Hash(u"SHA256", digest, 32, "abc");
    FAIL() << "no exception";
  } catch (const ECryptoHashUnknown& e) {
    EXPECT_EQ(e.Message(), u"Hash function SHA256 is unknown");
    EXPECT_TRUE(e.InheritsFrom(u"ECryptoHash"));
  }
  try {
    // SHA1's digest is 20 bytes, so asking for 16 raises EAssertionFailed.
    TCryptoHash::Hash(u"SHA1", digest, 16, "abc");
    FAIL() << "no exception";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), u"Assertion failure");
  }
}

TEST(CryptoHash, StreamIsHashedWholeFromItsStart) {
  const Bytes data = Pattern(200000);  // more than one read buffer
  TBytesStream stream(data);
  // The stream is left at its end before hashing, yet the digest matches the whole data.
  // Push(stream) starts from position 0 and leaves the stream at its end.
  stream.Seek(0, soEnd);
  TCryptoMD5 fromStream;
  fromStream.Push(stream);
  EXPECT_EQ(DigestHex(fromStream), HashHex(u"MD5", data));
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(CryptoHash, ResetStartsANewMessage) {
  for (const char16_t* name : {u"MD5", u"SHA1", u"Whirlpool", u"Jenkins"}) {
    std::unique_ptr<TCryptoHash> hash = TCryptoHash::Create(name);
    const std::string fresh = HashHex(name, BytesOf("abc"));
    hash->Push(Pattern(100).data(), 100);
    (void)DigestHex(*hash);
    // A digest was already taken before Reset, so Reset has to start fresh even from a finished
    // state.
    hash->Reset();
    hash->Push(BytesOf("abc").data(), 3);
    EXPECT_EQ(DigestHex(*hash), fresh) << StringToUtf8(name);
  }
}

// Jenkins' one-at-a-time over the whole padded message (0x80, zeros, a 32-byte bit count low byte
// first), then its final mixing.
TEST(CryptoHash, JenkinsHashesThePaddedMessage) {
  // Reference one-at-a-time: each byte is added and mixed with shifts by 10 and 6, then a final
  // mix uses shifts by 3, 11 and 15, all modulo 2^32.
  auto oneAtATime = [](const Bytes& bytes) {
    std::uint32_t h = 0;
    for (Byte b : bytes) {
      h += b;
      h += h << 10;
      h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
  };
  // The plain hash's known values keep the reference itself honest.
  EXPECT_EQ(oneAtATime(BytesOf("a")), 0xca2e9442u);
  EXPECT_EQ(oneAtATime(BytesOf("The quick brown fox jumps over the lazy dog")), 0x519e91f5u);

  for (std::size_t length : {0, 3, 31, 32, 64, 100}) {
    const Bytes message = Pattern(length);
    // Example: length 3 pads to 32 bytes and the 32-byte field makes 64. Length 32 reaches 33 with
    // 0x80, pads to 96 and ends at 128.
    Bytes padded = message + Byte(0x80);
    while (padded.size() % 64 != 32) padded += Byte(0);
    Bytes field(32, 0);
    // Only the first 8 bytes of the field carry the bit count, low byte first. Length 100 gives
    // 800, so the bytes are 20 03.
    for (int i = 0; i < 8; ++i) field[i] = Byte((length * 8) >> (8 * i));
    padded += field;
    const std::uint32_t h = oneAtATime(padded);
    // The expected digest is h stored low byte first.
    const Byte expected[4] = {Byte(h), Byte(h >> 8), Byte(h >> 16), Byte(h >> 24)};
    EXPECT_EQ(HashHex(u"Jenkins", message), ToHex(expected, 4)) << "length " << length;
  }
}

namespace {

// Keeps the blocks it is given, to look at the padding.
class TRecordingHash : public TCryptoHash {
 public:
  TRecordingHash() : TCryptoHash(64) {}
  void GetDigest(void*, int size) override {
    CheckDigestSize(size);
    // Pads with an 8-byte length field, which the cases below find at bytes 56..63 of the last
    // block, low byte first.
    PadMessage(8, true);
  }
  int DigestSize() const override { return 0; }
  // Sets the byte count directly, so a huge length can be padded without pushing its data.
  void SetLength(std::uint64_t length) { FLength = length; }
  std::vector<Bytes> Blocks;

 protected:
  // Copies each 64-byte chunk it is handed, padded final ones included.
  void ProcessChunk(const Byte* chunk) override { Blocks.emplace_back(chunk, 64); }
};

}  // namespace

// 55 bytes leave room for 0x80 and the 8-byte field in one block (55 + 1 + 8 = 64), but 56 or more
// need a second block. The field holds length × 8: 55 gives 440, which is 0x1b8, written b8 01.
TEST(CryptoHash, PaddingTakesASecondBlockFrom56Bytes) {
  struct Case {
    std::size_t length;
    std::size_t blocks;
    std::string lengthField;
  } cases[] = {
      {55, 1, "b801000000000000"},
      {56, 2, "c001000000000000"},
      {63, 2, "f801000000000000"},
      {64, 2, "0002000000000000"},
  };
  for (const auto& c : cases) {
    TRecordingHash hash;
    hash.Push(Pattern(c.length).data(), c.length);
    hash.GetDigest(nullptr, 0);
    ASSERT_EQ(hash.Blocks.size(), c.blocks) << c.length;
    // 0x80 follows the message directly, so for length 64 it opens the second block at offset 0.
    EXPECT_EQ(hash.Blocks[c.length / 64][c.length % 64], 0x80) << c.length;
    EXPECT_EQ(ToHex(hash.Blocks.back().substr(56)), c.lengthField) << c.length;
  }
}

// The bit count of a message of 512 MiB or more no longer fits 32 bits; it must not wrap.
TEST(CryptoHash, LongMessagesKeepTheirWholeBitCount) {
  TRecordingHash hash;
  // 2^29 + 3 bytes are 2^32 + 24 bits. The 24 shows as 18 in the low byte, and the 2^32 shows as
  // 01 in the fifth byte.
  hash.SetLength((std::uint64_t(1) << 29) + 3);
  hash.GetDigest(nullptr, 0);
  ASSERT_EQ(hash.Blocks.size(), 1u);
  EXPECT_EQ(ToHex(hash.Blocks[0].substr(56)), "1800000001000000");
}
