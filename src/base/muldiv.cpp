// The window system's MulDiv on every platform.
#include "base/muldiv.h"

std::int32_t SysMulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0) return -1;
  // The system makes the divisor positive by negating the multiplicand; in 64 bits that cannot
  // overflow for the smallest integer.
  std::int64_t multiplicand = a;
  std::int64_t divisor = c;
  if (divisor < 0) {
    multiplicand = -multiplicand;
    divisor = -divisor;
  }
  const std::int64_t product = multiplicand * b;
  // Which way to round follows the signs of the factors, as in the system.
  const std::int64_t result = (multiplicand < 0) == (b < 0) ? (product + divisor / 2) / divisor
                                                            : (product - divisor / 2) / divisor;
  if (result > 2147483647 || result < -2147483647) return -1;
  return static_cast<std::int32_t>(result);
}
