// Run-time detection of the processor's AES and SHA instructions.
#include "report_output/crypto_cpu.h"

#ifdef CRYPTO_X86_INSTRUCTIONS
#include <cpuid.h>
#endif

namespace {

#ifdef CRYPTO_X86_INSTRUCTIONS
// Asked of the processor itself: not every compiler's built-in check knows the SHA extension.
bool Detect(bool sha) {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  const bool sse2 = edx & bit_SSE2, sse41 = ecx & bit_SSE4_1, aes = ecx & bit_AES;
  if (!sha) return aes && sse2;
  unsigned leaf7b = 0;
  if (!__get_cpuid_count(7, 0, &eax, &leaf7b, &ecx, &edx)) return false;
  return (leaf7b & bit_SHA) && sse41;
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
