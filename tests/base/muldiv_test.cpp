// The MulDiv twin gives the answers the window system gives (muldiv_cases.h).
#include "base/muldiv.h"

#include <gtest/gtest.h>

#include "base/muldiv_cases.h"

namespace {

TEST(SysMulDiv, AnswersAsTheSystemDoes) {
  for (const auto& c : MulDivCases)
    EXPECT_EQ(SysMulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

}  // namespace
