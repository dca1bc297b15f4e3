// The task bar's thumbnail size: a picture fitted into the box the desktop asks for.
#include "skin/windows/thumbnails.h"

#include <gtest/gtest.h>

namespace {

TEST(Thumbnails, APictureFitsTheBoxKeepingItsProportionsToTheNearestEvenHalf) {
  const struct {
    std::int32_t W, H, MaxW, MaxH;
    TSize Expected;
  } cases[] = {
      {400, 300, 200, 100, {133, 100}},  // a wide box: full height
      {400, 300, 200, 200, {200, 150}},  // a tall box: full width
      {400, 300, 400, 300, {400, 300}},
      {3, 2, 100, 1, {2, 1}},            // 1.5 goes to 2
      {5, 2, 100, 1, {2, 1}},            // 2.5 goes to 2
      {0, 300, 200, 100, {0, 0}},
      {400, 300, 0, 100, {0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(FitThumbnail(c.W, c.H, c.MaxW, c.MaxH), c.Expected) << c.W << "x" << c.H;
}

}  // namespace
