// The window system's MulDiv on every platform, so that layout computed on the host gives the
// pixels the system gives.
#pragma once

#include <cstdint>

// a * b / c with a 64-bit product, rounded half away from zero; -1 for a zero divisor or a
// result outside -2147483647 .. 2147483647, as the system answers.
std::int32_t SysMulDiv(std::int32_t a, std::int32_t b, std::int32_t c);
