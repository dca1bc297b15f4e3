// System colours resolve to the system's own, apart from the portable colour tests so that
// those never parse the Windows headers.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/colors.h"

namespace {

TEST(ColorsWin, SystemColoursAreTheSystems) {
  EXPECT_EQ(ColorToRGB(clBtnFace), TColor(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(ColorToRGB(clWindowText), TColor(GetSysColor(COLOR_WINDOWTEXT)));
}

}  // namespace
