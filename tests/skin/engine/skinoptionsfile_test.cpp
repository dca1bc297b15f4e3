// The options text read into sections, palette and skin-wide values: inheritance and its loops,
// the scaled keys, the palette's defaults and 32-bit colours, selection colours, and sections
// merged in from the common text.
#include "skin/engine/skinoptionsfile.h"

#include <gtest/gtest.h>

#include <random>

#include "base/codepages.h"
#include "base/colors.h"
#include "base/exceptions.h"
#include "skin/graphics/colormath.h"
#include "skin_fixture.h"

namespace {

// A missing section fails the check but still returns gd[0] through the max with 0, so callers
// never index -1; at() throws if gd is empty.
const TsGeneralData& Section(const TTestSkin& skin, StringView name) {
  const std::int32_t i = skin.GetSkinIndex(name);
  EXPECT_GE(i, 0) << StringToUtf8(name);
  return skin.gd.at(static_cast<std::size_t>(std::max(i, 0)));
}

// The common text and the settings go straight to LoadAllGeneralData; the braced default leaves
// every setting zero.
void Load(TTestSkin& skin, StringView text, StringView common = u"", TacGeneralDataSettings settings = {}) {
  const TacSkinOptionsText options(text);
  LoadAllGeneralData(skin, &options, common, settings);
}

TEST(SkinOptionsFile, TheTextKeepsSectionOrderAndCase) {
  // The text holds a comment line, a key before any section, keys differing only in case and
  // spaces, and repeated sections in both cases.
  const TacSkinOptionsText t(u"; comment\r\nLOOSE=1\r\n[B]\r\n X = 1 \r\nx=2\r\nX=3\n[A]\n[b]\nX=4\n[B]\nX=5\n");
  // Sections come in order of first appearance; "b" is a section apart from "B", and the second
  // [B] adds no entry.
  EXPECT_EQ(t.Sections(), (std::vector<String>{u"B", u"A", u"b"}));
  ASSERT_NE(t.Value(u"B", u"X"), nullptr);
  EXPECT_EQ(*t.Value(u"B", u"X"), u"1");  // the first of a key, and of a section, counts
  // Keys are case-sensitive too, and spaces around key and value are trimmed, so " X = 1 " reads
  // "1".
  EXPECT_EQ(*t.Value(u"B", u"x"), u"2");
  EXPECT_EQ(*t.Value(u"b", u"X"), u"4");
  // A section with no keys gives nullptr for any key, and SectionExists is case-sensitive.
  EXPECT_EQ(t.Value(u"A", u"X"), nullptr);
  EXPECT_FALSE(t.SectionExists(u"a"));
}

TEST(SkinOptionsFile, SectionsInheritAlongTheirParents) {
  TTestSkin skin;
  Load(skin,
       u"[A]\nCOLOR=255\nGLOW=300\nGIVEOWNFONT=TRUE\nHOTCOLOR=7\n"
       u"[B]\nPARENTCLASS=A\nCOLOR=-5\n"
       u"[C]\nPARENTCLASS=B\nSTATES=1\nGIVEOWNFONT=0\n"
       u"[SELF]\nPARENTCLASS=SELF\n"
       u"[P1]\nPARENTCLASS=P2\n[P2]\nPARENTCLASS=P1\nCOLOR=9\n"
       u"[GONE]\nPARENTCLASS=NOWHERE\nUSESTATE2=1\nCOLOR2=3\n");
  EXPECT_EQ(Section(skin, u"B").Props[0].Color, 255u);  // negative means "not given"
  EXPECT_EQ(Section(skin, u"B").GlowCount, 255);        // capped
  EXPECT_TRUE(Section(skin, u"B").GiveOwnFont);
  EXPECT_EQ(Section(skin, u"B").ParentClass, u"A");
  // C reaches A's colour 255 through B, while its own GIVEOWNFONT=0 overrides A's TRUE.
  const TsGeneralData& c = Section(skin, u"C");
  EXPECT_EQ(c.Props[0].Color, 255u);
  EXPECT_FALSE(c.GiveOwnFont);
  EXPECT_EQ(c.States, 1);
  EXPECT_EQ(c.Props[1].Color, 255u);  // one state: hot and second are the normal one
  EXPECT_EQ(c.Props[2].Color, 255u);
  // B has no HOTCOLOR of its own, so A's 7 reaches its hot state.
  EXPECT_EQ(Section(skin, u"B").Props[1].Color, 7u);
  // A section named as its own parent inherits nothing and keeps the default white.
  EXPECT_EQ(Section(skin, u"SELF").Props[0].Color, 0xFFFFFFu);
  EXPECT_EQ(Section(skin, u"P1").Props[0].Color, 9u);  // the loop ends at the first repeat
  EXPECT_EQ(Section(skin, u"P2").Props[0].Color, 9u);
  // A parent that does not exist leaves only the section's own keys; USESTATE2 lets COLOR2 fill
  // the second state, and unset font colours and images stay -1.
  const TsGeneralData& gone = Section(skin, u"GONE");
  EXPECT_EQ(gone.Props[0].Color, 0xFFFFFFu);
  EXPECT_TRUE(gone.UseState2);
  EXPECT_EQ(gone.Props[2].Color, 3u);
  EXPECT_EQ(gone.Props[0].FontColor.Left, TColor(-1));
  EXPECT_EQ(gone.ImgTL, -1);
  // Sections nobody declared are added.
  EXPECT_EQ(Section(skin, u"TRANSPARENT").Props[0].Transparency, 100);
  // MAINCOLOR takes the palette's main colour rather than a value from the text.
  EXPECT_EQ(Section(skin, u"MAINCOLOR").Props[0].Color, skin.Palette[pcMainColor]);
}

TEST(SkinOptionsFile, GradientTexts) {
  TTestSkin skin;
  Load(skin, u"[A]\nGRADIENTPERCENT=40\nGRADIENTDATA=255;0;0;16711680;0;0\n[B]\nPARENTCLASS=A\nGRADIENTDATA=abc\n");
  // Four characters or fewer: no gradient, and none of it shows.
  EXPECT_EQ(Section(skin, u"B").Props[0].GradientPercent, 0);
  EXPECT_TRUE(Section(skin, u"B").Props[0].GradientArray.empty());
  // A keeps its own 40; only the short text in B empties the gradient.
  EXPECT_EQ(Section(skin, u"A").Props[0].GradientPercent, 40);
  // A part that is not a number ends the load with an Exception instead of being skipped.
  EXPECT_THROW(Load(skin, u"[A]\nGRADIENTDATA=1;2;3;!\n"), Exception);
}

TEST(SkinOptionsFile, ScaledKeysOfGlobalInfo) {
  struct Row {
    StringView Text;
    std::int32_t Scale;
    std::int32_t Title;
    std::int32_t Center;
  } rows[] = {
      {u"[GLOBALINFO]\n", 0, 30, 0},
      {u"[GLOBALINFO]\n", 2, 30, 0},
      {u"[GLOBALINFO]\nTITLEHEIGHT=20\nCENTEROFFSET=4\n", 2, 30, 6},
      {u"[GLOBALINFO]\nTITLEHEIGHT=20\nTITLEHEIGHT*150=28\n", 2, 28, 0},
      {u"[GLOBALINFO]\nTITLEHEIGHT=20\nTITLEHEIGHT*150=28\n", 0, 20, 0},
      {u"[GLOBALINFO]\nTITLEHEIGHT=0\n", 0, 30, 0},
      {u"[GLOBALINFO]\nTITLEHEIGHT=2000000000\n", 3, 2147483647, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(StringToUtf8(row.Text) + " at step " + std::to_string(row.Scale));
    TTestSkin skin;
    // Scale is set before Load, since the scaled keys are read during the load.
    skin.Scale = row.Scale;
    Load(skin, row.Text);
    // Step 2 scales by 150%: TITLEHEIGHT 20 becomes 30 and CENTEROFFSET 4 becomes 6, and a key
    // with a "*150" suffix replaces the scaled value at that step only. A missing or zero height
    // gives 30 at any step, and a product past the 32-bit range clamps to 2147483647.
    EXPECT_EQ(skin.CommonSkinData.ExTitleHeight, row.Title);
    EXPECT_EQ(skin.CommonSkinData.ExMaxHeight, row.Title);
    EXPECT_EQ(skin.CommonSkinData.ExCenterOffs, row.Center);
  }
}

TEST(SkinOptionsFile, GlobalInfoValues) {
  TTestSkin skin;
  Load(skin,
       u"[GLOBALINFO]\nVERSION=12.5\nAUTHOR=Me\nSHADOW1BLUR=-3\nALIGNOFFSET=2\nALIGNOFFSETT=-1\n"
       u"BICONCLOSEGLOW=3\nBICONMAXGLOWMARGIN=5\nSH_OPACITY=70\nLO_COLORT=17\nAEROBLUR=2\n"
       u"[TABTOP]\nTABSCOVERING=3\n",
       u"", {0, 0, 0, 6});
  // The fourth setting, 6, comes back as ExContentOffs.
  const TsSkinData& c = skin.CommonSkinData;
  EXPECT_DOUBLE_EQ(c.Version, 12.5);
  EXPECT_EQ(c.Author, u"Me");
  EXPECT_EQ(c.Shadow1Blur, -3);  // plain integers keep their sign
  // ALIGNOFFSET sets the right shadow offset and ALIGNOFFSETT the top one, each with its sign.
  EXPECT_EQ(c.ExShadowOffsR, 2);
  EXPECT_EQ(c.ExShadowOffsT, -1);
  EXPECT_EQ(c.ExContentOffs, 6);
  EXPECT_EQ(c.BrightMin, -50);
  EXPECT_EQ(c.ComboBoxMargin, 2);
  EXPECT_TRUE(c.UseAeroBluring);
  EXPECT_EQ(c.TabsCovering, 3);
  EXPECT_EQ(skin.ConstData.TitleGlows[tgClose].size(), 3u);
  EXPECT_EQ(skin.ConstData.GlowMargins[tgMax], 5);
  // SH_ keys fill oe[1] and LO_ keys fill oe[0]; colours not given stay white, widths not given
  // stay -1.
  ASSERT_GE(skin.oe.size(), 2u);
  EXPECT_EQ(skin.oe[1].Opacity, 70);
  EXPECT_EQ(skin.oe[1].OffsetB, 5);
  EXPECT_EQ(skin.oe[0].ColorT, 17u);
  EXPECT_EQ(skin.oe[0].ColorL, 0xFFFFFFu);
  EXPECT_EQ(skin.oe[0].WidthR, -1);
}

TEST(SkinOptionsFile, PaletteDefaultsAndColours) {
  TTestSkin skin;
  Load(skin,
       u"[GLOBALINFO]\nCOLOR=1052688\nEDITTEXT_ALERT=255\nBTNCOLOR1ACTIVE=4278190335\nBTNCOLOR2ACTIVE=\n"
       u"[EDIT]\nCOLOR=16777215\nFONTCOLOR=1\n");
  const auto& p = skin.Palette;
  EXPECT_EQ(p[pcMainColor], 0x101010u);
  // With no key, the Ok text colour defaults to green.
  EXPECT_EQ(p[pcEditText_Ok], 0x008000u);
  EXPECT_EQ(p[pcEditText_Alert], 255u);
  // Caution and Bypassed text colours follow the Alert value, 255, when they are not given.
  EXPECT_EQ(p[pcEditText_Caution], 255u);
  EXPECT_EQ(p[pcEditText_Bypassed], 255u);
  EXPECT_EQ(p[pcEditBG_Caution], 0x8597D9u);
  EXPECT_EQ(p[pcBtnColor1Active], 0xFF0000FFu);  // its alpha byte kept
  EXPECT_EQ(p[pcBtnColor2Active], 0xFF101010u);  // empty: the default
  // The normal button colour mixes the main colour toward black by weight 244 and is made opaque.
  EXPECT_EQ(p[pcBtnColor2Normal], MixColorsByWeight(0x101010, 0, 244) | 0xFF000000u);
  // The EDIT section's COLOR and FONTCOLOR supply the edit background and text.
  EXPECT_EQ(p[pcEditBG], 0xFFFFFFu);
  EXPECT_EQ(p[pcEditText], 1u);
  EXPECT_EQ(p[pcEditText_Inverted], 0xFFFFFFu);
  // The grid colour mixes the edit text colour, 1, with white by weight 30.
  EXPECT_EQ(p[pcGrid], MixColorsByWeight(1, 0xFFFFFF, 30));
  EXPECT_EQ(p[pcHintBG], ColorToRGB(clInfoBk));
  // Neither SELECTION nor MENUITEM: the system's highlight colours.
  EXPECT_EQ(p[pcSelectionBG_Focused], ColorToRGB(clHighlight));
  EXPECT_EQ(p[pcSelectionText], ColorToRGB(clHighlightText));
}

TEST(SkinOptionsFile, SelectionColours) {
  struct Row {
    StringView Text;
    TColor BG, Text_, BGFocused, TextFocused;
  } rows[] = {
      {u"[SELECTION]\nCOLOR=1\nFONTCOLOR=2\nHOTCOLOR=3\nHOTFONTCOLOR=4\n", 1, 2, 3, 4},
      {u"[SELECTION]\nSTATES=1\nCOLOR=1\nFONTCOLOR=2\nHOTCOLOR=3\n", 1, 2, 1, 2},
      {u"[SELECTION]\nFONTCOLOR=16711935\n[MENUITEM]\nHOTCOLOR=5\nHOTFONTCOLOR=6\n", 5, 6, 5, 6},
      {u"[MENUITEM]\nHOTCOLOR=5\nHOTFONTCOLOR=16711935\n", 5, clHighlightText, 5, clHighlightText},
  };
  // Rows: all four colours from SELECTION; STATES=1 makes the focused pair copy the normal pair; a
  // SELECTION font colour of 16711935 gives way to MENUITEM's hot colours; and a MENUITEM font
  // colour of 16711935 gives way to the system highlight text.
  for (const Row& row : rows) {
    SCOPED_TRACE(StringToUtf8(row.Text));
    TTestSkin skin;
    Load(skin, row.Text);
    EXPECT_EQ(skin.Palette[pcSelectionBG], row.BG);
    EXPECT_EQ(skin.Palette[pcSelectionText], row.Text_);
    EXPECT_EQ(skin.Palette[pcSelectionBG_Focused], row.BGFocused);
    EXPECT_EQ(skin.Palette[pcSelectionText_Focused], row.TextFocused);
  }
}

TEST(SkinOptionsFile, CommonSectionsMergeIn) {
  TTestSkin skin;
  // The common text uses CRLF line ends, a lower-case parent name and a hex colour.
  Load(skin, u"[PANEL]\nCOLOR=100\nHOTCOLOR=101\nFONTCOLOR=7\nGLOW=2\n[EDIT]\nCOLOR=5\n",
       u"; shared\r\n[NEWPANEL]\r\nPARENTCLASS=panel\r\nCOLOR=65280\r\n[EDIT]\r\nCOLOR=9\r\n[LONE]\r\nSTATES=1\r\nCOLOR=0x10\r\n");
  const TsGeneralData& n = Section(skin, u"NEWPANEL");
  // 65280 is 0x00FF00; font colour, hot colours and glow come from PANEL, and the parent name is
  // stored in upper case.
  EXPECT_EQ(n.Props[0].Color, 0x00FF00u);
  EXPECT_EQ(n.Props[0].FontColor.Color, 7u);
  EXPECT_EQ(n.Props[1].Color, 101u);
  EXPECT_EQ(n.Props[2].Color, 101u);
  EXPECT_EQ(n.GlowCount, 2);
  EXPECT_EQ(n.ParentClass, u"PANEL");
  EXPECT_EQ(Section(skin, u"EDIT").Props[0].Color, 5u);  // the skin's own section stays
  const TsGeneralData& lone = Section(skin, u"LONE");
  // The hex value 0x10 is accepted, and with one state the hot colour copies it.
  EXPECT_EQ(lone.Props[0].Color, 0x10u);
  EXPECT_EQ(lone.Props[1].Color, 0x10u);
  EXPECT_EQ(lone.Props[0].FontColor.Left, TColor(-1));
}

TEST(SkinOptionsFile, ReloadingFindsTheNewSections) {
  TTestSkin skin;
  Load(skin, u"[A]\n[EDIT]\nCOLOR=1\n");
  // The second load replaces every section: A is gone, EDIT moves to index 0 and the palette
  // follows its new colour.
  Load(skin, u"[EDIT]\nCOLOR=2\n[B]\n");
  EXPECT_EQ(skin.GetSkinIndex(u"EDIT"), 0);
  EXPECT_EQ(skin.Palette[pcEditBG], 2u);
  EXPECT_EQ(skin.GetSkinIndex(u"A"), -1);
}

TEST(SkinOptionsFile, AdjustmentsRunAfterTheLoad) {
  TTestSkin plain, bright;
  Load(plain, u"[A]\nCOLOR=8421504\n");
  // The third setting, 50, brightens section colours after the load, yet the palette matches the
  // unadjusted skin.
  Load(bright, u"[A]\nCOLOR=8421504\n", u"", {0, 0, 50, 4});
  EXPECT_EQ(bright.gd[0].Props[0].Color, ChangeColorBrightness(plain.gd[0].Props[0].Color, 50));
  EXPECT_EQ(bright.Palette, plain.Palette);
}

// The maker's option texts: whole skins and the damaged ones load, or end with an error, and
// never overflow (the sanitizers watch).
TEST(SkinOptionsFile, TheMakersOptionTexts) {
  for (std::string skinName : {"Counter", "Flat"}) {
    // The files are read as ANSI bytes; each real skin must give more than ten sections, BUTTON
    // among them.
    const Bytes bytes = ReadFileBytes(TestSkinFile(skinName, "Options.dat"));
    TTestSkin skin;
    Load(skin, AnsiToString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    EXPECT_GT(skin.gd.size(), 10u) << skinName;
    EXPECT_GE(skin.GetSkinIndex(u"BUTTON"), 0) << skinName;
  }
}

// Seeded mutations of a real options text: a load either succeeds or raises the library's
// error; the sanitizers watch for the rest.
TEST(SkinOptionsFile, MutatedOptionTextsNeverCrash) {
  const Bytes bytes = ReadFileBytes(TestSkinFile("Flat", "Options.dat"));
  const String original = AnsiToString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const StringView alphabet = u"=[];-0123456789*^@?,\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ ";
  // The fixed seed makes every run replay the same 300 mutated texts.
  std::mt19937 random(46);
  for (int round = 0; round < 300; ++round) {
    String text = original;
    // Each round makes one to eight edits: a character swapped for one from the alphabet, up to
    // fifteen characters erased, or 2147483647 inserted; the loop stops early if the text is
    // emptied.
    for (int edits = 1 + static_cast<int>(random() % 8); edits > 0 && !text.empty(); --edits) {
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0: text[at] = alphabet[random() % alphabet.size()]; break;
        case 1: text.erase(at, random() % 16); break;
        default: text.insert(at, u"2147483647"); break;
      }
    }
    TTestSkin skin;
    // A random step from 0 to 3 also drives the scaled keys.
    skin.Scale = static_cast<std::int32_t>(random() % 4);
    try {
      // The same text is passed as the common text so the merge runs too; only the library's
      // Exception is caught, so any other exception fails the test.
      Load(skin, text, text);
    } catch (const Exception&) {
    }
  }
}

}  // namespace
