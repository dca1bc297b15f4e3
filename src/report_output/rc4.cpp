// RC4: key schedule and key stream.
#include "report_output/rc4.h"

#include <utility>

// The key is repeated across the 256 rounds: a 5-byte key is used 51 times over, and its first
// byte once more.
void TfrxRC4::Start(const void* key, std::size_t keyLength) {
  if (keyLength < 1 || keyLength > 256) return;
  const Byte* k = static_cast<const Byte*>(key);
  for (int i = 0; i < 256; ++i) FKey[i] = Byte(i);
  Byte j = 0;
  for (int i = 0; i < 256; ++i) {
    j = Byte(j + FKey[i] + k[i % keyLength]);
    std::swap(FKey[i], FKey[j]);
  }
}

void TfrxRC4::Crypt(const void* source, void* target, std::size_t length) {
  const Byte* in = static_cast<const Byte*>(source);
  Byte* out = static_cast<Byte*>(target);
  Byte i = 0, j = 0;
  for (std::size_t k = 0; k < length; ++k) {
    i = Byte(i + 1);
    j = Byte(j + FKey[i]);
    std::swap(FKey[i], FKey[j]);
    // Byte() keeps each sum modulo 256, so 200 + 100 indexes entry 44.
    out[k] = in[k] ^ FKey[Byte(FKey[i] + FKey[j])];
  }
}
