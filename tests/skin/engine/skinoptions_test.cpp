// The manager's option groups and window-free rules: every default as stored properties read
// them, the index accessors at and past their ends, the system font scale and the skin folder.
#include "skin/engine/skinoptions.h"

#include <gtest/gtest.h>

#include "skin/engine/managerrules.h"

namespace {

// A property's value as text, whatever its kind.
String ValueText(const TObject* object, StringView path) {
  // FindPropPath wants a non-const owner, while the Get*Prop readers below are called with the
  // const object as given.
  TObject* owner = const_cast<TObject*>(object);
  const TPropInfo* info = FindPropPath(owner, path);
  // The property's kind picks the reader, so one table can compare enumerations such as "atAero",
  // sets such as "[beMouseEnter,...]" and plain texts by their text form.
  switch (info->PropType()->Kind()) {
    case tkEnumeration:
      return GetEnumProp(object, path);
    case tkSet:
      return GetSetProp(object, path, true);
    case tkString:
      return GetStrProp(object, path);
    default:
      // Every other kind is read as an ordinal and printed in decimal, so ScrollSize's default
      // keeps its sign as "-1".
      return AsciiToString(std::to_string(GetOrdProp(object, path)));
  }
}

// Each row names an object, a dotted path that walks into a sub-object (FormShow.Mode reads Mode
// of FormShow) and the expected text.
TEST(SkinOptions, Defaults) {
  TacSkinEffects effects;
  TacAnimEffects anim;
  TacScrollBarsSupport scrolls(nullptr);
  TacButtonsSupport buttons(nullptr);
  TacLabelsSupport labels(nullptr);
  TacOptions options(nullptr);
  struct Row {
    const TObject* Object;
    StringView Path;
    StringView Value;
  };
  const Row rows[] = {
      {&effects, u"AllowGlowing", u"True"},          {&effects, u"AllowAnimation", u"True"},
      {&effects, u"AllowAeroBluring", u"True"},      {&effects, u"AllowOuterEffects", u"True"},
      {&effects, u"DiscoloredGlyphs", u"False"},      {&anim, u"FormShow.Active", u"True"},
      {&anim, u"FormShow.Time", u"0"},            {&anim, u"FormShow.Mode", u"atAero"},
      {&anim, u"FormHide.Mode", u"atAero"},       {&anim, u"DialogHide.Active", u"True"},
      {&anim, u"DialogShow.Mode", u"atAero"},     {&anim, u"PageChange.Active", u"True"},
      {&anim, u"Minimizing.Time", u"120"},        {&anim, u"SkinChanging.Time", u"100"},
      {&anim, u"SkinChanging.Mode", u"atFading"}, {&anim, u"BlendOnMoving.Active", u"False"},
      {&anim, u"BlendOnMoving.Time", u"1000"},    {&anim, u"BlendOnMoving.BlendValue", u"170"},
      {&anim, u"Buttons.Events", u"[beMouseEnter,beMouseLeave,beMouseDown,beMouseUp]"},
      {&scrolls, u"ScrollSize", u"-1"},           {&scrolls, u"ButtonsSize", u"-1"},
      {&buttons, u"ShowFocusRect", u"True"},         {&buttons, u"ShiftContentOnClick", u"True"},
      {&labels, u"TransparentAlways", u"True"},      {&options, u"CheckEmptyAlpha", u"False"},
      {&options, u"StdGlyphsOrder", u"False"},        {&options, u"ChangeSysColors", u"False"},
      {&options, u"ScaleMode", u"smOldMode"},     {&options, u"OptimizingPriority", u"opSpeed"},
  };
  // The path is streamed on failure so the failing property is named.
  for (const Row& row : rows)
    EXPECT_EQ(ValueText(row.Object, row.Path), row.Value) << StringToUtf8(row.Path);
  // Minimizing does not publish Mode, which is why the table has no Minimizing.Mode row, unlike
  // FormShow and the others.
  EXPECT_EQ(anim.FormShow->ClassName(), u"TacFormShow");
  EXPECT_FALSE(IsPublishedProp(anim.Minimizing, u"Mode"));
}

TEST(SkinOptions, IndexAccessors) {
  TacOptions options(nullptr);
  options.SetBoolOption(TacOptions::ChangeSysColors, true);
  // Index 9 lies past the last option, and the read lands on ChangeSysColors, which was just set
  // true, while StdGlyphsOrder stays false.
  EXPECT_TRUE(options.GetBoolOption(9)) << "past the end reads ChangeSysColors";
  EXPECT_FALSE(options.GetBoolOption(TacOptions::StdGlyphsOrder));

  TsThirdPartyList lists;
  // Index 1 holds the list published as ThirdButtons, as the checks below show; index 23 is out of
  // range, so setting it is dropped and reading it leaves the target as it was.
  lists.SetString(1, u"TButton\nTBitBtn");
  lists.SetString(23, u"ignored");
  String target = u"unchanged";
  lists.GetString(23, target);
  EXPECT_EQ(target, u"unchanged");
  lists.GetString(1, target);
  EXPECT_EQ(target, u"TButton\nTBitBtn");
  EXPECT_EQ(GetStrProp(&lists, u"ThirdButtons"), u"TButton\nTBitBtn");
  // Index 1 defaults to TButton; every other kind defaults to a single space.
  EXPECT_EQ(DefaultThirdPartyLists[1], u"TButton");
  for (int kind = 0; kind < ThirdPartyKindCount; ++kind) {
    if (kind == 1) continue;
    EXPECT_EQ(DefaultThirdPartyLists[kind], u" ") << kind;
  }
}

TEST(SkinManagerRules, SysFontScale) {
  struct Case {
    std::int32_t Dpi, Scale;
  };
  // The steps start at 120, 144 and 192 dpi: 143 still gives 1, 191 still gives 2, and 0 dpi falls
  // to 0 like 96.
  for (Case c : {Case{96, 0}, Case{120, 1}, Case{143, 1}, Case{144, 2}, Case{191, 2},
                 Case{192, 3}, Case{0, 0}})
    EXPECT_EQ(SysFontScaleFromDpi(c.Dpi), c.Scale) << c.Dpi;
}

TEST(SkinManagerRules, SkinFolderAgainstTheProgramFolder) {
  const String folder = u"D:\\App\\Bin\\";
  struct Case {
    StringView Value, Full;
  };
  // The program folder ends in a backslash: ".." climbs one folder, plain, ".\" and "./" names
  // join it, "." gives the folder itself, and UNC or drive paths come back unchanged.
  const Case cases[] = {{u"..\\Skins", u"D:\\App\\Skins"},      {u"Skins", u"D:\\App\\Bin\\Skins"},
                        {u".\\Skins", u"D:\\App\\Bin\\Skins"},  {u"./Skins", u"D:\\App\\Bin\\Skins"},
                        {u".", u"D:\\App\\Bin\\"},              {u"\\\\server\\skins", u"\\\\server\\skins"},
                        {u"C:\\x", u"C:\\x"}};
  for (const Case& c : cases)
    EXPECT_EQ(FullSkinDirectory(String(c.Value), folder), c.Full) << StringToUtf8(c.Value);
}

}  // namespace
