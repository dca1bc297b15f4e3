// Whirlpool: its tables, derived at compile time from the cipher's mini-boxes and its circulant
// matrix over GF(2^8), and the TCryptoWhirlpool hash.
#include <array>
#include <bit>

#include "report_output/crypto_hash.h"

namespace {

constexpr int kRounds = 10;

// Product in GF(2^8) with the reduction polynomial x^8 + x^4 + x^3 + x^2 + 1.
constexpr unsigned GfMul11D(unsigned a, unsigned b) {
  unsigned r = 0;
  for (; b != 0; b >>= 1) {
    if (b & 1) r ^= a;
    a <<= 1;
    if (a & 0x100) a ^= 0x11D;
  }
  return r;
}

// The S-box is built from the mini-boxes E, E^-1 and R.
constexpr std::array<Byte, 256> MakeWhirlpoolSBox() {
  constexpr Byte e[16] = {0x1, 0xB, 0x9, 0xC, 0xD, 0x6, 0xF, 0x3,
                          0xE, 0x8, 0x7, 0x4, 0xA, 0x2, 0x5, 0x0};
  constexpr Byte r[16] = {0x7, 0xC, 0xB, 0xD, 0xE, 0x4, 0x9, 0xF,
                          0x6, 0x3, 0x8, 0xA, 0x2, 0x5, 0x1, 0x0};
  Byte eInverse[16] = {};
  for (int i = 0; i < 16; ++i) eInverse[e[i]] = Byte(i);
  std::array<Byte, 256> s = {};
  for (int u = 0; u < 256; ++u) {
    const Byte high = e[u >> 4];
    const Byte low = eInverse[u & 15];
    const Byte mixed = r[high ^ low];
    s[u] = Byte(e[high ^ mixed] << 4 | eInverse[low ^ mixed]);
  }
  return s;
}

constexpr std::array<Byte, 256> kWhirlpoolSBox = MakeWhirlpoolSBox();

// kC[t][x]: S[x] times the circulant row (1, 1, 4, 1, 8, 5, 2, 9), rotated right by t bytes.
constexpr std::array<std::array<std::uint64_t, 256>, 8> MakeTables() {
  constexpr unsigned row[8] = {1, 1, 4, 1, 8, 5, 2, 9};
  std::array<std::array<std::uint64_t, 256>, 8> c = {};
  for (int x = 0; x < 256; ++x) {
    std::uint64_t v = 0;
    for (unsigned m : row) v = v << 8 | GfMul11D(kWhirlpoolSBox[x], m);
    for (int t = 0; t < 8; ++t) c[t][x] = std::rotr(v, 8 * t);
  }
  return c;
}

constexpr auto kC = MakeTables();

// Round r's constant fills the first row with S-box entries 8(r-1) .. 8r-1.
constexpr std::array<std::uint64_t, kRounds> MakeRoundConstants() {
  std::array<std::uint64_t, kRounds> rc = {};
  for (int r = 0; r < kRounds; ++r)
    for (int j = 0; j < 8; ++j) rc[r] = rc[r] << 8 | kWhirlpoolSBox[8 * r + j];
  return rc;
}

constexpr auto kRoundConstants = MakeRoundConstants();

inline Byte ByteOf(std::uint64_t row, int t) { return Byte(row >> (56 - 8 * t)); }

// The round function without the key addition: S-box, column shift and column mixing at once.
inline void Transform(const std::uint64_t in[8], std::uint64_t out[8]) {
  for (int i = 0; i < 8; ++i) {
    out[i] = kC[0][ByteOf(in[i], 0)] ^ kC[1][ByteOf(in[(i + 7) & 7], 1)] ^
             kC[2][ByteOf(in[(i + 6) & 7], 2)] ^ kC[3][ByteOf(in[(i + 5) & 7], 3)] ^
             kC[4][ByteOf(in[(i + 4) & 7], 4)] ^ kC[5][ByteOf(in[(i + 3) & 7], 5)] ^
             kC[6][ByteOf(in[(i + 2) & 7], 6)] ^ kC[7][ByteOf(in[(i + 1) & 7], 7)];
  }
}

}  // namespace

TCryptoWhirlpool::TCryptoWhirlpool() : TCryptoHash(64) { TCryptoWhirlpool::Reset(); }

void TCryptoWhirlpool::Reset() {
  TCryptoHash::Reset();
  for (std::uint64_t& row : FState) row = 0;
}

void TCryptoWhirlpool::ProcessChunk(const Byte* chunk) {
  std::uint64_t block[8], key[8], state[8], next[8];
  for (int i = 0; i < 8; ++i) {
    block[i] = 0;
    for (int j = 0; j < 8; ++j) block[i] = block[i] << 8 | chunk[8 * i + j];
    key[i] = FState[i];
    state[i] = block[i] ^ key[i];
  }
  for (int r = 0; r < kRounds; ++r) {
    Transform(key, next);
    next[0] ^= kRoundConstants[r];
    for (int i = 0; i < 8; ++i) key[i] = next[i];
    Transform(state, next);
    for (int i = 0; i < 8; ++i) state[i] = next[i] ^ key[i];
  }
  for (int i = 0; i < 8; ++i) FState[i] ^= state[i] ^ block[i];
}

void TCryptoWhirlpool::GetDigest(void* digest, int size) {
  CheckDigestSize(size);
  PadMessage(32, false);
  Byte* out = static_cast<Byte*>(digest);
  for (int i = 0; i < 8; ++i)
    for (int t = 0; t < 8; ++t) out[8 * i + t] = ByteOf(FState[i], t);
}
