// Whether the hashes and ciphers may use the processor's cryptographic instructions. The
// portable code gives the same results; tests turn the instructions off to reach it.
#pragma once

// Instructions of the x86 family, looked for at run time.
#if defined(__x86_64__) || defined(__i386__)
#define CRYPTO_X86_INSTRUCTIONS 1
#endif

struct TCryptoCpu {
  // Read when a hash or cipher object is made.
  static inline bool Allowed = true;

  // The processor has the instructions and `Allowed` is set.
  static bool UseAes();
  static bool UseSha();
};
