// Section fills over the parent's background by transparency, states past the section's count,
// rectangles outside the bitmap, borders skipped in the normal state with the colour effects they
// carry, nine-grid copies, texture layouts by draw mode and the transparent corner runs.
#include "skin/engine/sectionpainters.h"

#include <gtest/gtest.h>

#include "painter_fixture.h"
#include "skin/engine/texturelayout.h"
#include "skin/graphics/bitmaps32.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/pixelops.h"

namespace {

// A new skin per test, with a 100 x 40 position master bitmap and a 64 x 64 position cache, so
// every copied pixel shows where it came from.
struct SectionPainters : ::testing::Test {
  TTestSkin Skin;
  TPixelBuffer Cache = PositionBitmap(64, 64);

  SectionPainters() { Skin.MasterBitmap = PositionBitmap(100, 40); }

  // A section of one flat colour per state, nothing else.
  std::int32_t FlatSection(std::int32_t transparency, std::int32_t states = 3) {
    // State s gets TColor 0x102030 + s. TColor keeps red in its low byte, so painted state s reads
    // as ARGB 0xFF302010 + (s << 16).
    std::int32_t i = Skin.AddNewSection(u"FLAT", -1, 0, 0x102030, transparency, states);
    TsGeneralData& g = Skin.gd[i];
    // -1 turns off the border and the four corner images, leaving only the flat colour.
    g.BorderIndex = g.ImgTL = g.ImgTR = g.ImgBL = g.ImgBR = -1;
    // Colours go into the first three states whatever states is, so a section with fewer states
    // still has them set.
    for (std::int32_t s = 0; s < 3; ++s) {
      g.Props[s].Color = 0x102030 + s;
      g.Props[s].TextureIndex = -1;
    }
    return i;
  }
  // A cache view with nothing ready, only a fill colour that stands for the parent's background.
  TCacheView NotReady(TColor fill) {
    TCacheView ci;
    ci.FillColor = fill;
    return ci;
  }
};

TEST_F(SectionPainters, TransparencyDecidesHowMuchOfTheParentShows) {
  std::int32_t s = FlatSection(100);
  TGuardedBitmap dst(20, 20, 0);
  // With transparency 100 the cache shows through. The cache view's offset (5, 6) plus the point
  // (1, 2) makes R's corner (2, 3) read cache pixel (6, 8).
  RenderSectionFill(s, CacheViewFor(Cache.View(), 5, 6), 0, TRect{2, 3, 12, 9}, TPoint{1, 2},
                    dst.View(), &Skin, -1, -1, clFuchsia);
  for (std::int32_t y = 3; y < 9; ++y)
    for (std::int32_t x = 2; x < 12; ++x) EXPECT_EQ(dst.At(x, y), PositionPixel(6 + x - 2, 8 + y - 3));
  // The column just right of R keeps its zero.
  EXPECT_EQ(dst.At(12, 3), 0u);
  EXPECT_TRUE(dst.GuardsIntact());

  Skin.gd[s].Props[0].Transparency = 50;
  // At transparency 50 the fill and the section colour are mixed at weight 127, then made opaque.
  RenderSectionFill(s, NotReady(0x405060), 0, TRect{0, 0, 4, 4}, TPoint{}, dst.View(), &Skin, -1, -1, clFuchsia);
  EXPECT_EQ(dst.At(0, 0), ColorToArgbOrder(MixColorsByWeight(0x405060, 0x102030, 127)) | 0xFF000000u);

  for (std::int32_t transparency : {0, 50, 100}) {
    Skin.gd[s].Props[0].Transparency = transparency;
    // With the fill clFuchsia the parent counts as absent: at every transparency the section
    // colour is painted opaque, 0x102030 read as ARGB 0xFF302010.
    RenderSectionFill(s, NotReady(clFuchsia), 0, TRect{0, 0, 4, 4}, TPoint{}, dst.View(), &Skin, -1, -1, clFuchsia);
    EXPECT_EQ(dst.At(3, 3), 0xFF302010u) << transparency;
  }
}

TEST_F(SectionPainters, StatesPastTheSectionPaintAsItsLast) {
  struct Case {
    std::int32_t States, State, Painted;
  } cases[] = {{2, 7, 1}, {3, 3, 2}, {3, 9, 2}, {3, 1, 1}, {1, 2, 0}};
  for (const Case& c : cases) {
    std::int32_t s = FlatSection(0, c.States);
    TPixelBuffer dst(4, 4);
    RenderSection(s, EmptyCacheView, c.State, TRect{0, 0, 4, 4}, TPoint{}, dst.View(), &Skin);
    // The painted state shows in the red byte because each state's colour adds s to the TColor's
    // low byte.
    EXPECT_EQ(dst.Pixel(1, 1), 0xFF302010u + (static_cast<std::uint32_t>(c.Painted) << 16))
        << c.States << " " << c.State;
  }
}

TEST_F(SectionPainters, ARectangleOutsideTheBitmapPaintsNothing) {
  std::int32_t s = FlatSection(0);
  // Rectangles past the left, top, right and bottom edges of an 8 x 8 bitmap, and one with no
  // width.
  for (TRect r : {TRect{-1, 0, 4, 4}, TRect{0, -1, 4, 4}, TRect{0, 0, 9, 4}, TRect{0, 0, 4, 9}, TRect{2, 2, 2, 4}}) {
    // Fill 7 so that any painting inside changes the probed pixel.
    TGuardedBitmap dst(8, 8, 7);
    RenderSection(s, EmptyCacheView, 0, r, TPoint{}, dst.View(), &Skin);
    TControlSkinLook look;
    look.SkinIndex = s;
    // The control painter with the same section must also refuse these rectangles.
    RenderControlSkin(look, EmptyCacheView, 0, r, TPoint{}, dst.View(), true, &Skin);
    EXPECT_EQ(dst.At(3, 3), 7u);
    EXPECT_TRUE(dst.GuardsIntact());
  }
}

TEST_F(SectionPainters, ANormalStateBorderOfDrawMode2IsSkippedWithItsColourEffects) {
  std::int32_t s = FlatSection(0);
  // A border 30 x 10 at the master's origin, three 10 x 10 frames, 3-pixel borders, draw mode 2.
  std::int32_t border = AddElement(Skin, TRect{0, 0, 30, 10}, 3, 0, 10, 10, TRect{3, 3, 3, 3}, 2);
  TControlSkinLook look;
  look.SkinIndex = s;
  look.BorderIndex = border;
  // Saturation -100 is the colour effect being checked.
  look.Saturation = -100;
  for (std::int32_t transparency : {0, 40}) {
    Skin.gd[s].Props[0].Transparency = transparency;
    TPixelBuffer plain(12, 12), effects(12, 12);
    TControlSkinLook none = look;
    none.Saturation = 0;
    RenderControlSkin(none, NotReady(0x808080), 0, TRect{0, 0, 12, 12}, TPoint{}, plain.View(), true, &Skin);
    RenderControlSkin(look, NotReady(0x808080), 0, TRect{0, 0, 12, 12}, TPoint{}, effects.View(), true, &Skin);
    EXPECT_NE(plain.Pixel(0, 0), PositionPixel(0, 0)) << "no border in the normal state";
    // At transparency 0 the saturation changes the corner pixel. At 40 the pixel is identical with
    // and without it.
    EXPECT_EQ(plain.Pixel(0, 0) != effects.Pixel(0, 0), transparency == 0) << transparency;
  }
  TPixelBuffer hot(12, 12);
  RenderControlSkin(look, NotReady(0x808080), 1, TRect{0, 0, 12, 12}, TPoint{}, hot.View(), true, &Skin);
  // State 1 uses the second 10-pixel-wide frame, whose top-left pixel is master (10, 0).
  std::uint32_t border0 = PositionPixel(10, 0);
  TPixelBuffer expected(1, 1);
  expected.Pixel(0, 0) = border0;
  // The expected value is that border pixel run through the same desaturating pixel routine, at
  // -100.
  ApplyToPixels(expected.View(), SaturatePixelProc, -100, clFuchsia);
  EXPECT_EQ(hot.Pixel(0, 0), expected.Pixel(0, 0));
}

TEST(NineGrid, TheSameSizeWithLimitsAtTheMarginsReproducesTheSource) {
  TPixelBuffer src = PositionBitmap(30, 20);
  // Two settings of the fourth TRect, all zeros and all ones; its Left also chooses the boolean
  // argument.
  for (TRect modes : {TRect{0, 0, 0, 0}, TRect{1, 1, 1, 1}}) {
    TGuardedBitmap dst(16, 12, 0);
    const TRect m{3, 2, 4, 5};
    // The destination and the source rectangle (5, 4)-(21, 16) are both 16 x 12 and the margins
    // are equal, so the copy must reproduce the source exactly.
    CopyNineGrid(dst.View(), src.View(), TRect{0, 0, 16, 12}, TRect{5, 4, 21, 16}, m, m, modes, modes.Left == 1, true);
    for (std::int32_t y = 0; y < 12; ++y)
      for (std::int32_t x = 0; x < 16; ++x) ASSERT_EQ(dst.At(x, y), PositionPixel(5 + x, 4 + y)) << x << "," << y;
    EXPECT_TRUE(dst.GuardsIntact());
  }
}

TEST(NineGrid, EdgesTileByTheSourcesMiddleAndLimitsCutTheCorners) {
  TPixelBuffer src = PositionBitmap(10, 10);
  TGuardedBitmap dst(20, 10, 0);
  // The source's middle is 10 - 2 - 2 = 6 wide. The destination's middle, from 2 to 18, takes two
  // whole tiles and 4 columns of a third. The second margin TRect cuts the left margin to one
  // column.
  CopyNineGrid(dst.View(), src.View(), TRect{0, 0, 20, 10}, TRect{0, 0, 10, 10}, TRect{2, 2, 2, 2},
               TRect{1, 2, 2, 2}, TRect{}, false, true);
  EXPECT_EQ(dst.At(2 + 6 + 1, 0), PositionPixel(3, 0));    // top edge, second tile
  EXPECT_EQ(dst.At(2 + 12 + 3, 5), PositionPixel(5, 5));   // centre, third tile cut at 18
  EXPECT_EQ(dst.At(1, 5), 0u);                            // the left edge is only 1 wide
  EXPECT_TRUE(dst.GuardsIntact());
}

// The texture's element starts a tile at R's corner (1, 1) and repeats every 4 columns and 3 rows.
TEST_F(SectionPainters, TexturesAreLaidOutByTheirDrawMode) {
  // A 4 x 3 texture at (10, 20) of the master bitmap over R (1, 1, 11, 7).
  std::int32_t t = AddElement(Skin, TRect{10, 20, 14, 23}, 1, 0, 4, 3);
  // Back is the rectangle the painter must hand back in R. In mode 0, probe (10, 6) is (9, 5) from
  // R's corner, giving texture pixel (9 % 4, 5 % 3). In mode 2, one row of tiles covers rows 1 to
  // 3 and rows 4 to 7 come back.
  struct Case {
    Byte Mode;
    TRect Back;
    TPoint Probe;
    std::uint32_t Expected;  // 0: untouched
  } cases[] = {
      {0, {-1, -1, -1, -1}, {10, 6}, PositionPixel(10 + 9 % 4, 20 + 5 % 3)},
      {2, {1, 4, 11, 7}, {9, 3}, PositionPixel(10, 22)},
      {3, {5, 1, 11, 7}, {4, 6}, PositionPixel(13, 22)},
      {6, {1, 1, 11, 4}, {1, 4}, PositionPixel(10, 20)},
      {7, {1, 1, 7, 7}, {7, 1}, PositionPixel(10, 20)},
      {10, {-1, -1, -1, -1}, {10, 3}, PositionPixel(11, 22)},
      {10, {-1, -1, -1, -1}, {1, 4}, 0},
      {13, {-1, -1, -1, -1}, {10, 6}, PositionPixel(13, 22)},
      {13, {-1, -1, -1, -1}, {1, 1}, PositionPixel(12, 20)},
      {9, {7, 1, 11, 7}, {7, 1}, PositionPixel(10, 20)},
      {1, {-1, -1, -1, -1}, {10, 6}, PositionPixel(13, 22)},
  };
  for (const Case& c : cases) {
    TGuardedBitmap dst(12, 8, 0);
    TRect r{1, 1, 11, 7};
    // The painter rewrites r; each case fixes what it must be afterwards.
    PaintTextureOnCanvas(dst.View(), r, Skin.ma[t], c.Mode, &Skin);
    EXPECT_EQ(r, c.Back) << int(c.Mode);
    EXPECT_EQ(dst.At(c.Probe.X, c.Probe.Y), c.Expected) << int(c.Mode);
    EXPECT_TRUE(dst.GuardsIntact());
  }
}

TEST_F(SectionPainters, AMaskedTextureInMode10LeavesThePartialTilesToTheCache) {
  // Picture 4 x 3 above its mask (black: all picture).
  for (std::int32_t y = 23; y < 26; ++y)
    for (std::int32_t x = 10; x < 14; ++x) Skin.MasterBitmap.Pixel(x, y) = 0xFF000000u;
  // Frames of 4 x 3 with a 3-row mask under them: rows 23 to 25 were made black above, so every
  // pixel is picture.
  std::int32_t t = AddElement(Skin, TRect{10, 20, 14, 26}, 1, 1, 4, 3);
  TGuardedBitmap dst(12, 8, 0);
  TRect r{0, 0, 3, 8};
  // R is only 3 wide, narrower than one 4-wide tile. The whole strip comes from the ready cache:
  // (x, y) gets cache (7 + x, 9 + y), and r comes back as all -1.
  TileTextureIntoBitmap(dst.View(), r, CacheViewFor(Cache.View(), 7, 9), Skin.ma[t], 10, &Skin);
  EXPECT_EQ(r, (TRect{-1, -1, -1, -1}));
  for (std::int32_t y = 0; y < 8; ++y)
    for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(dst.At(x, y), PositionPixel(7 + x, 9 + y));
  TRect wide{0, 0, 9, 7};
  // No cache is ready now, only a fill of TColor 0x0000FF, which is red.
  TileTextureIntoBitmap(dst.View(), wide, NotReady(0x0000FF), Skin.ma[t], 10, &Skin);
  // Alpha is masked off here, so only the colour of texture pixel (13, 22) is checked.
  EXPECT_EQ(dst.At(7, 5) & 0xFFFFFF, PositionPixel(13, 22) & 0xFFFFFF);
  // The partial-tile pixels at (8, 5) and (0, 6) get the fill colour, opaque red in ARGB order.
  EXPECT_EQ(dst.At(8, 5), 0xFFFF0000u);
  EXPECT_EQ(dst.At(0, 6), 0xFFFF0000u);
  EXPECT_TRUE(dst.GuardsIntact());
}

TEST_F(SectionPainters, AZeroSizedTextureReturnsAtOnce) {
  // One element has frames of width 0; the next has a rectangle of width 0.
  std::int32_t t = AddElement(Skin, TRect{10, 20, 14, 26}, 0, 1, 0, 3);
  std::int32_t flat = AddElement(Skin, TRect{10, 20, 10, 26}, 0, 0, 0, 3);
  TGuardedBitmap dst(12, 8, 0);
  for (Byte mode : {0, 10}) {
    TRect r{0, 0, 12, 8};
    TileTextureIntoBitmap(dst.View(), r, EmptyCacheView, Skin.ma[t], mode, &Skin);
    PaintTextureOnCanvas(dst.View(), r, Skin.ma[flat], mode, &Skin);
    // Both painters return at once: r is unchanged, and the guard check below shows nothing was
    // drawn.
    EXPECT_EQ(r, (TRect{0, 0, 12, 8}));
  }
  EXPECT_TRUE(dst.GuardsIntact());
}

TEST_F(SectionPainters, TransparentCornerRunsBecomeOneRowRectangles) {
  // The border is 20 x 10 at (0, 30) with 5-pixel side and 2-pixel top and bottom borders. Key
  // pixels mark runs in its top two rows.
  std::int32_t e = AddElement(Skin, TRect{0, 30, 20, 40}, 1, 0, 20, 10, TRect{5, 2, 5, 2});
  for (std::int32_t x : {0, 1, 2, 17, 19}) Skin.MasterBitmap.Pixel(x, 30) = KeyPixel;
  Skin.MasterBitmap.Pixel(4, 31) = KeyPixel;
  // The existing entry shows the function appends rather than replacing.
  std::vector<TRect> rects{TRect{9, 9, 9, 9}};
  CollectTransparentRects(rects, 50, Skin.ma[e], 100, false, &Skin);
  // Columns 0 to 2 of the first row merge into one rectangle at row 100. The right-corner pixels
  // at 17 and 19 move by 50 - 20 = 30, to 47 and 49. Row 31's pixel lands on row 101.
  const std::vector<TRect> expected{{9, 9, 9, 9}, {0, 100, 3, 101}, {4, 101, 5, 102},
                                    {47, 100, 48, 101}, {49, 100, 50, 101}};
  EXPECT_EQ(rects, expected);
  rects.clear();
  CollectTransparentRects(rects, 50, Skin.ma[e], 100, true, &Skin);  // rows 38 and 39
  EXPECT_TRUE(rects.empty());
}

// Corner runs are cleared both at the bitmap's top and at its bottom.
TEST_F(SectionPainters, ASectionsCornerRunsAreClearedFromTheTopAndTheBottom) {
  std::int32_t s = FlatSection(0);
  Skin.gd[s].BorderIndex = AddElement(Skin, TRect{0, 30, 20, 40}, 1, 0, 20, 10, TRect{5, 2, 5, 2});
  Skin.MasterBitmap.Pixel(0, 30) = KeyPixel;  // top-left
  // Master row 39 is the border's last row, so it maps to the destination's last row.
  Skin.MasterBitmap.Pixel(19, 39) = KeyPixel;  // bottom-right, last row
  TGuardedBitmap dst(50, 30, 0xFF112233u);
  ClearSectionCorners(s, dst.View(), &Skin);
  EXPECT_EQ(dst.At(0, 0), 0u);
  // The bottom-right key pixel (19, 39) lands at (19 + 30, 29).
  EXPECT_EQ(dst.At(49, 29), 0u);
  EXPECT_EQ(dst.At(1, 0), 0xFF112233u);
  // Only the key pixels' own positions are cleared; their neighbours keep the fill.
  EXPECT_EQ(dst.At(49, 28), 0xFF112233u);
  EXPECT_TRUE(dst.GuardsIntact());
  Skin.gd[s].BorderIndex = -1;
  // Without a border there are no corner runs to report.
  EXPECT_TRUE(SectionCornerRuns(s, 50, 30, &Skin).empty());
}

}  // namespace
