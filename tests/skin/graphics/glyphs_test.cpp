// Arrows, glyph strips with their reflection, and the glyph-caption layout.
#include "skin/graphics/glyphs.h"

#include <gtest/gtest.h>

#include "skin/graphics/bitmap_fixture.h"
#include "skin/graphics/glyphlayout.h"

namespace {

// The rows of a bitmap as text: '#' where the pixel differs from the background.
std::vector<std::string> Picture(const TGuardedBitmap& bmp, std::uint32_t background) {
  std::vector<std::string> rows;
  for (int y = 0; y < bmp.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bmp.Width(); ++x) row += bmp.At(x, y) == background ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

TEST(ArrowGlyph, SolidArrowsInTheirBoxes) {
  TGuardedBitmap up(9, 6);
  DrawArrowGlyph(up.View(), 0xFF0000FF, {0, 0, 7, 4}, 1);
  EXPECT_EQ(Picture(up, 0xA5C3E1F7),
            (std::vector<std::string>{"...#.....", "..###....", ".#####...", "#######..", ".........",
                                      "........."}));
  EXPECT_EQ(up.At(3, 0), 0xFFFF0000u);

  TGuardedBitmap left(6, 9);
  DrawArrowGlyph(left.View(), clBlack, {0, 0, 4, 7}, 0);
  auto rows = Picture(left, 0xA5C3E1F7);
  EXPECT_EQ(rows[0], "......");
  EXPECT_EQ(rows[4], "####..");

  TGuardedBitmap tight(7, 4);  // the arrow would touch the last column and row
  DrawArrowGlyph(tight.View(), clBlack, {0, 0, 7, 4}, 3);
  EXPECT_EQ(Picture(tight, 0xA5C3E1F7), std::vector<std::string>(4, "......."));
}

TEST(SmoothArrow, FilledArrowsAreOnePixelSmaller) {
  TGuardedBitmap outlined(20, 20), filled(20, 20);
  outlined.Fill(0xFFFFFFFF);
  filled.Fill(0xFFFFFFFF);
  PaintSmoothArrow(outlined.View(), clBlack, clNone, {0, 0, 20, 20}, 3, 1, 6);
  PaintSmoothArrow(filled.View(), clBlack, clNone, {0, 0, 20, 20}, 3, 0, 6);
  auto extent = [](const TGuardedBitmap& b) {
    int top = 99, bottom = -1;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if (b.At(x, y) != 0xFFFFFFFF) top = std::min(top, y), bottom = std::max(bottom, y);
    return bottom - top;
  };
  EXPECT_EQ(extent(filled), extent(outlined) - 1);
  // Filled: the middle of the chevron is ink; outlined with no fill colour it stays white.
  EXPECT_EQ(filled.At(10, 9) & 0xFFFFFF, 0u);
  EXPECT_EQ(outlined.At(10, 8), 0xFFFFFFFFu);
  EXPECT_TRUE(outlined.GuardsIntact() && filled.GuardsIntact());

  // Down has its wide row on top, up (the same chevron mirrored) at the bottom.
  auto inkRows = [](const TGuardedBitmap& b) {
    std::vector<int> counts;
    for (int y = 0; y < b.Height(); ++y) {
      int n = 0;
      for (int x = 0; x < b.Width(); ++x) n += b.At(x, y) != 0xFFFFFFFF;
      if (n > 0) counts.push_back(n);
    }
    return counts;
  };
  TGuardedBitmap up(20, 20);
  up.Fill(0xFFFFFFFF);
  PaintSmoothArrow(up.View(), clBlack, clNone, {0, 0, 20, 20}, 1, 0, 6);
  auto downRows = inkRows(filled), upRows = inkRows(up);
  EXPECT_GT(downRows.front(), downRows.back());
  EXPECT_LT(upRows.front(), upRows.back());
}

TEST(GlyphStrip, PartChosenByState) {
  struct {
    int NumGlyphs;
    bool Enabled;
    int State, Down;
    bool Standard;
    int Part;
  } cases[] = {
      {1, true, 2, 1, false, 0}, {4, true, 2, 1, true, 3},  {4, true, 1, 0, true, 0},
      {4, true, 1, 0, false, 1}, {2, true, 2, 1, true, 0},  {2, true, 2, 1, false, 1},
      {3, true, 3, 0, true, 2},  {2, true, 3, 0, true, 0},  {4, false, 2, 1, true, 0},
      {4, true, 4, 0, true, -1},
  };
  for (const auto& c : cases) {
    StandardGlyphOrder = c.Standard;
    EXPECT_EQ(GlyphStripPart(c.NumGlyphs, c.Enabled, c.State, Byte(c.Down), false), c.Part)
        << c.NumGlyphs << " " << c.State;
  }
  StandardGlyphOrder = true;
}

TEST(GlyphStrip, DrawsThePartAndItsReflection) {
  // Four 2 x 3 parts; part k is filled with colour k + 1 and its bottom-left pixel is the key.
  TGuardedBitmap strip(8, 3);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 3; ++y) strip.At(x, y) = 0xFF000000u | std::uint32_t(x / 2 + 1) * 0x30;
  for (int k = 0; k < 4; ++k) strip.At(2 * k, 2) = 0x00FF00FF;
  TGuardedBitmap dst(4, 12);
  dst.Fill(0);
  DrawGlyphFromStrip(strip.View(), false, dst.View(), {1, 1, 3, 4}, 4, true, 2, 0, 1, false);
  EXPECT_EQ(dst.At(1, 1), 0xFF0000C0u);
  EXPECT_EQ(dst.At(1, 3), 0u);  // key pixel left out
  EXPECT_EQ(dst.At(2, 3), 0xFF0000C0u);

  for (int numGlyphs : {0, -3}) {  // no parts at all counts as one
    TGuardedBitmap d(4, 4);
    d.Fill(0);
    DrawGlyphFromStrip(strip.View(), false, d.View(), {0, 0, 2, 3}, numGlyphs, true, 2, 0, 1, false);
    EXPECT_EQ(d.At(1, 0), 0xFF000030u);
  }
  TGuardedBitmap none(4, 4);
  none.Fill(0);
  DrawGlyphFromStrip(strip.View(), false, none.View(), {0, 0, 2, 3}, 4, true, 7, 0, 0, false);
  EXPECT_EQ(none.Pixels(), std::vector<std::uint32_t>(16, 0));

  TGuardedBitmap reflected(4, 12);
  reflected.Fill(0);
  DrawGlyphFromStrip(strip.View(), false, reflected.View(), {0, 2, 2, 10}, 4, true, 0, 0, 0, true);
  EXPECT_TRUE(reflected.GuardsIntact());
  // Moved up by 8 div 8; the reflection starts 8 rows lower and fades.
  EXPECT_EQ(reflected.At(1, 1), 0xFF000030u);
  // The mirrored bottom row at half strength (weight 127), the key pixel left out.
  EXPECT_EQ(reflected.At(1, 9), std::uint32_t(0x30 * 127 >> 8));
  EXPECT_EQ(reflected.At(0, 9), 0u);
}

TEST(GlyphLayout, GlyphAndCaptionPlaces) {
  struct {
    Byte Layout, Alignment, VAlign;
    int Margin, Spacing;
    TPoint Glyph;
    TRect Text;
  } cases[] = {
      // Automatic margin and spacing: (100 - 16 - 30) / 3 = 18.
      {0, 0, 2, -1, -1, {18, 8}, {52, 6, 82, 26}},
      {0, 1, 2, 4, 2, {48, 8}, {66, 6, 96, 26}},
      {0, 2, 2, -1, 4, {25, 8}, {45, 6, 75, 26}},
      {1, 0, 2, 4, 2, {36, 8}, {4, 6, 34, 26}},
      {1, 1, 2, 4, 2, {80, 8}, {0, 6, 78, 26}},
      {1, 2, 2, 4, 2, {58, 8}, {26, 6, 56, 26}},
      {2, 0, 2, 4, 2, {42, -3}, {35, 15, 65, 35}},
      {3, 0, 2, 4, 2, {42, 19}, {35, -3, 65, 17}},
      {0, 0, 0, 4, 2, {4, 4}, {22, 4, 96, 24}},
      {0, 0, 1, 4, 2, {4, 12}, {22, 8, 96, 28}},
  };
  for (const auto& c : cases) {
    TPoint glyph;
    TRect text;
    CalcGlyphCaptionLayout({0, 0, 100, 32}, {16, 16}, {30, 20}, c.Layout, c.Alignment, c.Margin,
                           c.Spacing, glyph, text, 0, c.VAlign);
    EXPECT_EQ(glyph, c.Glyph) << int(c.Layout) << "/" << int(c.Alignment) << "/" << int(c.VAlign);
    EXPECT_EQ(text, c.Text) << int(c.Layout) << "/" << int(c.Alignment) << "/" << int(c.VAlign);
  }
  // Right-to-left reading swaps glyph-left for glyph-right.
  TPoint glyph;
  TRect text;
  CalcGlyphCaptionLayout({10, 0, 110, 32}, {16, 16}, {30, 20}, 0, 0, 4, 2, glyph, text, 2, 2);
  EXPECT_EQ(glyph, (TPoint{46, 8}));
}
