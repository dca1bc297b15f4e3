// AES of FIPS-197 with round tables derived at compile time from the field arithmetic, the
// processor's AES instructions where it has them, and the key schedules for both directions.
#include "report_output/crypto_aes.h"

#include <array>
#include <bit>
#include <string>

#include "report_output/crypto_byte_order.h"
#include "report_output/crypto_cpu.h"

#ifdef CRYPTO_X86_INSTRUCTIONS
#include <immintrin.h>
#endif

namespace {

// Product in GF(2^8) with the reduction polynomial x^8 + x^4 + x^3 + x + 1.
constexpr unsigned GfMul(unsigned a, unsigned b) {
  unsigned r = 0;
  for (; b != 0; b >>= 1) {
    if (b & 1) r ^= a;
    a <<= 1;
    if (a & 0x100) a ^= 0x11B;
  }
  return r;
}

// The multiplicative inverse through powers of the generator 3 (x^-1 = 3^(255 - log3 x)), with 0
// mapped to 0, followed by the affine transformation. Raising each byte to the 254th power
// instead took more evaluation steps than clang allows a constant.
constexpr std::array<Byte, 256> MakeSBox() {
  std::array<unsigned, 255> power = {};
  std::array<unsigned, 256> log = {};
  for (unsigned i = 0, p = 1; i < 255; ++i, p = GfMul(p, 3)) {
    power[i] = p;
    log[p] = i;
  }
  std::array<Byte, 256> s = {};
  for (unsigned x = 0; x < 256; ++x) {
    const unsigned inverse = x == 0 ? 0 : power[(255 - log[x]) % 255];
    unsigned b = inverse;
    for (int k = 1; k <= 4; ++k) b ^= ((inverse << k) | (inverse >> (8 - k))) & 0xFF;
    s[x] = Byte(b ^ 0x63);
  }
  return s;
}

constexpr std::array<Byte, 256> kSBox = MakeSBox();

constexpr std::array<Byte, 256> MakeInverseSBox() {
  std::array<Byte, 256> s = {};
  for (int x = 0; x < 256; ++x) s[kSBox[x]] = Byte(x);
  return s;
}

constexpr std::array<Byte, 256> kInverseSBox = MakeInverseSBox();

constexpr std::uint32_t Column(unsigned b0, unsigned b1, unsigned b2, unsigned b3) {
  return std::uint32_t(b0) << 24 | std::uint32_t(b1) << 16 | std::uint32_t(b2) << 8 | b3;
}

using RoundTables = std::array<std::array<std::uint32_t, 256>, 4>;

// kTe[k][x]: SubBytes and MixColumns of byte x in row k of a column; kTd[k][x] the same for
// InvSubBytes and InvMixColumns.
constexpr RoundTables MakeTables(bool inverse) {
  RoundTables t = {};
  for (unsigned x = 0; x < 256; ++x) {
    const unsigned s = inverse ? kInverseSBox[x] : kSBox[x];
    const std::uint32_t column = inverse
                                     ? Column(GfMul(s, 14), GfMul(s, 9), GfMul(s, 13), GfMul(s, 11))
                                     : Column(GfMul(s, 2), s, s, GfMul(s, 3));
    for (int k = 0; k < 4; ++k) t[k][x] = std::rotr(column, 8 * k);
  }
  return t;
}

constexpr RoundTables kTe = MakeTables(false);
constexpr RoundTables kTd = MakeTables(true);

inline unsigned B0(std::uint32_t w) { return w >> 24; }
inline unsigned B1(std::uint32_t w) { return (w >> 16) & 0xFF; }
inline unsigned B2(std::uint32_t w) { return (w >> 8) & 0xFF; }
inline unsigned B3(std::uint32_t w) { return w & 0xFF; }

std::uint32_t SubWord(std::uint32_t w) {
  return Column(kSBox[B0(w)], kSBox[B1(w)], kSBox[B2(w)], kSBox[B3(w)]);
}

std::uint32_t InvMixColumn(std::uint32_t w) {
  // kTd undoes the S-box as well, so the bytes go through the S-box first.
  return kTd[0][kSBox[B0(w)]] ^ kTd[1][kSBox[B1(w)]] ^ kTd[2][kSBox[B2(w)]] ^ kTd[3][kSBox[B3(w)]];
}

// Column c of a round's output takes row k from input column c + k * Shift: ShiftRows moves the
// rows left (Shift 1), InvShiftRows right (Shift 3).
template <int Shift>
inline std::uint32_t RowSource(const std::uint32_t in[4], int c, int k) {
  return in[(c + k * Shift) & 3];
}

// -O2 leaves the loops over the four columns rolled, which keeps the state out of registers.
template <int Shift>
inline void InnerRound(const RoundTables& t, const std::uint32_t in[4], std::uint32_t out[4],
                       const Byte* rk) {
#pragma GCC unroll 4
  for (int c = 0; c < 4; ++c)
    out[c] = t[0][B0(RowSource<Shift>(in, c, 0))] ^ t[1][B1(RowSource<Shift>(in, c, 1))] ^
             t[2][B2(RowSource<Shift>(in, c, 2))] ^ t[3][B3(RowSource<Shift>(in, c, 3))] ^
             LoadBE32(rk + 4 * c);
}

// The last round: S-box and row shift only.
template <int Shift>
inline std::uint32_t SubColumn(const std::array<Byte, 256>& sbox, const std::uint32_t in[4],
                               int c) {
  return Column(sbox[B0(RowSource<Shift>(in, c, 0))], sbox[B1(RowSource<Shift>(in, c, 1))],
                sbox[B2(RowSource<Shift>(in, c, 2))], sbox[B3(RowSource<Shift>(in, c, 3))]);
}

// The whole cipher (or inverse cipher) over one block; the last round has no column mixing.
template <int Shift>
void CryptBlock(const RoundTables& t, const std::array<Byte, 256>& sbox, const Byte (*rk)[16],
                int rounds, Byte* out, const Byte* in) {
  std::uint32_t s[4], u[4];
#pragma GCC unroll 4
  for (int c = 0; c < 4; ++c) s[c] = LoadBE32(in + 4 * c) ^ LoadBE32(rk[0] + 4 * c);
  // Two rounds per pass, so that the state never has to be copied.
  for (int r = 1; r < rounds - 1; r += 2) {
    InnerRound<Shift>(t, s, u, rk[r]);
    InnerRound<Shift>(t, u, s, rk[r + 1]);
  }
  InnerRound<Shift>(t, s, u, rk[rounds - 1]);
#pragma GCC unroll 4
  for (int c = 0; c < 4; ++c)
    StoreBE32(out + 4 * c, SubColumn<Shift>(sbox, u, c) ^ LoadBE32(rk[rounds] + 4 * c));
}

#ifdef CRYPTO_X86_INSTRUCTIONS

inline __attribute__((target("aes,sse2"))) __m128i LoadBlock(const Byte* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline __attribute__((target("aes,sse2"))) void StoreBlock(Byte* p, __m128i block) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), block);
}

// The round keys are the same bytes the tables use; the instructions do one round each.
__attribute__((target("aes,sse2"))) void EncryptWithCpu(const Byte (*rk)[16], int rounds,
                                                        Byte* out, const Byte* in) {
  __m128i s = _mm_xor_si128(LoadBlock(in), LoadBlock(rk[0]));
  for (int r = 1; r < rounds; ++r) s = _mm_aesenc_si128(s, LoadBlock(rk[r]));
  StoreBlock(out, _mm_aesenclast_si128(s, LoadBlock(rk[rounds])));
}

__attribute__((target("aes,sse2"))) void DecryptWithCpu(const Byte (*rk)[16], int rounds,
                                                        Byte* out, const Byte* in) {
  __m128i s = _mm_xor_si128(LoadBlock(in), LoadBlock(rk[0]));
  for (int r = 1; r < rounds; ++r) s = _mm_aesdec_si128(s, LoadBlock(rk[r]));
  StoreBlock(out, _mm_aesdeclast_si128(s, LoadBlock(rk[rounds])));
}

#endif

}  // namespace

TCryptoAES::TCryptoAES(const Bytes& key) {
  if (key.size() != 16 && key.size() != 24 && key.size() != 32)
    throw ECryptoAESInvalidKeyLength(u"AES-" + AsciiToString(std::to_string(key.size() * 8)) +
                                     u" is undefined");
  FUseCpu = TCryptoCpu::UseAes();
  const int nk = static_cast<int>(key.size() / 4);
  FNr = nk + 6;

  // The key schedule in words of four bytes, the first byte highest.
  const int words = 4 * (FNr + 1);
  std::uint32_t w[4 * 15];
  for (int i = 0; i < nk; ++i) w[i] = LoadBE32(key.data() + 4 * i);
  unsigned rcon = 1;
  for (int i = nk; i < words; ++i) {
    std::uint32_t temp = w[i - 1];
    if (i % nk == 0) {
      temp = SubWord(std::rotl(temp, 8)) ^ std::uint32_t(rcon) << 24;
      rcon = GfMul(rcon, 2);
    } else if (nk > 6 && i % nk == 4) {
      temp = SubWord(temp);
    }
    w[i] = w[i - nk] ^ temp;
  }
  for (int round = 0; round <= FNr; ++round) {
    for (int c = 0; c < 4; ++c) {
      StoreBE32(FW[round] + 4 * c, w[4 * round + c]);
      const std::uint32_t d = w[4 * (FNr - round) + c];
      StoreBE32(FDW[round] + 4 * c, round == 0 || round == FNr ? d : InvMixColumn(d));
    }
  }
}

void TCryptoAES::Encrypt(void* output, const void* input) const {
  Byte* out = static_cast<Byte*>(output);
  const Byte* in = static_cast<const Byte*>(input);
#ifdef CRYPTO_X86_INSTRUCTIONS
  if (FUseCpu) return EncryptWithCpu(FW, FNr, out, in);
#endif
  CryptBlock<1>(kTe, kSBox, FW, FNr, out, in);
}

void TCryptoAES::Decrypt(void* output, const void* input) const {
  Byte* out = static_cast<Byte*>(output);
  const Byte* in = static_cast<const Byte*>(input);
#ifdef CRYPTO_X86_INSTRUCTIONS
  if (FUseCpu) return DecryptWithCpu(FDW, FNr, out, in);
#endif
  CryptBlock<3>(kTd, kInverseSBox, FDW, FNr, out, in);
}
