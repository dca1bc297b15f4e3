// MulDiv cases with the answers the window system gives: halves in every sign combination, a zero
// factor against a negative one, products past 32 bits, the smallest integer, results too large,
// and a zero divisor. The host checks the twin against the answers, Wine checks the system too.
#pragma once

#include <cstdint>

struct TMulDivCase {
  std::int32_t a, b, c, expected;
};

inline constexpr TMulDivCase MulDivCases[] = {
    {10, 66, 100, 7},           {45, 50, 90, 25},          {1, 1, 2, 1},
    {-1, 1, 2, -1},             {1, -1, 2, -1},            {-1, -1, 2, 1},
    {1, 1, -2, -1},             {-1, 1, -2, 1},            {3, 1, 2, 2},
    {5, 1, 4, 1},               {7, 1, 4, 2},              {-7, 1, 4, -2},
    {0, -5, 3, 0},              {0, 5, -3, 0},             {99, 49, 99, 49},
    {50, 100, 50, 100},         {100000, 100000, 3, -1},   {100000, 100000, 7, 1428571429},
    {65536, 65536, 65536, 65536}, {2147483647, 2, 2, 2147483647},
    {-2147483647 - 1, 1, 1, -1}, {-2147483647 - 1, 1, -1, -1},
    {-2147483647 - 1, 1, 2, -1073741824}, {2147483647, 2147483647, 2147483647, 2147483647},
    {5, 3, 0, -1},              {0, 0, 0, -1},             {-2147483647, 1, 1, -2147483647},
};
