// The grid tables over test grids that publish the paths grids of several origins have: every
// path saved, skinned and given back on its own.
#include "skin/controls/gridproperties.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "base/colors.h"
#include "base/persistent.h"
#include "base/typinfo.h"
#include "skin/graphics/colormath.h"

// The option set the grid tables touch. The first test expects Apply to clear dghFixed3D but keep
// dghHighlightFocus, and Restore to put dghFixed3D back.
VELMORA_ENUM(TGridTestOption, dghFixed3D, dghHighlightFocus);
VELMORA_SET(TGridTestOptions, TGridTestOption);

namespace {

// One object of a grid's parameters: every leaf name of every path, and the two nested ones.
class TGridTestPart : public TPersistent {
  VELMORA_CLASS(TGridTestPart, TPersistent)

 public:
  // Every colour starts at 0, so a grid that is never given values has known originals. The
  // nil-object test expects Restore to give back exactly 0.
  TColor FColor = 0, FFixedGradientFrom = 0, FFixedGradientTo = 0, FFixedGradientMirrorFrom = 0,
         FFixedGradientMirrorTo = 0, FStartColor = 0, FEndColor = 0, FFixedColor = 0, FDataColor = 0,
         FShadowColor = 0, FBrightColor = 0, FDataHorzColor = 0, FDataVertColor = 0, FDarkColor = 0,
         FSecondColor = 0, FVertLineColor = 0;
  // ParentColor is a plain integer, so SetOrdProp can write 1 to it like any ordinal.
  std::int32_t FHorzLines = 0, FVertLines = 0, FFillStyle = 0, FParentColor = 0;
  // The nested parts stay null unless the grid's constructor creates them. Resetting one lets a
  // test check that a nil object's rows are skipped.
  std::unique_ptr<TGridTestPart> FTitle, FFont;

  // These getters back read-only object properties (the setter is nullptr), so a path such as
  // GridStyle.Title.StartColor is resolved by walking through them.
  TGridTestPart* Title() const { return FTitle.get(); }
  TGridTestPart* Font() const { return FFont.get(); }

  // Every part publishes every leaf name, so any path in either table resolves whichever part it
  // passes through. The loop gives the colour leaves ColorTypeInfo, and the four ordinals below
  // stay untyped.
  static void Published(TPublished<TGridTestPart>& p) {
    for (auto [name, field] : {std::pair{u"Color", &TGridTestPart::FColor},
                               {u"FixedGradientFrom", &TGridTestPart::FFixedGradientFrom},
                               {u"FixedGradientTo", &TGridTestPart::FFixedGradientTo},
                               {u"FixedGradientMirrorFrom", &TGridTestPart::FFixedGradientMirrorFrom},
                               {u"FixedGradientMirrorTo", &TGridTestPart::FFixedGradientMirrorTo},
                               {u"StartColor", &TGridTestPart::FStartColor},
                               {u"EndColor", &TGridTestPart::FEndColor},
                               {u"FixedColor", &TGridTestPart::FFixedColor},
                               {u"DataColor", &TGridTestPart::FDataColor},
                               {u"ShadowColor", &TGridTestPart::FShadowColor},
                               {u"BrightColor", &TGridTestPart::FBrightColor},
                               {u"DataHorzColor", &TGridTestPart::FDataHorzColor},
                               {u"DataVertColor", &TGridTestPart::FDataVertColor},
                               {u"DarkColor", &TGridTestPart::FDarkColor},
                               {u"SecondColor", &TGridTestPart::FSecondColor},
                               {u"VertLineColor", &TGridTestPart::FVertLineColor}})
      p.Property(name, field).Type(ColorTypeInfo());
    p.Property(u"HorzLines", &TGridTestPart::FHorzLines);
    p.Property(u"VertLines", &TGridTestPart::FVertLines);
    p.Property(u"FillStyle", &TGridTestPart::FFillStyle);
    p.Property(u"ParentColor", &TGridTestPart::FParentColor);
    // A null unique_ptr makes this step of a path yield a nil object, which is what the skipping
    // test relies on.
    p.Property(u"Title", &TGridTestPart::Title, nullptr);
    p.Property(u"Font", &TGridTestPart::Font, nullptr);
  }
};

// A grid with every path of both tables.
class TGridTestGrid : public TPersistent {
  VELMORA_CLASS(TGridTestGrid, TPersistent)

 public:
  TColor FFixedColor = 0, FGridFixedLineColor = 0, FGridLineColor = 0, FSelectionColor = 0,
         FSelectionTextColor = 0, FFooterColor = 0, FFooterCellColor = 0, FTitleColor = 0,
         FIndicatorIconColor = 0, FEvenRowColor = 0, FOddRowColor = 0;
  // Both options start set, so the test can see Apply remove one and Restore bring it back.
  TGridTestOptions FOptionsEh{dghFixed3D, dghHighlightFocus};
  // Parts are keyed by name, and erasing an entry makes Part return nullptr for it.
  std::map<String, std::unique_ptr<TGridTestPart>> FParts;

  // The constructor creates all eleven parts. Only GridStyle gets a Title and only RowCategories
  // gets a Font, because those are the only nested paths in kGridTestPaths.
  TGridTestGrid() {
    for (const char16_t* name : {u"TitleFont", u"FixedFont", u"ControlLook", u"GridStyle", u"LineColors",
                                 u"GridLineParams", u"IndicatorParams", u"TitleParams", u"DataGrouping",
                                 u"RowCategories", u"RowDetailPanel"})
      FParts[name] = std::make_unique<TGridTestPart>();
    FParts[u"GridStyle"]->FTitle = std::make_unique<TGridTestPart>();
    FParts[u"RowCategories"]->FFont = std::make_unique<TGridTestPart>();
  }
  // Uses find rather than operator[], so a missing name gives nullptr instead of inserting an
  // empty entry.
  TGridTestPart* Part(const char16_t* name) const {
    auto it = FParts.find(name);
    return it != FParts.end() ? it->second.get() : nullptr;
  }

  // Each part is published through a lambda over Part with no setter, so an erased part reads as a
  // nil object, not as a missing property.
  static void Published(TPublished<TGridTestGrid>& p) {
    for (auto [name, field] : {std::pair{u"FixedColor", &TGridTestGrid::FFixedColor},
                               {u"GridFixedLineColor", &TGridTestGrid::FGridFixedLineColor},
                               {u"GridLineColor", &TGridTestGrid::FGridLineColor},
                               {u"SelectionColor", &TGridTestGrid::FSelectionColor},
                               {u"SelectionTextColor", &TGridTestGrid::FSelectionTextColor},
                               {u"FooterColor", &TGridTestGrid::FFooterColor},
                               {u"FooterCellColor", &TGridTestGrid::FFooterCellColor},
                               {u"TitleColor", &TGridTestGrid::FTitleColor},
                               {u"IndicatorIconColor", &TGridTestGrid::FIndicatorIconColor},
                               {u"EvenRowColor", &TGridTestGrid::FEvenRowColor},
                               {u"OddRowColor", &TGridTestGrid::FOddRowColor}})
      p.Property(name, field).Type(ColorTypeInfo());
    p.Property(u"OptionsEh", &TGridTestGrid::FOptionsEh);
    p.Property(u"TitleFont", [](const TGridTestGrid& g) { return g.Part(u"TitleFont"); }, nullptr);
    p.Property(u"FixedFont", [](const TGridTestGrid& g) { return g.Part(u"FixedFont"); }, nullptr);
    p.Property(u"ControlLook", [](const TGridTestGrid& g) { return g.Part(u"ControlLook"); }, nullptr);
    p.Property(u"GridStyle", [](const TGridTestGrid& g) { return g.Part(u"GridStyle"); }, nullptr);
    p.Property(u"LineColors", [](const TGridTestGrid& g) { return g.Part(u"LineColors"); }, nullptr);
    p.Property(u"GridLineParams", [](const TGridTestGrid& g) { return g.Part(u"GridLineParams"); }, nullptr);
    p.Property(u"IndicatorParams", [](const TGridTestGrid& g) { return g.Part(u"IndicatorParams"); }, nullptr);
    p.Property(u"TitleParams", [](const TGridTestGrid& g) { return g.Part(u"TitleParams"); }, nullptr);
    p.Property(u"DataGrouping", [](const TGridTestGrid& g) { return g.Part(u"DataGrouping"); }, nullptr);
    p.Property(u"RowCategories", [](const TGridTestGrid& g) { return g.Part(u"RowCategories"); }, nullptr);
    p.Property(u"RowDetailPanel", [](const TGridTestGrid& g) { return g.Part(u"RowDetailPanel"); }, nullptr);
  }
};

// Every path either table reads or writes, and ParentColor, which decides one of them.
const StringView kGridTestPaths[] = {
    u"FixedColor", u"TitleFont.Color", u"FixedFont.Color", u"GridFixedLineColor", u"GridLineColor",
    u"ControlLook.FixedGradientFrom", u"ControlLook.FixedGradientTo", u"ControlLook.FixedGradientMirrorFrom",
    u"ControlLook.FixedGradientMirrorTo", u"SelectionColor", u"SelectionTextColor",
    u"GridStyle.Title.StartColor", u"GridStyle.Title.EndColor", u"LineColors.FixedColor",
    u"LineColors.DataColor", u"LineColors.ShadowColor", u"FooterColor", u"FooterCellColor", u"TitleColor",
    u"IndicatorIconColor", u"OptionsEh", u"EvenRowColor", u"OddRowColor", u"GridLineParams.BrightColor",
    u"GridLineParams.DataHorzColor", u"GridLineParams.DataVertColor", u"GridLineParams.DarkColor",
    u"IndicatorParams.Color", u"IndicatorParams.HorzLines", u"IndicatorParams.VertLines",
    u"IndicatorParams.FillStyle", u"TitleParams.Color", u"TitleParams.SecondColor", u"TitleParams.FillStyle",
    u"TitleParams.VertLineColor", u"DataGrouping.Color", u"DataGrouping.ParentColor", u"RowCategories.Color",
    u"RowCategories.Font.Color", u"RowDetailPanel.Color"};

// Reads every path as an ordinal into a map keyed by path, so the before and after snapshots can
// be compared path by path. OptionsEh is read as its set ordinal.
std::map<String, std::int64_t> GridValues(const TGridTestGrid& grid) {
  std::map<String, std::int64_t> values;
  for (StringView path : kGridTestPaths) values[String(path)] = GetOrdProp(&grid, path);
  return values;
}

// Every colour path a distinct value; the ordinals small distinct ones; ParentColor 1.
void GiveDistinctValues(TGridTestGrid& grid) {
  // Colours start at 0x010203 and step by 0x050301: FixedColor gets 0x010203, TitleFont.Color gets
  // 0x060504, FixedFont.Color gets 0x0B0805, so no two paths share a value.
  std::int64_t next = 0x010203;
  for (StringView path : kGridTestPaths) {
    // OptionsEh is a set, not a colour, so it keeps its constructor value. The step is not taken
    // for it.
    if (path == u"OptionsEh") continue;
    // The HorzLines, VertLines and FillStyle paths get (next % 7) + 4, which lies in 4..10.
    // ParentColor matches neither suffix, so it is given a large value here.
    const bool ordinal = path.ends_with(u"Lines") || path.ends_with(u"FillStyle");
    SetOrdProp(&grid, path, ordinal ? (next % 7) + 4 : next);
    next += 0x050301;
  }
  // Overwrites the value the loop gave ParentColor. With it at 1, the first test can expect
  // DataGrouping.Color to follow the skin.
  SetOrdProp(&grid, u"DataGrouping.ParentColor", 1);
}

// Each skin field is distinct, so an expected value shows which field a path took.
TacGridSkinColors SkinColors() {
  TacGridSkinColors c;
  c.Main = 0x336699;
  c.Label = 0x112233;
  c.Border = 0x445566;
  c.Grid = 0x778899;
  c.EvenRow = 0xAABBCC;
  c.OddRow = 0xDDEEFF;
  c.Edit = 0xF0E0D0;
  c.EditFont = 0x0A0B0C;
  c.Global = 0x606060;
  c.Highlight = 0x800000;
  c.HighlightFont = 0xFFFFFE;
  c.GlobalSection = 0x123456;
  c.OwnFont = 0x654321;
  return c;
}

// Widens the mixed colour to int64 so it compares directly with GetOrdProp. The expectations use
// the same mixing call, so any rounding matches.
std::int64_t Mix(TColor a, TColor b, std::uint8_t w) { return MixColorsByWeight(a, b, w); }

// Snapshots every path, then saves with both tables and OptionsEh, applies the skin, and checks a
// sample of skinned values. After Restore, every path must equal its snapshot exactly.
TEST(GridProperties, EveryPathGetsItsOwnSkinValueAndExactlyItsOwnValueBack) {
  TGridTestGrid grid;
  GiveDistinctValues(grid);
  const std::map<String, std::int64_t> before = GridValues(grid);
  TacGridProperties props(true);
  props.Save(grid, true);
  const TacGridSkinColors skin = SkinColors();
  props.Apply(grid, skin);

  // Only a sample of paths is checked for its skin value. The full restore check below covers
  // every path.
  const std::pair<StringView, std::int64_t> skinned[] = {
      {u"FixedColor", skin.Main},
      {u"TitleFont.Color", skin.Label},
      {u"ControlLook.FixedGradientFrom", Mix(skin.Main, skin.Edit, 127)},
      {u"ControlLook.FixedGradientMirrorTo", Mix(skin.Main, clWhite, 230)},
      {u"GridStyle.Title.StartColor", Mix(skin.Main, skin.Edit, 127)},
      {u"GridStyle.Title.EndColor", skin.Main},
      {u"LineColors.ShadowColor", Mix(skin.Edit, skin.EditFont, 205)},
      {u"TitleColor", skin.GlobalSection},
      {u"IndicatorIconColor", skin.OwnFont},
      {u"EvenRowColor", skin.EvenRow},
      {u"GridLineParams.DarkColor", Mix(clBlack, skin.Global, 77)},
      {u"IndicatorParams.Color", skin.Main},
      {u"IndicatorParams.FillStyle", 2},
      {u"TitleParams.FillStyle", 3},
      {u"TitleParams.SecondColor", Mix(clWhite, skin.Main, 26)},
      {u"DataGrouping.Color", Mix(clWhite, skin.Main, 26)},
      {u"RowCategories.Font.Color", skin.Label},
  };
  // The path is streamed on failure so a mismatch names its row.
  for (auto [path, value] : skinned) EXPECT_EQ(GetOrdProp(&grid, path), value) << StringToUtf8(path);
  // The grid publishes ControlLook, so the rows that need it are skinned too.
  EXPECT_EQ(GetOrdProp(&grid, u"FixedFont.Color"), skin.Label);
  EXPECT_EQ(GetOrdProp(&grid, u"SelectionColor"), skin.Highlight);
  EXPECT_FALSE(grid.FOptionsEh.Contains(dghFixed3D));
  EXPECT_TRUE(grid.FOptionsEh.Contains(dghHighlightFocus));

  props.Restore(grid);
  const std::map<String, std::int64_t> after = GridValues(grid);
  // Every path in the snapshot must come back, including ones the sample did not check. at()
  // cannot miss, since both maps come from kGridTestPaths.
  for (const auto& [path, value] : before) EXPECT_EQ(after.at(path), value) << StringToUtf8(path);
  EXPECT_TRUE(grid.FOptionsEh.Contains(dghFixed3D));
}

// Each block builds its own grid and props, so no rule sees another block's saved values.
TEST(GridProperties, RulesThatKeepValuesAsTheyAre) {
  const TacGridSkinColors skin = SkinColors();
  {
    SCOPED_TRACE("equal even and odd colours are both kept");
    TGridTestGrid grid;
    // With even and odd rows equal, the test expects neither row colour to be skinned and Restore
    // to leave both as they are.
    grid.FEvenRowColor = grid.FOddRowColor = 0x0000AA;
    TacGridProperties props(true);
    props.Save(grid, true);
    props.Apply(grid, skin);
    EXPECT_EQ(grid.FEvenRowColor, 0x0000AAu);
    EXPECT_EQ(grid.FOddRowColor, 0x0000AAu);
    props.Restore(grid);
    EXPECT_EQ(grid.FEvenRowColor, 0x0000AAu);
  }
  {
    SCOPED_TRACE("the grouping colour follows the skin only while ParentColor is 1");
    TGridTestGrid grid;
    grid.Part(u"DataGrouping")->FColor = 0x0102;
    // ParentColor 0 means the grouping colour is expected to stay 0x0102 through Apply and
    // Restore.
    grid.Part(u"DataGrouping")->FParentColor = 0;
    TacGridProperties props(true);
    props.Save(grid, true);
    props.Apply(grid, skin);
    EXPECT_EQ(grid.Part(u"DataGrouping")->FColor, 0x0102u);
    props.Restore(grid);
    EXPECT_EQ(grid.Part(u"DataGrouping")->FColor, 0x0102u);
  }
  {
    SCOPED_TRACE("a gradient colour of clNone comes back as clBtnFace");
    TGridTestGrid grid;
    grid.Part(u"ControlLook")->FFixedGradientFrom = clNone;
    grid.Part(u"GridStyle")->FTitle->FEndColor = clNone;
    // Uses the first table only (false), which still holds both gradient paths. A clNone original
    // is expected back as clBtnFace, not as clNone.
    TacGridProperties props(false);
    props.Save(grid, true);
    props.Apply(grid, skin);
    props.Restore(grid);
    EXPECT_EQ(grid.Part(u"ControlLook")->FFixedGradientFrom, clBtnFace);
    EXPECT_EQ(grid.Part(u"GridStyle")->FTitle->FEndColor, clBtnFace);
  }
  {
    SCOPED_TRACE("the first table alone leaves the extended rows, and without themes OptionsEh");
    TGridTestGrid grid;
    grid.Part(u"TitleParams")->FColor = 0x0203;
    // The first table alone leaves TitleParams.Color and OptionsEh untouched, even though Save is
    // asked for themes.
    TacGridProperties first(false);
    first.Save(grid, true);
    first.Apply(grid, skin);
    EXPECT_EQ(grid.Part(u"TitleParams")->FColor, 0x0203u);
    EXPECT_TRUE(grid.FOptionsEh.Contains(dghFixed3D));
    // The extended table saved with false for the second argument still leaves dghFixed3D set.
    // OptionsEh changes only when both the extended table and that flag are used.
    TacGridProperties extended(true);
    extended.Save(grid, false);
    extended.Apply(grid, skin);
    EXPECT_TRUE(grid.FOptionsEh.Contains(dghFixed3D));
  }
}

// A grid of another origin: no ControlLook, so its line colour is not the table's to change.
class TGridTestPlainGrid : public TPersistent {
  VELMORA_CLASS(TGridTestPlainGrid, TPersistent)

 public:
  // Both colours start non-zero, so Restore can be told apart from a default.
  TColor FFixedColor = 0x0102, FGridLineColor = 0x0304;
  static void Published(TPublished<TGridTestPlainGrid>& p) {
    p.Property(u"FixedColor", &TGridTestPlainGrid::FFixedColor).Type(ColorTypeInfo());
    p.Property(u"GridLineColor", &TGridTestPlainGrid::FGridLineColor).Type(ColorTypeInfo());
  }
};

// The plain grid lacks many paths, yet FixedColor is still skinned and restored. Each missing path
// is skipped on its own rather than stopping the whole table.
TEST(GridProperties, MissingPathsAreSkippedOneByOne) {
  const TacGridSkinColors skin = SkinColors();
  TGridTestPlainGrid plain;
  TacGridProperties plainProps(true);
  plainProps.Save(plain, true);
  plainProps.Apply(plain, skin);
  EXPECT_EQ(plain.FFixedColor, skin.Main);
  // GridLineColor keeps its value because this grid publishes no ControlLook.
  EXPECT_EQ(plain.FGridLineColor, 0x0304u);
  plainProps.Restore(plain);
  EXPECT_EQ(plain.FFixedColor, 0x0102u);

  // A nil object skips its own rows only.
  TGridTestGrid grid;
  grid.FParts.erase(u"ControlLook");
  // Only RowCategories.Font.Color becomes unreachable, so RowCategories.Color is still expected to
  // be skinned.
  grid.FParts[u"RowCategories"]->FFont.reset();
  TacGridProperties props(true);
  props.Save(grid, true);
  props.Apply(grid, skin);
  EXPECT_EQ(grid.FGridLineColor, skin.Grid);
  EXPECT_EQ(grid.Part(u"RowCategories")->FColor, static_cast<TColor>(Mix(clWhite, skin.Main, 26)));
  props.Restore(grid);
  // Restore gives back the zero originals of both skinned rows.
  EXPECT_EQ(grid.FGridLineColor, 0u);
  EXPECT_EQ(grid.Part(u"RowCategories")->FColor, 0u);
}

}  // namespace
