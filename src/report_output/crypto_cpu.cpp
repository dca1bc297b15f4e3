// Run-time detection of the processor's AES and SHA instructions.
#include "report_output/crypto_cpu.h"

namespace {

#ifdef CRYPTO_X86_INSTRUCTIONS
bool Detect(bool sha) {
  __builtin_cpu_init();
  if (sha) return __builtin_cpu_supports("sha") && __builtin_cpu_supports("sse4.1");
  return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse2");
}
#else
bool Detect(bool) { return false; }
#endif

}  // namespace

bool TCryptoCpu::UseAes() {
  static const bool present = Detect(false);
  return Allowed && present;
}

bool TCryptoCpu::UseSha() {
  static const bool present = Detect(true);
  return Allowed && present;
}
