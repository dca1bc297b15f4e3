// The control-kind sets as tables, and the background-variation bits of a section.
#include "skin/engine/skincommands.h"

#include <gtest/gtest.h>

namespace {

TEST(SkinCommands, KindSets) {
  struct Case {
    TKindSet Set;
    std::vector<int> In, Out;
  };
  // In and Out hold kinds at the edges of each set's ranges and just next to them.
  const Case cases[] = {
      {TKindSet::NoHover, {19, 51, 74, 110, 141, 161}, {18, 20, 50, 75, 140, 162}},
      {TKindSet::FocusHot, {2, 18, 76, 85, 132, 140, 231}, {1, 19, 75, 86, 141, 230}},
      {TKindSet::EditColor, {2, 18, 76, 84, 132, 140, 231}, {85, 19, 230}},
      {TKindSet::NoHotBackground, {51, 54, 56, 59, 74, 110, 141, 143, 151, 161, 226},
       {52, 53, 55, 60, 142, 144, 225}},
      {TKindSet::FrameRefresh, {7, 8, 10, 14, 78, 83, 85, 231}, {9, 11, 79, 84, 230}},
  };
  for (const Case& c : cases) {
    for (int k : c.In) EXPECT_TRUE(KindInSet(c.Set, k)) << int(c.Set) << " " << k;
    for (int k : c.Out) EXPECT_FALSE(KindInSet(c.Set, k)) << int(c.Set) << " " << k;
    // -1 and 256 lie outside the kind range and must be in no set.
    EXPECT_FALSE(KindInSet(c.Set, -1));
    EXPECT_FALSE(KindInSet(c.Set, 256));
  }
  EXPECT_EQ(SkinCommandWParam(SKINCMD_REPAINTIFMOVED, 1), 0x140001u);
}

TEST(SkinCommands, BackgroundVariesWithTheTextureAndTheGradient) {
  struct Case {
    std::int32_t DrawMode, ImagePercent, GradientMode, GradientPercent;
    std::uint16_t Type;
    bool Height, Width;
  };
  // A texture counts only while ImagePercent is above 0, and its draw mode decides the bits. For
  // example, mode 1 at 50 gives 0xF4, which depends on both height and width. Gradient mode 0
  // gives height, 1 width, and 2 both, but only while GradientPercent is above 0.
  const Case cases[] = {
      {0, 50, -1, 0, 0xF0, false, false}, {1, 50, -1, 0, 0xF4, true, true},
      {4, 50, -1, 0, 0x24, false, false}, {9, 50, -1, 0, 0x44, false, false},
      {1, 0, -1, 0, 0x00, false, false},  {3, 0, 0, 20, 0x02, true, false},
      {3, 0, 1, 20, 0x01, false, true},   {3, 0, 2, 20, 0x03, true, true},
      {3, 0, 2, 0, 0x00, false, false},
  };
  for (const Case& c : cases) {
    TacSkinContent skin;
    // A PANEL section with three states. Its state 0 gets an 8 x 8 texture through TextureIndex.
    std::int32_t s = skin.AddNewSection(u"PANEL", -1, 0, 0, 0, 3);
    std::int32_t t = skin.MakeNewItem(s, u"PATTERN", u"PANEL", itisaTexture, Rect(0, 0, 8, 8), 1,
                                      c.DrawMode, 0);
    TsGenState& state = skin.gd[s].Props[0];
    state.TextureIndex = t;
    state.ImagePercent = c.ImagePercent;
    state.GradientPercent = c.GradientPercent;
    if (c.GradientMode >= 0) state.GradientArray = {TsGradPoint{0, c.GradientMode, 0, 0}};
    const std::uint16_t type = SectionBGType(skin, s);
    EXPECT_EQ(type, c.Type) << c.DrawMode << " " << c.GradientMode;
    EXPECT_EQ(BGDependsOnHeight(type), c.Height) << type;
    EXPECT_EQ(BGDependsOnWidth(type), c.Width) << type;
  }
  // A skin with no sections gives type 0 for section 0.
  EXPECT_EQ(SectionBGType(TacSkinContent(), 0), 0);
}

}  // namespace
