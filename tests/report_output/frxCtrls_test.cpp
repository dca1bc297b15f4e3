// The flat controls' arithmetic: mixed colours, drop-down heights and scroll positions.
#include "report_output/frxCtrls.h"

#include <gtest/gtest.h>

#include "base/colors.h"

// Weights above 100 are read as per mille, so 300 means 30%. The weight is the first colour's
// share, and each channel rounds half up: 255 × 99 gives 252, which is 0xFC.
TEST(FlatControls, MixColorsByPercentAndPerMille) {
  struct Case {
    TColor c1, c2;
    int weight;
    TColor mixed;
  } cases[] = {
      {clWhite, clBlack, 30, 0x4D4D4D},    // (255 * 30 + 50) div 100 = 77
      {clWhite, clBlack, 300, 0x4D4D4D},   // the same share through D = 1000
      {clWhite, clBlack, 0, clBlack},
      {clWhite, clBlack, 99, 0xFCFCFC},
      {0x0000FF, 0xFF0000, 50, 0x800080},  // halves round up: (255 * 50 + 50) div 100 = 128
  };
  for (const Case& c : cases)
    EXPECT_EQ(MixColors(c.c1, c.c2, c.weight), c.mixed) << std::hex << c.c1 << " " << c.weight;
  // System colours are resolved first.
  EXPECT_EQ(MixColors(clBtnFace, clWindow, 30),
            MixColors(ColorToRGB(clBtnFace), ColorToRGB(clWindow), 30));
}

TEST(FlatControls, DropDownHeight) {
  // The result is the first argument times the third, capped at the second, plus 2: 13 × 8 + 2 =
  // 106 and 13 × 3 + 2 = 41. A count or cap of 0 still gives one row, 15.
  EXPECT_EQ(DropDownHeight(13, 8, 8), 106);
  EXPECT_EQ(DropDownHeight(13, 8, 20), 106);
  EXPECT_EQ(DropDownHeight(13, 8, 3), 41);
  EXPECT_EQ(DropDownHeight(13, 8, 0), 15);
  EXPECT_EQ(DropDownHeight(13, 0, 5), 15);
  EXPECT_EQ(MinWord(3, 0xFFFF), 3);
  // -1 cast to 16 bits is 0xFFFF, so 4 is the smaller value.
  EXPECT_EQ(MinWord(static_cast<std::uint16_t>(-1), 4), 4);
}

TEST(FlatControls, ScrollPositionsStayInTheRange) {
  // With 500 and 200 as the first two values, positions stay within 0..300. ScrollBarMax gives the
  // first value, or 0 when the second value exceeds it.
  const TfrxScrollAxis axis{500, 200, 100};
  EXPECT_EQ(axis.Clamp(10000), 300);
  EXPECT_EQ(axis.Clamp(-5), 0);
  EXPECT_EQ(axis.Clamp(120), 120);
  EXPECT_EQ(axis.ScrollBarMax(), 500);
  const TfrxScrollAxis wholeOnView{500, 800, 0};
  EXPECT_EQ(wholeOnView.Clamp(10000), 0);
  EXPECT_EQ(wholeOnView.ScrollBarMax(), 0);
}

TEST(FlatControls, ScrollNotificationsAskForTheirPositions) {
  const TfrxScrollAxis axis{500, 200, 100};
  struct Case {
    TfrxScrollCode code;
    std::optional<int> target;
  } cases[] = {
      {TfrxScrollCode::LineUp, 92},         {TfrxScrollCode::LineDown, 108},
      {TfrxScrollCode::PageUp, -200},       {TfrxScrollCode::PageDown, 400},
      {TfrxScrollCode::ThumbPosition, 77},  {TfrxScrollCode::ThumbTrack, 77},
      {TfrxScrollCode::Top, 0},             {TfrxScrollCode::Bottom, 500},
      {TfrxScrollCode::EndScroll, std::nullopt},
  };
  // From position 100, lines move by 8 and pages by 300 without clamping, so PageUp gives -200.
  // Thumb codes take 77, Bottom gives 500, and EndScroll asks for no position.
  for (const Case& c : cases)
    EXPECT_EQ(axis.Target(c.code, 77, 8, 300), c.target) << static_cast<int>(c.code);
}
