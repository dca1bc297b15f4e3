// The address sanitizer sees the blocks of `operator new` in its own builds, under either
// compiler: the block pool stands aside there, or overflows inside its slabs go unseen.
#include <cstddef>
#include <cstring>

#include <gtest/gtest.h>

#ifndef _WIN32
// The tests' own files compile without the sanitizers, so ask the run-time library whether it is
// there rather than the compiler.
extern "C" int __asan_address_is_poisoned(void const volatile* address) __attribute__((weak));

TEST(AddressSanitizer, WritingOneBytePastASmallNewBlockIsReported) {
  if (__asan_address_is_poisoned == nullptr) GTEST_SKIP() << "built without the address sanitizer";
  EXPECT_DEATH(
      {
        volatile std::size_t size = 8;
        auto* block = static_cast<char*>(::operator new(size));
        std::memset(block, 0, size + 1);  // the interceptor checks the range the call writes
        ::operator delete(block);
      },
      "heap-buffer-overflow");
}
#endif
