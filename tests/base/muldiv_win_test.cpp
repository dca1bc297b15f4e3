// The table of MulDiv answers is the system's own: checked against it under Wine.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/muldiv.h"
#include "base/muldiv_cases.h"

namespace {

TEST(SysMulDivWin, TheTableIsTheSystemsAnswers) {
  for (const auto& c : MulDivCases) {
    EXPECT_EQ(::MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
    EXPECT_EQ(SysMulDiv(c.a, c.b, c.c), ::MulDiv(c.a, c.b, c.c));
  }
}

}  // namespace
