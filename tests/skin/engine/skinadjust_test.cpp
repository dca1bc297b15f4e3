// Hue, saturation and brightness over a small skin: a coloured master bitmap with a masked
// element and a title glyph, pictures of its own with and without masks, a section with a
// gradient, and a palette.
#include "skin/engine/skinadjust.h"

#include <gtest/gtest.h>

#include "skin/graphics/colormath.h"
#include "skin_fixture.h"

namespace {

// Orange fills every picture of the fixture. Fuchsia goes only at the master's (0, 0), and every
// test expects that pixel unchanged after any adjustment.
constexpr std::uint32_t Orange = 0xFFE08020;  // pixel order
constexpr std::uint32_t Fuchsia = 0xFFFF00FF;

// Master 40 x 20: orange with a fuchsia key pixel at (0, 0). A masked element at (0..10, 0..20),
// the close glyph at (20..30, 0..10).
struct TAdjustSkin {
  TTestSkin Skin;
  // Item indices returned by MakeNewItem for the masked border and for the close glyph of
  // GLOBALINFO.
  std::int32_t Masked, Close;
  // The three external pictures, kept here so the tests can read the buffers that the adjustments
  // change in place; only MaskedPicture is entered in ExtArray with 1 as its last value.
  std::shared_ptr<TPixelBuffer> MaskedPicture, PlainPicture, GlyphPicture;

  TAdjustSkin() {
    Skin.MasterBitmap = Filled(40, 20, Orange);
    Skin.MasterBitmap.Pixel(0, 0) = Fuchsia;
    const std::int32_t global = Skin.AddNewSection(u"GLOBALINFO", -1, 0, 0, 0, 1);
    Skin.ConstData.IndexGLobalInfo = global;
    // BUTTON gets three states. State 1 uses its gradient at 50 percent with two points, and the
    // hue test checks that these points turn.
    const std::int32_t button = Skin.AddNewSection(u"BUTTON", -1, 0x102030, 0x3060C0, 0, 3);
    TsGenState& hot = Skin.gd[button].Props[1];
    hot.GradientPercent = 50;
    hot.GradientArray = {TsGradPoint{0, 0, 0x2040E0, 0}, TsGradPoint{1, 0, 0x80C020, 100}};
    hot.FontColor.Left = 0x0000FF;
    // The border covers 10 x 20 of the master. The brightness test expects its rows 0..9 to change
    // as picture and rows 10..19 to stay as mask.
    Masked = Skin.MakeNewItem(button, u"BORDER", u"BUTTON", itisaBorder, TRect{0, 0, 10, 20}, 1, 0, 1);
    Close = Skin.MakeNewItem(global, u"BICONCLOSE", u"GLOBALINFO", itisaGlyph, TRect{20, 0, 30, 10}, 1, 0, 0);
    MaskedPicture = std::make_shared<TPixelBuffer>(Filled(4, 4, Orange));
    PlainPicture = std::make_shared<TPixelBuffer>(Filled(4, 4, Orange));
    // A fully transparent white pixel, which the brightness test expects to come out as 0.
    PlainPicture->Pixel(3, 3) = 0x00FFFFFF;
    GlyphPicture = std::make_shared<TPixelBuffer>(Filled(4, 4, Orange));
    Skin.ExtArray = {{MaskedPicture, u"M.PNG", 1}, {PlainPicture, u"P.PNG", 0}, {GlyphPicture, u"G.PNG", 0}};
    // A BICONMAX glyph whose bitmap is GlyphPicture, so the keep-hue rule can be seen on an
    // external picture as well as on the master.
    const std::int32_t maxGlyph = Skin.MakeNewItem(global, u"BICONMAX", u"GLOBALINFO", itisaGlyph, TRect{0, 0, 4, 4}, 1, 0, 0);
    Skin.ma[maxGlyph].Bmp = GlyphPicture;
    // Each palette entry gets its own value 0x2060A0 + i, so a test can tell an untouched entry
    // from a changed one.
    for (int i = 0; i < PaletteColorCount; ++i) Skin.Palette[i] = static_cast<TColor>(0x2060A0 + i);
    Skin.CommonSkinData.Shadow1Color = 0x4080C0;
    Skin.CommonSkinData.Version = 12;
  }
  // Builds a w x h buffer with every pixel set to the given value.
  static TPixelBuffer Filled(std::int32_t w, std::int32_t h, std::uint32_t pixel) {
    TPixelBuffer b(w, h);
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) b.Pixel(x, y) = pixel;
    return b;
  }
  // Every pixel and colour the adjustments may touch.
  std::vector<std::uint32_t> Snapshot() const {
    // Values are appended in a fixed order: master, external pictures, state colours with their
    // gradient points, palette, shadow. Two snapshots are therefore equal only if every value
    // matches at its position.
    std::vector<std::uint32_t> all(Skin.MasterBitmap.Pixels().begin(), Skin.MasterBitmap.Pixels().end());
    for (const TacExtFileData& f : Skin.ExtArray) all.insert(all.end(), f.Bmp->Pixels().begin(), f.Bmp->Pixels().end());
    for (const TsGeneralData& s : Skin.gd)
      for (const TsGenState& st : s.Props) {
        all.insert(all.end(), {st.Color, st.GlowColor, st.FontColor.Color, st.FontColor.Left, st.FontColor.Top,
                               st.FontColor.Right, st.FontColor.Bottom});
        for (const TsGradPoint& p : st.GradientArray) all.push_back(p.Color);
      }
    all.insert(all.end(), Skin.Palette.begin(), Skin.Palette.end());
    all.push_back(Skin.CommonSkinData.Shadow1Color);
    return all;
  }
  std::uint32_t Master(std::int32_t x, std::int32_t y) { return Skin.MasterBitmap.Pixel(x, y); }
};

// An amount of 0 must be a no-op for all three adjustments.
TEST(SkinAdjust, ZeroLeavesEveryPixelAndColour) {
  TAdjustSkin s;
  const auto before = s.Snapshot();
  ApplyHueOffset(s.Skin, 0);
  ApplySaturation(s.Skin, 0);
  ApplyBrightness(s.Skin, 0);
  EXPECT_EQ(s.Snapshot(), before);
}

// Amounts above 100 are clamped, so 150 gives the same snapshot as 100. Full saturation matches
// SaturatePixel and ChangeColorSaturation at 255.
TEST(SkinAdjust, SaturationBeyondTheFullAmountActsAsIt) {
  TAdjustSkin full, beyond;
  ApplySaturation(full.Skin, 100);
  ApplySaturation(beyond.Skin, 150);
  EXPECT_EQ(full.Snapshot(), beyond.Snapshot());
  EXPECT_EQ(full.Master(5, 5), SaturatePixel(255, Orange));
  EXPECT_EQ(full.Master(0, 0), Fuchsia);
  EXPECT_EQ(full.Skin.Palette[pcMainColor], ChangeColorSaturation(0x2060A0, 255));
  // Only some palette entries are saturated: pcEditText_Alert keeps its value.
  EXPECT_EQ(full.Skin.Palette[pcEditText_Alert], TColor(0x2060A0 + pcEditText_Alert));
  EXPECT_EQ(full.Skin.gd[1].Props[1].GradientArray[1].Color, ChangeColorSaturation(0x80C020, 255));
}

TEST(SkinAdjust, BrightnessKeepsMaskRowsAndThePalette) {
  TAdjustSkin s;
  const auto palette = s.Skin.Palette;
  ApplyBrightness(s.Skin, 40);
  std::uint32_t bright = Orange;
  // The expected pixel comes from the same per-pixel routine. The ASSERT_NE makes sure 40 really
  // changes Orange, so the checks below mean something.
  BrightenPixelProc(&bright, 40);
  ASSERT_NE(bright, Orange);
  EXPECT_EQ(s.Master(5, 9), bright);    // the masked element's picture row
  EXPECT_EQ(s.Master(5, 10), Orange);   // its mask row
  EXPECT_EQ(s.Master(25, 15), bright);  // outside any element
  EXPECT_EQ(s.Master(0, 0), Fuchsia);
  // The 4 x 4 masked picture splits the same way: row 1 is picture and changes, row 2 is mask and
  // stays.
  EXPECT_EQ(s.MaskedPicture->Pixel(1, 1), bright);
  EXPECT_EQ(s.MaskedPicture->Pixel(1, 2), Orange);
  EXPECT_EQ(s.PlainPicture->Pixel(3, 3), 0u);  // transparent white premultiplied away
  // Unlike saturation and hue, brightness leaves the whole palette untouched.
  EXPECT_EQ(s.Skin.Palette, palette);
  EXPECT_EQ(s.Skin.gd[1].Props[0].Color, ChangeColorBrightness(0x3060C0, 40));
  EXPECT_EQ(s.Skin.gd[1].Props[1].FontColor.Top, TColor(-1));
}

TEST(SkinAdjust, HueKeepsTheTitleGlyphsThatBIKeepHUENames) {
  struct Row {
    std::int32_t KeepHue;
    bool CloseKept;
    bool MaxKept;
  } rows[] = {{0, false, false}, {1, true, true}, {2, true, false}};
  const std::uint32_t turned = RotatePixelHue(120, Orange);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.KeepHue);
    TAdjustSkin s;
    s.Skin.CommonSkinData.BIKeepHUE = row.KeepHue;
    ApplyHueOffset(s.Skin, 120);
    EXPECT_EQ(s.Master(25, 5), row.CloseKept ? Orange : turned);
    // A pixel outside every element always turns, whatever BIKeepHUE is.
    EXPECT_EQ(s.Master(25, 15), turned);
    EXPECT_EQ(s.Master(0, 0), Fuchsia);
    EXPECT_EQ(s.GlyphPicture->Pixel(0, 0), row.MaxKept ? Orange : turned);
    EXPECT_EQ(s.PlainPicture->Pixel(0, 0), turned);
    // Hue also skips some palette entries: pcWebTextHot stays, while pcEditBG turns.
    EXPECT_EQ(s.Skin.Palette[pcWebTextHot], TColor(0x2060A0 + pcWebTextHot));
    EXPECT_EQ(s.Skin.Palette[pcEditBG], ChangeColorHue(120, 0x2060A0 + pcEditBG));
    EXPECT_EQ(s.Skin.CommonSkinData.Shadow1Color, ChangeColorHue(120, 0x4080C0));
    // Gradient points turn only where the state uses its gradient.
    EXPECT_EQ(s.Skin.gd[1].Props[1].GradientArray[0].Color, ChangeColorHue(120, 0x2040E0));
  }
}

}  // namespace
