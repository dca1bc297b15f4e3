// MD5 of RFC 1321: the shared block transform, the TfrxMD5 object and the two routines.
#include "report_output/md5.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/codepages.h"
#include "report_output/crypto_byte_order.h"

namespace {

// One step of each round: a := b + ((a + f(b, c, d) + x + t) <<< s).
template <int S>
inline void StepF(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                  std::uint32_t x, std::uint32_t t) {
  // Each bit comes from c where b has a 1 and from d where b has a 0, in one operation fewer than
  // (b & c) | (~b & d). The rotation S is a template argument, so every call site has a fixed
  // rotate.
  a = b + std::rotl(a + (d ^ (b & (c ^ d))) + x + t, S);
}
template <int S>
inline void StepG(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                  std::uint32_t x, std::uint32_t t) {
  // Each bit comes from b where d has a 1 and from c where d has a 0, written in the same
  // shortened form as the first round's selector.
  a = b + std::rotl(a + (c ^ (d & (b ^ c))) + x + t, S);
}
template <int S>
inline void StepH(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                  std::uint32_t x, std::uint32_t t) {
  // Bitwise parity of the three words.
  a = b + std::rotl(a + (b ^ c ^ d) + x + t, S);
}
template <int S>
inline void StepI(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                  std::uint32_t x, std::uint32_t t) {
  // c XOR (b OR NOT d), computed bit by bit.
  a = b + std::rotl(a + (c ^ (b | ~d)) + x + t, S);
}

}  // namespace

// The state is copied into locals once and written back after the last block. A blockCount of 0
// leaves the state as it was and reads nothing from blocks.
void MD5Transform(std::uint32_t state[4], const Byte* blocks, std::size_t blockCount) {
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (; blockCount > 0; --blockCount, blocks += 64) {
    std::uint32_t x[16];
    // Words are assembled little-endian, so the digest is the same on hosts of either byte order.
    for (int i = 0; i < 16; ++i) x[i] = LoadLE32(blocks + 4 * i);
    // Each block's result is added to the chaining values it started from, so they are saved here.
    const std::uint32_t a0 = a, b0 = b, c0 = c, d0 = d;

    // The word being updated cycles a, d, c, b, so each group of four steps updates each word
    // once. The first round takes the message words in order.
    StepF<7>(a, b, c, d, x[0], 0xd76aa478);
    StepF<12>(d, a, b, c, x[1], 0xe8c7b756);
    StepF<17>(c, d, a, b, x[2], 0x242070db);
    StepF<22>(b, c, d, a, x[3], 0xc1bdceee);
    StepF<7>(a, b, c, d, x[4], 0xf57c0faf);
    StepF<12>(d, a, b, c, x[5], 0x4787c62a);
    StepF<17>(c, d, a, b, x[6], 0xa8304613);
    StepF<22>(b, c, d, a, x[7], 0xfd469501);
    StepF<7>(a, b, c, d, x[8], 0x698098d8);
    StepF<12>(d, a, b, c, x[9], 0x8b44f7af);
    StepF<17>(c, d, a, b, x[10], 0xffff5bb1);
    StepF<22>(b, c, d, a, x[11], 0x895cd7be);
    StepF<7>(a, b, c, d, x[12], 0x6b901122);
    StepF<12>(d, a, b, c, x[13], 0xfd987193);
    StepF<17>(c, d, a, b, x[14], 0xa679438e);
    StepF<22>(b, c, d, a, x[15], 0x49b40821);

    // The second round takes x[(1 + 5i) mod 16]: steps 0 to 3 take 1, 6, 11 and 0.
    StepG<5>(a, b, c, d, x[1], 0xf61e2562);
    StepG<9>(d, a, b, c, x[6], 0xc040b340);
    StepG<14>(c, d, a, b, x[11], 0x265e5a51);
    StepG<20>(b, c, d, a, x[0], 0xe9b6c7aa);
    StepG<5>(a, b, c, d, x[5], 0xd62f105d);
    StepG<9>(d, a, b, c, x[10], 0x02441453);
    StepG<14>(c, d, a, b, x[15], 0xd8a1e681);
    StepG<20>(b, c, d, a, x[4], 0xe7d3fbc8);
    StepG<5>(a, b, c, d, x[9], 0x21e1cde6);
    StepG<9>(d, a, b, c, x[14], 0xc33707d6);
    StepG<14>(c, d, a, b, x[3], 0xf4d50d87);
    StepG<20>(b, c, d, a, x[8], 0x455a14ed);
    StepG<5>(a, b, c, d, x[13], 0xa9e3e905);
    StepG<9>(d, a, b, c, x[2], 0xfcefa3f8);
    StepG<14>(c, d, a, b, x[7], 0x676f02d9);
    StepG<20>(b, c, d, a, x[12], 0x8d2a4c8a);

    // The third round takes x[(5 + 3i) mod 16]: 5, 8, 11, 14, then 17 mod 16 = 1.
    StepH<4>(a, b, c, d, x[5], 0xfffa3942);
    StepH<11>(d, a, b, c, x[8], 0x8771f681);
    StepH<16>(c, d, a, b, x[11], 0x6d9d6122);
    StepH<23>(b, c, d, a, x[14], 0xfde5380c);
    StepH<4>(a, b, c, d, x[1], 0xa4beea44);
    StepH<11>(d, a, b, c, x[4], 0x4bdecfa9);
    StepH<16>(c, d, a, b, x[7], 0xf6bb4b60);
    StepH<23>(b, c, d, a, x[10], 0xbebfbc70);
    StepH<4>(a, b, c, d, x[13], 0x289b7ec6);
    StepH<11>(d, a, b, c, x[0], 0xeaa127fa);
    StepH<16>(c, d, a, b, x[3], 0xd4ef3085);
    StepH<23>(b, c, d, a, x[6], 0x04881d05);
    StepH<4>(a, b, c, d, x[9], 0xd9d4d039);
    StepH<11>(d, a, b, c, x[12], 0xe6db99e5);
    StepH<16>(c, d, a, b, x[15], 0x1fa27cf8);
    StepH<23>(b, c, d, a, x[2], 0xc4ac5665);

    // The fourth round takes x[7i mod 16]: 0, 7, 14, then 21 mod 16 = 5.
    StepI<6>(a, b, c, d, x[0], 0xf4292244);
    StepI<10>(d, a, b, c, x[7], 0x432aff97);
    StepI<15>(c, d, a, b, x[14], 0xab9423a7);
    StepI<21>(b, c, d, a, x[5], 0xfc93a039);
    StepI<6>(a, b, c, d, x[12], 0x655b59c3);
    StepI<10>(d, a, b, c, x[3], 0x8f0ccc92);
    StepI<15>(c, d, a, b, x[10], 0xffeff47d);
    StepI<21>(b, c, d, a, x[1], 0x85845dd1);
    StepI<6>(a, b, c, d, x[8], 0x6fa87e4f);
    StepI<10>(d, a, b, c, x[15], 0xfe2ce6e0);
    StepI<15>(c, d, a, b, x[6], 0xa3014314);
    StepI<21>(b, c, d, a, x[13], 0x4e0811a1);
    StepI<6>(a, b, c, d, x[4], 0xf7537e82);
    StepI<10>(d, a, b, c, x[11], 0xbd3af235);
    StepI<15>(c, d, a, b, x[2], 0x2ad7d2bb);
    StepI<21>(b, c, d, a, x[9], 0xeb86d391);

    a += a0;
    b += b0;
    c += c0;
    d += d0;
  }
  state[0] = a;
  state[1] = b;
  state[2] = c;
  state[3] = d;
}

TfrxMD5::TfrxMD5() { Init(); }

// The buffer is not cleared, because Update reads only the bytes it has written since the count
// was reset.
void TfrxMD5::Init() {
  m_Count[0] = m_Count[1] = 0;
  std::memcpy(m_State, kMD5InitialState, sizeof m_State);
}

void TfrxMD5::Update(const Byte* chInput, std::size_t nInputLen) {
  if (nInputLen == 0) return;
  // The number of bytes waiting in m_Buffer, taken from the bit count. After 70 bytes the count is
  // 560 bits, 560 >> 3 = 70, and 70 & 63 = 6.
  std::size_t index = (m_Count[0] >> 3) & 63;
  // The bit count is 64 bits wide, kept as two words.
  const std::uint64_t bits =
      (std::uint64_t(m_Count[1]) << 32 | m_Count[0]) + std::uint64_t(nInputLen) * 8;
  m_Count[0] = std::uint32_t(bits);
  m_Count[1] = std::uint32_t(bits >> 32);

  // A partly filled buffer is topped up first. If the new bytes cannot fill it, they wait there
  // and nothing is hashed.
  if (index > 0) {
    const std::size_t take = std::min(nInputLen, 64 - index);
    std::memcpy(m_Buffer + index, chInput, take);
    chInput += take;
    nInputLen -= take;
    index += take;
    if (index < 64) return;
    MD5Transform(m_State, m_Buffer, 1);
  }
  // Whole blocks are hashed straight from the input without copying. The buffer is empty at this
  // point, so the remainder of under 64 bytes goes to its start.
  MD5Transform(m_State, chInput, nInputLen / 64);
  std::memcpy(m_Buffer, chInput + nInputLen / 64 * 64, nInputLen % 64);
}

void TfrxMD5::Finalize() {
  // The length is captured before padding, because the padding Updates advance m_Count.
  Byte bitCount[8];
  StoreLE32(bitCount, m_Count[0]);
  StoreLE32(bitCount + 4, m_Count[1]);
  // Pad with 0x80 and zeros to 56 bytes mod 64, then the 8-byte bit count.
  static constexpr Byte kPadding[64] = {0x80};
  const std::size_t index = (m_Count[0] >> 3) & 63;
  // With index 50 the padding is 6 bytes, reaching 56. With index 60 it is 60 bytes, reaching 120
  // = 64 + 56, because the 8 count bytes do not fit after byte 60. Index 56 needs all 64 bytes of
  // kPadding.
  Update(kPadding, index < 56 ? 56 - index : 120 - index);
  // These 8 bytes complete the last block exactly, so it is hashed and the buffer is left empty.
  Update(bitCount, 8);
  // The digest is the four state words, each stored little-endian.
  for (int i = 0; i < 4; ++i) StoreLE32(m_Digest + 4 * i, m_State[i]);
  // Leave nothing of the message behind in the object.
  std::memset(m_State, 0, sizeof m_State);
  std::memset(m_Count, 0, sizeof m_Count);
  std::memset(m_Buffer, 0, sizeof m_Buffer);
}

// A fresh object on the stack serves each call. digest must have room for 16 bytes.
void MD5OfBuffer(const void* buffer, std::size_t length, Byte* digest) {
  TfrxMD5 md5;
  md5.Update(static_cast<const Byte*>(buffer), length);
  md5.Finalize();
  std::memcpy(digest, md5.Digest(), 16);
}

// The view's bytes are hashed as they are. Each digest byte becomes two digits, high nibble first,
// so 0x3f gives "3f".
String MD5HexOfText(std::string_view text) {
  Byte digest[16];
  MD5OfBuffer(text.data(), text.size(), digest);
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  String hex;
  hex.reserve(32);
  for (Byte b : digest) {
    hex.push_back(kHex[b >> 4]);
    hex.push_back(kHex[b & 15]);
  }
  return hex;
}

// The converted bytes are hashed, so the same text can give different digests under different
// system code pages.
String MD5HexOfText(StringView text) { return MD5HexOfText(StringToAnsi(text)); }
