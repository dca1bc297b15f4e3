// SHA-1: the portable compression and, where the processor has them, its SHA instructions.
#include <bit>
#include <utility>

#include "report_output/crypto_byte_order.h"
#include "report_output/crypto_cpu.h"
#include "report_output/crypto_hash.h"

#ifdef CRYPTO_X86_INSTRUCTIONS
#include <immintrin.h>
#endif

namespace {

// Twenty rounds share one function and constant; `e` and `b` are the words a round changes.
template <int Stage>
inline void Sha1Round(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t d,
                      std::uint32_t& e, std::uint32_t w) {
  if constexpr (Stage == 0)
    e += std::rotl(a, 5) + (d ^ (b & (c ^ d))) + 0x5a827999 + w;
  else if constexpr (Stage == 1)
    e += std::rotl(a, 5) + (b ^ c ^ d) + 0x6ed9eba1 + w;
  else if constexpr (Stage == 2)
    e += std::rotl(a, 5) + ((b & c) | (d & (b | c))) + 0x8f1bbcdc + w;
  else
    e += std::rotl(a, 5) + (b ^ c ^ d) + 0xca62c1d6 + w;
  b = std::rotl(b, 30);
}

// The message word of round i; from round 16 on the schedule is kept in a ring of 16 words.
inline std::uint32_t Sha1Word(std::uint32_t w[16], int i) {
  if (i < 16) return w[i];
  w[i & 15] = std::rotl(w[(i + 13) & 15] ^ w[(i + 8) & 15] ^ w[(i + 2) & 15] ^ w[i & 15], 1);
  return w[i & 15];
}

// Five rounds, after which the five words are back in their places.
template <int Stage>
inline void Sha1FiveRounds(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c,
                           std::uint32_t& d, std::uint32_t& e, std::uint32_t w[16], int i) {
  Sha1Round<Stage>(a, b, c, d, e, Sha1Word(w, i));
  Sha1Round<Stage>(e, a, b, c, d, Sha1Word(w, i + 1));
  Sha1Round<Stage>(d, e, a, b, c, Sha1Word(w, i + 2));
  Sha1Round<Stage>(c, d, e, a, b, Sha1Word(w, i + 3));
  Sha1Round<Stage>(b, c, d, e, a, Sha1Word(w, i + 4));
}

void Sha1Block(std::uint32_t state[5], const Byte* chunk) {
  std::uint32_t w[16];
  for (int i = 0; i < 16; ++i) w[i] = LoadBE32(chunk + 4 * i);
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (int i = 0; i < 20; i += 5) Sha1FiveRounds<0>(a, b, c, d, e, w, i);
  for (int i = 20; i < 40; i += 5) Sha1FiveRounds<1>(a, b, c, d, e, w, i);
  for (int i = 40; i < 60; i += 5) Sha1FiveRounds<2>(a, b, c, d, e, w, i);
  for (int i = 60; i < 80; i += 5) Sha1FiveRounds<3>(a, b, c, d, e, w, i);
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

#ifdef CRYPTO_X86_INSTRUCTIONS

#define SHA_TARGET __attribute__((target("sha,sse4.1")))

// Rounds 4K .. 4K+3. m[K % 4] holds their four message words; the others are being expanded
// towards the words of the groups to come. `e0` and `e1` take turns: one carries E into the
// rounds, the other keeps the ABCD they started from, which gives the next group's E.
template <int K>
SHA_TARGET inline void Sha1Group(__m128i& abcd, __m128i& e0, __m128i& e1, __m128i m[4]) {
  const __m128i words = m[K % 4];
  __m128i& eIn = K % 2 == 0 ? e0 : e1;
  __m128i& eNext = K % 2 == 0 ? e1 : e0;
  eIn = K == 0 ? _mm_add_epi32(eIn, words) : _mm_sha1nexte_epu32(eIn, words);
  eNext = abcd;
  abcd = _mm_sha1rnds4_epu32(abcd, eIn, K / 5);
  if constexpr (K >= 3 && K <= 18) m[(K + 1) % 4] = _mm_sha1msg2_epu32(m[(K + 1) % 4], words);
  if constexpr (K >= 2 && K <= 17) m[(K + 2) % 4] = _mm_xor_si128(m[(K + 2) % 4], words);
  if constexpr (K >= 1 && K <= 16) m[(K + 3) % 4] = _mm_sha1msg1_epu32(m[(K + 3) % 4], words);
}

template <int... K>
SHA_TARGET inline void Sha1AllGroups(__m128i& abcd, __m128i& e0, __m128i& e1, __m128i m[4],
                                     std::integer_sequence<int, K...>) {
  (Sha1Group<K>(abcd, e0, e1, m), ...);
}

SHA_TARGET inline __m128i Load128(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

SHA_TARGET void Sha1BlockWithCpu(std::uint32_t state[5], const Byte* chunk) {
  // The instructions take A (and the first message word) in the highest lane.
  const __m128i abcdStart = _mm_shuffle_epi32(Load128(state), 0x1B);
  const __m128i eStart = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
  // Reversing all sixteen bytes gives big-endian words with the first in the highest lane.
  const __m128i order = _mm_set_epi64x(0x0001020304050607, 0x08090a0b0c0d0e0f);
  __m128i m[4];
  for (int i = 0; i < 4; ++i) m[i] = _mm_shuffle_epi8(Load128(chunk + 16 * i), order);
  __m128i abcd = abcdStart, e0 = eStart, e1;
  Sha1AllGroups(abcd, e0, e1, m, std::make_integer_sequence<int, 20>());
  e0 = _mm_sha1nexte_epu32(e0, eStart);
  abcd = _mm_add_epi32(abcd, abcdStart);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
  state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}

#endif

}  // namespace

TCryptoSHA1::TCryptoSHA1() : TCryptoHash(64), FUseCpu(TCryptoCpu::UseSha()) {
  TCryptoSHA1::Reset();
}

void TCryptoSHA1::Reset() {
  TCryptoHash::Reset();
  FState[0] = 0x67452301;
  FState[1] = 0xefcdab89;
  FState[2] = 0x98badcfe;
  FState[3] = 0x10325476;
  FState[4] = 0xc3d2e1f0;
}

void TCryptoSHA1::ProcessChunk(const Byte* chunk) {
#ifdef CRYPTO_X86_INSTRUCTIONS
  if (FUseCpu) return Sha1BlockWithCpu(FState, chunk);
#endif
  Sha1Block(FState, chunk);
}

void TCryptoSHA1::GetDigest(void* digest, int size) {
  CheckDigestSize(size);
  PadMessage(8, false);
  for (int i = 0; i < 5; ++i) StoreBE32(static_cast<Byte*>(digest) + 4 * i, FState[i]);
}
