// Where glow windows lie around their rectangle, and the ids glows are known by.
#include "skin/windows/glowgeometry.h"

#include <gtest/gtest.h>

TEST(GlowGeometry, TheImageBordersLieOutsideAndTheMarginInside) {
  const TRect control{100, 50, 180, 75};
  struct Case {
    std::int32_t margin;
    TRect expected;
  };
  // Borders WL 8, WT 6, WR 4, WB 2.
  for (const Case& c : {Case{0, {92, 44, 184, 77}},
                        Case{3, {95, 47, 181, 74}},
                        // A margin as wide as the left border starts the image at the
                        // control's left edge.
                        Case{8, {100, 52, 176, 69}}}) {
    EXPECT_EQ(GlowWindowBounds(control, 8, 6, 4, 2, c.margin), c.expected) << c.margin;
  }
}

TEST(GlowGeometry, IdsAreNeverGivenTwiceNotEvenAfterAClear) {
  int a = 0, b = 0, c = 0, d = 0, e = 0;
  TacGlowSlots<int> slots;
  EXPECT_EQ(slots.Add(&a), 0);
  EXPECT_EQ(slots.Add(&b), 1);
  EXPECT_EQ(slots.Add(&c), 2);
  EXPECT_EQ(slots.Take(1), &b);
  EXPECT_EQ(slots.Take(1), nullptr) << "an emptied slot stays empty";
  EXPECT_EQ(slots.Add(&d), 3);
  EXPECT_EQ(slots.At(2), &c);
  EXPECT_EQ(slots.TakeAll(), (std::vector<int*>{&a, &c, &d}));
  // A stale id kept over the clear meets nothing, and the numbering goes on.
  EXPECT_EQ(slots.Add(&e), 4);
  EXPECT_EQ(slots.At(1), nullptr);
  EXPECT_EQ(slots.Take(0), nullptr);
  EXPECT_EQ(slots.At(4), &e);
  EXPECT_EQ(slots.At(-1), nullptr);
  EXPECT_EQ(slots.At(5), nullptr);
}
