// SHA-256 and the password hash built on it. The iteration count makes a stolen file's
// password slower to guess; the salt keeps equal passwords from having equal hashes.
#include "data/password_hash.h"

#include <array>
#include <cstdint>
#include <random>
#include <utility>

namespace {

// One constant per round, added in round i of Compress; its 64 entries match the 64 rounds there.
constexpr std::array<uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Rotates x right by n bits; every call here passes an n from 2 to 25, so neither shift reaches
// 32.
uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Mixes one 64-byte block into the eight-word state h. The block is read as sixteen big-endian
// words and widened to a 64-word schedule. Working copies of h then go through 64 rounds, and the
// copies are added back into h.
void Compress(std::array<uint32_t, 8>& h, const unsigned char* block) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
           uint32_t(block[4 * i + 2]) << 8 | block[4 * i + 3];
  }
  for (int i = 16; i < 64; ++i) {
    uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
  for (int i = 0; i < 64; ++i) {
    uint32_t t1 = k + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
    uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    k = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
  }
  h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += k;
}

// Two lowercase digits per byte, high nibble first, so 0xAF gives "af" and the text is twice as
// long as the input.
std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// SHA-256 of `size` bytes into `digest`, which may overlap the input: it is written last.
void Sha256Into(const unsigned char* data, size_t size, unsigned char* digest) {
  std::array<uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                               0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  size_t full = size / 64 * 64;
  for (size_t i = 0; i < full; i += 64) Compress(h, data + i);
  unsigned char tail[128] = {};
  size_t rest = size - full;
  for (size_t i = 0; i < rest; ++i) tail[i] = data[full + i];
  tail[rest] = 0x80;
  // Padding adds one 0x80 byte and an 8-byte length after the leftover bytes, and both fit in one
  // block only when fewer than 56 bytes are left over: 55 leftover bytes use one block, 60 use
  // two.
  size_t tailSize = rest < 56 ? 64 : 128;
  uint64_t bits = uint64_t(size) * 8;
  // The message length in bits, big-endian, fills the last eight bytes of the final padding block.
  for (int i = 0; i < 8; ++i) tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
  for (size_t i = 0; i < tailSize; i += 64) Compress(h, tail + i);
  for (size_t i = 0; i < h.size(); ++i)
    for (int s = 0; s < 4; ++s) digest[4 * i + s] = static_cast<unsigned char>(h[i] >> (24 - 8 * s));
}

// Eight 32-bit state words give 32 bytes.
constexpr size_t kDigestSize = 32;

}  // namespace

// Returns the raw 32-byte digest, not hex.
std::string Sha256(std::string_view data) {
  std::string digest(kDigestSize, '\0');
  Sha256Into(reinterpret_cast<const unsigned char*>(data.data()), data.size(),
             reinterpret_cast<unsigned char*>(digest.data()));
  return digest;
}

namespace {

// Rounds given to new records; SetPasswordRounds swaps it and MakePasswordRecord reads it.
int gPasswordRounds = kPasswordRounds;

std::string HashPassword(StringView password, const std::string& saltHex, int rounds) {
  // Each round hashes the last digest followed by the salt. They share one buffer, the digest
  // written over its front: a round allocates nothing, and a check costs the user less.
  std::string round = Sha256(saltHex + StringToUtf8(password)) + saltHex;
  auto* bytes = reinterpret_cast<unsigned char*>(round.data());
  // With the 16-byte salt that MakePasswordRecord draws, the buffer is 32 digest bytes plus 32 hex
  // characters, 64 bytes in all. Each round therefore compresses two blocks: the data and a
  // padding block.
  for (int i = 0; i < rounds; ++i) Sha256Into(bytes, round.size(), bytes);
  return ToHex(std::string_view(round).substr(0, kDigestSize));
}

}  // namespace

// Example: a first call with 100 returns kPasswordRounds, and records made after it get 100
// rounds.
int SetPasswordRounds(int rounds) { return std::exchange(gPasswordRounds, rounds); }

TPasswordRecord MakePasswordRecord(StringView password) {
  std::random_device device;
  std::string salt;
  // Sixteen draws, each keeping only its low byte, give 32 hex characters of salt.
  for (int i = 0; i < 16; ++i) salt += static_cast<char>(device() & 0xFF);
  TPasswordRecord record{ToHex(salt), {}, gPasswordRounds};
  // Hashed with the record's own salt and rounds, the same inputs that CheckPassword reads back.
  record.HashHex = HashPassword(password, record.SaltHex, record.Rounds);
  return record;
}

bool CheckPassword(StringView password, const TPasswordRecord& record) {
  if (record.Rounds < 1 || record.Rounds > kMostPasswordRounds) return false;
  return HashPassword(password, record.SaltHex, record.Rounds) == record.HashHex;
}
