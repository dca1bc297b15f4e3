// The skin data's look-ups and derivations on skins built in memory from the maker's pictures:
// names compare exactly and the first match wins, parent chains end on loops, frame sizes never
// divide by zero, scaled look-ups resample in place, missing sections borrow a stand-in, and the
// form shadows come from the skin or from the library.
#include "skin/engine/skindata.h"

#include <gtest/gtest.h>

#include "base/stringlist.h"
#include "skin/engine/skinconstants.h"
#include "skin_fixture.h"

namespace {

// Adds a plain section with no source to copy (-1), font colour 0, colour 0xFFFFFF, transparency 0
// and three states, then sets its parent name, where an empty name means no parent. Returns the
// section's index in gd.
std::int32_t AddSection(TTestSkin& skin, const String& name, const String& parent = {}) {
  std::int32_t index = skin.AddNewSection(name, -1, 0, 0xFFFFFF, 0, 3);
  skin.gd[index].ParentClass = parent;
  return index;
}

// Adds an element to ma with the given rectangle, frame count and mask type, and returns the
// element's index in ma. It goes under the section's class name, or under an empty name when the
// section is -1.
std::int32_t AddElement(TTestSkin& skin, std::int32_t section, const String& name, TRect r,
                        std::int32_t frames, std::int32_t maskType,
                        TacImgType type = itisaBorder) {
  return skin.MakeNewItem(section, name, section >= 0 ? skin.gd[section].ClassName : String(),
                          type, r, frames, 0, maskType);
}

// A fresh skin has no sections or elements, so each look-up answers -1 instead of reading past an
// empty array.
TEST(SkinData, WithoutASkinEveryLookUpIsNone) {
  TTestSkin skin;
  EXPECT_FALSE(skin.IsValidSkinIndex(0));
  EXPECT_FALSE(skin.IsValidImgIndex(0));
  EXPECT_EQ(skin.GetSkinIndex(u"BUTTON"), -1);
  EXPECT_EQ(skin.GetMaskIndex(0, u"BUTTON", u"BORDERSMASK"), -1);
  EXPECT_EQ(skin.GetMaskIndex(u"BUTTON", u"BORDERSMASK"), -1);
  EXPECT_EQ(skin.GetMaskIndex(0, u"BORDERSMASK"), -1);
  EXPECT_EQ(skin.GetTextureIndex(0, u"BUTTON", u"PATTERN"), -1);
  EXPECT_EQ(skin.GetTextureIndex(0, u"PATTERN"), -1);
  // A nonzero scale step sends the look-up down the resampling path, which must also give up on an
  // empty skin.
  skin.Scale = 2;
  EXPECT_EQ(skin.GetScaledMaskIndex(u"GRIPIMAGE", -1, false), -1);
  // With no sections to copy, deriving the constant indexes adds nothing, as the final check on gd
  // shows.
  skin.InitConstantIndexes();
  EXPECT_EQ(skin.ConstData.IndexGLobalInfo, -1);
  for (std::int32_t s : skin.ConstData.Sections) EXPECT_EQ(s, -1);
  for (std::int32_t g : skin.ConstData.TitleGlyphs) EXPECT_EQ(g, -1);
  EXPECT_EQ(skin.ConstData.GripRightBottom, -1);
  EXPECT_TRUE(skin.gd.empty());
}

// Upper and lower case name different sections, and an empty name matches none.
TEST(SkinData, SectionNamesCompareExactly) {
  TTestSkin skin;
  AddSection(skin, u"Edit");
  AddSection(skin, u"EDIT");
  EXPECT_EQ(skin.GetSkinIndex(u"Edit"), 0);
  EXPECT_EQ(skin.GetSkinIndex(u"EDIT"), 1);
  EXPECT_EQ(skin.GetSkinIndex(u"edit"), -1);
  EXPECT_EQ(skin.GetSkinIndex(u""), -1);
}

// BUTTON_HUGE names BUTTON as its parent. BUTTON holds two BORDERSMASK elements, and the first one
// added must win.
TEST(SkinData, ElementLookUpsFollowParentsAndTakeTheFirstMatch) {
  TTestSkin skin;
  std::int32_t button = AddSection(skin, u"BUTTON");
  std::int32_t huge = AddSection(skin, u"BUTTON_HUGE", u"BUTTON");
  std::int32_t first = AddElement(skin, button, u"BORDERSMASK", Rect(0, 0, 30, 10), 3, 0);
  AddElement(skin, button, u"BORDERSMASK", Rect(0, 10, 30, 20), 3, 0);
  std::int32_t texture = AddElement(skin, button, u"PATTERN", Rect(0, 0, 8, 8), 1, 0, itisaTexture);
  AddElement(skin, huge, u"GLYPHMASK", Rect(0, 0, 8, 8), 1, 0);

  EXPECT_EQ(skin.GetMaskIndex(button, u"BORDERSMASK"), first);
  // Looking up by section index climbs from the child to its parent when the child lacks the
  // element.
  EXPECT_EQ(skin.GetMaskIndex(huge, u"BORDERSMASK"), first);
  EXPECT_EQ(skin.GetMaskIndex(huge, u"BUTTON_HUGE", u"BORDERSMASK"), first);
  // The overload that takes only a class name matches the element's own class and does not climb,
  // so the child's name finds nothing.
  EXPECT_EQ(skin.GetMaskIndex(u"BUTTON_HUGE", u"BORDERSMASK"), -1) << "no inheritance by name";
  EXPECT_EQ(skin.GetMaskIndex(u"BUTTON", u"BORDERSMASK"), first);
  EXPECT_EQ(skin.GetMaskIndex(button, u"GLYPHMASK"), -1) << "parents do not look at children";
  EXPECT_EQ(skin.GetTextureIndex(huge, u"BUTTON_HUGE", u"PATTERN"), texture);
  EXPECT_EQ(skin.GetTextureIndex(huge, u"PATTERN"), texture);
  EXPECT_EQ(skin.GetTextureIndex(huge, u"BORDERSMASK"), -1) << "only textures";
  // Indexes below zero or past the last section answer -1.
  EXPECT_EQ(skin.GetMaskIndex(-1, u"BORDERSMASK"), -1);
  EXPECT_EQ(skin.GetMaskIndex(7, u"BORDERSMASK"), -1);
}

// Three broken chains: a section that is its own parent, two sections that are each other's
// parent, and a parent name that no section has. Each look-up must end and answer -1.
TEST(SkinData, ParentLoopsAnswerNone) {
  TTestSkin skin;
  std::int32_t self = AddSection(skin, u"SELF", u"SELF");
  std::int32_t a = AddSection(skin, u"A", u"B");
  AddSection(skin, u"B", u"A");
  std::int32_t orphan = AddSection(skin, u"ORPHAN", u"MISSING");
  // An element outside any section, so the element array is not empty and the search has something
  // to walk on each step of a chain.
  AddElement(skin, -1, u"OTHER", Rect(0, 0, 4, 4), 1, 0, itisaTexture);
  for (std::int32_t index : {self, a, orphan}) {
    const String& name = skin.gd[index].ClassName;
    EXPECT_EQ(skin.GetMaskIndex(index, u"BORDERSMASK"), -1) << StringToUtf8(name);
    EXPECT_EQ(skin.GetMaskIndex(index, name, u"BORDERSMASK"), -1) << StringToUtf8(name);
    EXPECT_EQ(skin.GetTextureIndex(index, u"PATTERN"), -1) << StringToUtf8(name);
    EXPECT_EQ(skin.GetTextureIndex(index, name, u"PATTERN"), -1) << StringToUtf8(name);
  }
}

// Each case gives an element's rectangle, frame count, mask type and border width, then the frame
// size, frame count and margins expected after InitMaskIndexes. Width is the rectangle's width
// over the frames: 60 / 3 = 20. Height is its height over one more than the mask type: 40 / (1 +
// 1) = 20 and 40 / (3 + 1) = 10. A mask type of -1 gives a height of 0, and a frame count of 0 or
// less gives a width of 0 while ImageCount becomes 1.
TEST(SkinData, FrameSizesAndTheDivisorRule) {
  struct Case {
    TRect R;
    std::int32_t Frames, MaskType, BorderWidth;
    std::int32_t Width, Height, FramesAfter;
    std::int16_t WL, WT;
  };
  const Case cases[] = {
      {Rect(0, 0, 60, 40), 3, 1, 0, 20, 20, 3, 0, 0},
      {Rect(0, 0, 60, 40), 3, 0, 0, 20, 40, 3, 0, 0},
      {Rect(0, 0, 60, 40), 3, 3, 0, 20, 10, 3, 0, 0},
      {Rect(0, 0, 60, 40), 3, -1, 0, 20, 0, 3, 0, 0},
      {Rect(0, 0, 60, 40), 3, -3, 0, 20, 0, 3, 0, 0},  // read as -1
      {Rect(0, 0, 60, 40), 0, 1, 0, 0, 20, 1, 0, 20},  // default margins: Width and Height
      {Rect(0, 0, 60, 40), -2, 0, 5, 0, 40, 1, 5, 5},  // read as 0; margins from BorderWidth
  };
  for (const Case& c : cases) {
    TTestSkin skin;
    std::int32_t i = AddElement(skin, -1, u"X", c.R, c.Frames, c.MaskType);
    // Set before InitMaskIndexes. In the last case its 5 becomes every margin.
    skin.ma[i].BorderWidth = static_cast<std::int16_t>(c.BorderWidth);
    skin.InitMaskIndexes();
    const TsMaskData& e = skin.ma[i];
    SCOPED_TRACE(testing::Message() << "frames " << c.Frames << " mask type " << c.MaskType);
    EXPECT_EQ(GetMaskSize(e), Point(c.Width, c.Height));
    EXPECT_EQ(e.ImageCount, c.FramesAfter);
    EXPECT_EQ(e.WL, c.WL);
    // Left and right margins stay equal in every case, as do top and bottom.
    EXPECT_EQ(e.WR, c.WL);
    EXPECT_EQ(e.WT, c.WT);
    EXPECT_EQ(e.WB, c.WT);
    // Mask types below -1 are raised to -1, as in the case with -3.
    EXPECT_GE(e.MaskType, -1);
    // ComputeCornerType reads frame and mask sizes, so a zero count or divisor left over from the
    // cases above would surface here.
    EXPECT_EQ(skin.ComputeCornerType(e), 0);  // no divisor of 0 on the way
  }
}

// InitMaskIndexes stores in each section the indexes of the elements it uses.
TEST(SkinData, SectionsTakeTheirElementIndexes) {
  TTestSkin skin;
  std::int32_t edit = AddSection(skin, u"EDIT");
  std::int32_t panel = AddSection(skin, u"PANEL");
  skin.gd[edit].UseState2 = true;
  std::int32_t border = AddElement(skin, edit, u"BORDERSMASK", Rect(0, 0, 9, 9), 3, 0);
  skin.ma[border].WL = skin.ma[border].WT = skin.ma[border].WR = skin.ma[border].WB = 1;
  std::int32_t pattern = AddElement(skin, edit, u"PATTERN", Rect(0, 0, 8, 8), 1, 0, itisaTexture);
  std::int32_t pattern2 = AddElement(skin, edit, u"PATTERN2", Rect(0, 0, 8, 8), 1, 0, itisaTexture);
  skin.InitMaskIndexes();
  EXPECT_EQ(skin.gd[edit].BorderIndex, border);
  // A section with a border element gets -1 for ScrollBorderOffset, while PANEL, which has none,
  // gets -2.
  EXPECT_EQ(skin.gd[edit].ScrollBorderOffset, -1);
  EXPECT_EQ(skin.gd[edit].Props[0].TextureIndex, pattern);
  EXPECT_EQ(skin.gd[edit].Props[1].TextureIndex, -1);
  // With UseState2 set, EDIT's third state keeps its own PATTERN2, while its second state finds no
  // texture and stays -1.
  EXPECT_EQ(skin.gd[edit].Props[2].TextureIndex, pattern2);
  EXPECT_EQ(skin.gd[panel].ScrollBorderOffset, -2);
  // Without textures of its own, PANEL's third state takes whatever its second state holds.
  EXPECT_EQ(skin.gd[panel].Props[2].TextureIndex, skin.gd[panel].Props[1].TextureIndex);
}

// Elements with no bitmap of their own read their pixels from the master bitmap. The GLOBALINFO
// section is where the grip, glyph and border elements below are added.
class SkinDataPictures : public testing::Test {
 protected:
  // GLOBALINFO and the master bitmap of the maker's Counter skin.
  void SetUp() override {
    skin.MasterBitmap = LoadBmp24(TestSkinFile("Counter", "MASTER.BMP"));
    // Stops the test if the picture did not load with its known width, since the rectangles below
    // address it.
    ASSERT_EQ(skin.MasterBitmap.Width(), 480);
    global = AddSection(skin, u"GLOBALINFO");
  }
  TTestSkin skin;
  std::int32_t global = -1;
};

TEST_F(SkinDataPictures, ScaledLookUpsResampleInPlace) {
  // At scale step 0 the element with a suffix is not the plain name that the grip look-up asks
  // for.
  std::int32_t grip = AddElement(skin, global, u"GRIPIMAGE*150", Rect(3, 64, 63, 104), 3, 1);
  skin.InitConstantIndexes();
  EXPECT_EQ(skin.ConstData.GripRightBottom, -1) << "at 100 % the suffixed element is not found";

  // At 150 % the plain element, 60 x 40 in the master bitmap, becomes a bitmap of its own.
  skin.ma[grip].PropertyName = u"GRIPIMAGE*125";
  std::int32_t plain = AddElement(skin, global, u"GRIPIMAGE", Rect(3, 64, 63, 104), 3, 1);
  // Step 2 is 150 %. The 60 x 40 rectangle becomes 90 x 60, which makes frames of 90 / 3 = 30 wide
  // and 60 / 2 = 30 high with the mask below.
  skin.Scale = 2;
  EXPECT_EQ(skin.GetScaledMaskIndex(u"GRIPIMAGE", -1, false), plain);
  EXPECT_EQ(skin.ma[plain].R, Rect(0, 0, 90, 60));
  EXPECT_EQ(skin.ma[plain].MaskType, 1);
  ASSERT_TRUE(skin.ma[plain].Bmp);
  EXPECT_EQ(skin.ma[plain].Bmp->Width(), 90);
  EXPECT_EQ(skin.ma[plain].Bmp->Height(), 60);
  // The element now holds the resampled picture, and the look-up scales it once more: 90 x 60 at
  // 150 % is 135 x 90.
  EXPECT_EQ(skin.GetScaledMaskIndex(u"GRIPIMAGE", -1, false), plain);
  EXPECT_EQ(skin.ma[plain].R, Rect(0, 0, 135, 90)) << "a second look-up resamples again";
}

// At step 3, which is 200 %, the element named GRIPIMAGE*200 is found and used unchanged, with no
// bitmap made. The plain element is passed over.
TEST_F(SkinDataPictures, ASuffixedElementIsTakenAsItIs) {
  AddElement(skin, global, u"GRIPIMAGE", Rect(0, 0, 60, 40), 3, 1);
  std::int32_t big = AddElement(skin, global, u"GRIPIMAGE*200", Rect(0, 0, 120, 80), 3, 1);
  skin.Scale = 3;
  skin.InitConstantIndexes();
  EXPECT_EQ(skin.ConstData.GripRightBottom, big);
  EXPECT_EQ(skin.ma[big].R, Rect(0, 0, 120, 80));
  EXPECT_FALSE(skin.ma[big].Bmp);
}

TEST_F(SkinDataPictures, AOneRowElementGetsAMaskWhenResampled) {
  // A 2 x 2 picture whose top-left pixel is the key colour, scaled to 200 %.
  TPixelBuffer picture(2, 2);
  // Pixels() is read-only, so the cast lets the loop fill the buffer in place with one opaque
  // colour.
  for (std::uint32_t& p : const_cast<TPixels&>(picture.Pixels())) p = 0xFF204060;
  picture.Pixel(0, 0) = 0xFFFF00FF;
  std::int32_t e = AddElement(skin, global, u"CHECK", Rect(0, 0, 2, 2), 1, 0);
  skin.ma[e].Bmp = Shared(picture);
  skin.Palette[pcMainColor] = 0x123456;
  // Step 3 doubles the 2 x 2 picture to 4 x 4. The rectangle's height of 8 holds 4 rows of mask
  // below the picture, which MaskType 1 then describes: 8 / (1 + 1) = 4.
  skin.Scale = 3;
  // Set by hand because InitConstantIndexes is not called here, so the scaled look-up has a
  // section to search.
  skin.ConstData.IndexGLobalInfo = global;
  ASSERT_EQ(skin.GetScaledMaskIndex(u"CHECK", -1, false), e);
  EXPECT_EQ(skin.ma[e].R, Rect(0, 0, 4, 8));
  EXPECT_EQ(skin.ma[e].MaskType, 1);
}

TEST_F(SkinDataPictures, CornerTypeFindsTheKeyColourInAnyFramesCorner) {
  // Three frames of 20 x 20 in an opaque area of the master bitmap, margins of 4.
  TPixelBuffer picture(60, 20);
  for (std::uint32_t& p : const_cast<TPixels&>(picture.Pixels())) p = 0xFF808080;
  std::int32_t button = AddSection(skin, u"BUTTON");
  // Three frames of 20 x 20 with MaskType 0. The margins mark a 4 x 4 square at each corner of
  // each frame.
  std::int32_t e = AddElement(skin, button, u"BORDERSMASK", Rect(0, 0, 60, 20), 3, 0);
  skin.ma[e].Bmp = Shared(picture);
  skin.ma[e].WL = skin.ma[e].WT = skin.ma[e].WR = skin.ma[e].WB = 4;
  skin.InitMaskIndexes();
  EXPECT_EQ(skin.ComputeCornerType(skin.ma[e]), 0);
  // The third frame spans x 40 to 59, so x 57, y 2 lies in its top-right square (x 56 to 59, y 0
  // to 3).
  skin.ma[e].Bmp->Pixel(57, 2) = 0xFFFF00FF;  // top-right corner of the third frame
  EXPECT_EQ(skin.ComputeCornerType(skin.ma[e]), 1);

  std::int32_t huge = AddSection(skin, u"BUTTON_HUGE", u"BUTTON");
  // This element has no bitmap of its own, so its pixels come from this area of the master bitmap.
  // That gives three frames of 120 / 3 = 40 by 72 / 2 = 36 with a mask below, for which the answer
  // is 2.
  std::int32_t hugeBorder = AddElement(skin, huge, u"BORDERSMASK", Rect(180, 233, 300, 305), 3, 1);
  EXPECT_EQ(skin.ComputeCornerType(skin.ma[hugeBorder]), 2);
}

// Only BUTTON exists. A missing section takes another section's index when there is one it can
// copy, and stays -1 otherwise.
TEST_F(SkinDataPictures, MissingSectionsBorrowAStandIn) {
  std::int32_t button = AddSection(skin, u"BUTTON");
  skin.InitConstantIndexes();
  const TConstantSkinData& c = skin.ConstData;
  EXPECT_EQ(c.Sections[ssMenuLine], -1);
  EXPECT_EQ(skin.GetSkinIndex(u"MENULINE"), -1) << "no section added for itself";
  // Both column header kinds take BUTTON's index.
  EXPECT_EQ(c.Sections[ssColHeader], button);
  EXPECT_EQ(c.Sections[ssColHeaderA], button);
  // A section named COLHEADERA is appended after BUTTON, yet the constant keeps BUTTON's index.
  // The copy has no parent, as copies made by AddNewSection drop it.
  std::int32_t added = skin.GetSkinIndex(u"COLHEADERA");
  ASSERT_GT(added, button);
  EXPECT_TRUE(skin.gd[added].ParentClass.empty());
  EXPECT_EQ(skin.GetSkinIndex(u"SLIDER_ON"), -1) << "no PANEL_LOW to copy";
}

TEST_F(SkinDataPictures, TitleGlowsOfTheCloseAloneGlyphCopyTheCloseGlyphs) {
  // BICONCLOSE comes from the master bitmap, and the two glow elements follow it in ma at close +
  // 1 and close + 2.
  std::int32_t close = AddElement(skin, global, u"BICONCLOSE", Rect(169, 115, 217, 147), 3, 1);
  AddElement(skin, global, u"BICONCLOSEGLOW0", Rect(0, 0, 24, 24), 1, 0);
  AddElement(skin, global, u"BICONCLOSEGLOW1", Rect(0, 0, 24, 24), 1, 0);
  // The glow lists are sized beforehand: one slot for the lone close glyph and two for the close
  // glyph, which GLOW0 and GLOW1 fill.
  skin.ConstData.TitleGlows[tgCloseAlone].assign(1, -1);
  skin.ConstData.TitleGlows[tgClose].assign(2, -1);
  skin.ConstData.GlowMargins[tgClose] = 4;
  skin.InitConstantIndexes();
  const TConstantSkinData& c = skin.ConstData;
  EXPECT_EQ(c.TitleGlyphs[tgCloseAlone], close);
  // The small close glyph takes the same element.
  EXPECT_EQ(c.TitleGlyphs[tgSmallClose], close);
  EXPECT_EQ(c.TitleGlows[tgClose], (std::vector<std::int32_t>{close + 1, close + 2}));
  // The lone close glyph takes the close glyph's glow list, so one slot becomes two, and it also
  // takes the margin of 4.
  EXPECT_EQ(c.TitleGlows[tgCloseAlone], c.TitleGlows[tgClose]);
  EXPECT_EQ(c.GlowMargins[tgCloseAlone], 4);
}

TEST_F(SkinDataPictures, ShadowsComeFromTheSkinOrTheLibrary) {
  // The library templates are globals. They are saved here and put back at the end, so other tests
  // see the pictures they had.
  const TPixelBuffer savedActive = BuiltInActiveShadow, savedInactive = BuiltInInactiveShadow;
  BuiltInActiveShadow = LoadPng(LibraryPictureFile("acSHDA.png"));
  BuiltInInactiveShadow = LoadPng(LibraryPictureFile("acSHDI.png"));
  skin.Shadows = true;
  // With Shadows on and no EXBORDER element, the form shadow is 9 on each side and both templates
  // are the library's pictures.
  skin.InitConstantIndexes();
  EXPECT_EQ(skin.FormShadowSize, Rect(9, 9, 9, 9));
  EXPECT_EQ(skin.ShdaTemplate.Pixels(), BuiltInActiveShadow.Pixels());
  EXPECT_EQ(skin.ShdiTemplate.Pixels(), BuiltInInactiveShadow.Pixels());

  skin.Shadows = false;
  // CheckShadows alone, with Shadows off, clears the shadow size.
  skin.CheckShadows();
  EXPECT_EQ(skin.FormShadowSize, Rect(0, 0, 0, 0));

  // EXBORDER=!EXBORDER.PNG!2!0!0!9!9!9!9: two frames of 33 x 33.
  std::int32_t ex = AddElement(skin, global, u"EXBORDER", Rect(0, 0, 66, 33), 2, 0);
  skin.ma[ex].Bmp = Shared(LoadPng(TestSkinFile("Counter", "EXBORDER.PNG")));
  skin.ma[ex].WL = skin.ma[ex].WT = skin.ma[ex].WR = skin.ma[ex].WB = 9;
  // With margins of 9 and a content offset of 4, the shadow is 9 - 4 = 5 on each side.
  skin.CommonSkinData.ExContentOffs = 4;
  skin.Shadows = true;
  skin.InitConstantIndexes();
  EXPECT_EQ(skin.ConstData.ExBorder, ex);
  EXPECT_EQ(skin.FormShadowSize, Rect(5, 5, 5, 5));
  // Each template is one 33-pixel frame: the inactive one is the first frame and the active one
  // the second. The same pixel of the active template therefore lies 33 to the right in the
  // source, at 3 + 33 = 36.
  ASSERT_EQ(skin.ShdiTemplate.Width(), 33);
  EXPECT_EQ(skin.ShdiTemplate.Pixel(3, 3), skin.ma[ex].Bmp->Pixel(3, 3));
  EXPECT_EQ(skin.ShdaTemplate.Pixel(3, 3), skin.ma[ex].Bmp->Pixel(36, 3));
  BuiltInActiveShadow = savedActive;
  BuiltInInactiveShadow = savedInactive;
}

TEST(SkinData, AddedSectionsAreDeepCopiesOrPlainEntries) {
  TTestSkin skin;
  std::int32_t button = AddSection(skin, u"BUTTON", u"X");
  skin.gd[button].Props[0].GradientArray = {TsGradPoint{0, 0, 0x112233, 0}};
  // The source index copies BUTTON's data under the new name.
  std::int32_t copy = skin.AddNewSection(u"COPY", button, 0, 0, 0, 0);
  // Clearing the source after the copy shows that the copy's gradient is its own.
  skin.gd[button].Props[0].GradientArray.clear();
  EXPECT_EQ(skin.gd[copy].ClassName, u"COPY");
  // The copy drops the parent name X.
  EXPECT_TRUE(skin.gd[copy].ParentClass.empty());
  EXPECT_EQ(skin.gd[copy].Props[0].GradientArray.size(), 1u);

  // With -1 there is nothing to copy. The arguments fill the font colour, colour, transparency and
  // state count.
  std::int32_t plain = skin.AddNewSection(u"PLAIN", -1, 0x0000FF, 0x00FF00, 40, 2);
  const TsGeneralData& p = skin.gd[plain];
  EXPECT_EQ(p.States, 2);
  // Every state gets the same values, not just the first.
  for (const TsGenState& state : p.Props) {
    EXPECT_EQ(state.Transparency, 40);
    EXPECT_EQ(state.Color, 0x00FF00u);
    EXPECT_EQ(state.FontColor.Color, 0x0000FFu);
    EXPECT_EQ(state.FontColor.Left, TColor(-1));
  }
  // GetSkinIndex finds the appended name, so the name look-up is updated on each addition.
  EXPECT_EQ(skin.GetSkinIndex(u"PLAIN"), plain) << "the name index follows the array";
}

// Scale steps 0 to 3 turn 10 into 10, 12, 15 and 20, that is 100, 125, 150 and 200 %. At step 1,
// -10 becomes -12, the same size that 10 gives. A system scale at or above the step leaves the
// value as it is, while system scale 1 under step 3 gives 12.
TEST(SkinData, ScaleIntFollowsTheScaleStep) {
  struct Case {
    std::int32_t Step, Value, SysScale, Expected;
  };
  const Case cases[] = {{0, 10, 0, 10},  {1, 10, 0, 12},  {2, 10, 0, 15}, {3, 10, 0, 20},
                        {1, -10, 0, -12}, {3, 10, 1, 12}, {1, 10, 1, 10}, {1, 10, 3, 10}};
  for (const Case& c : cases) {
    TTestSkin skin;
    skin.Scale = c.Step;
    EXPECT_EQ(skin.ScaleInt(c.Value, c.SysScale), c.Expected)
        << "step " << c.Step << " value " << c.Value << " sys " << c.SysScale;
  }
}

TEST(SkinData, SectionNamesAreListedWhileASkinIsActive) {
  TTestSkin skin;
  AddSection(skin, u"GLOBALINFO");
  AddSection(skin, u"BUTTON");
  TStringList list;
  list.Add(u"old");
  // The list is cleared even while the skin is inactive, so the old entry goes.
  skin.GetSkinSections(list);
  EXPECT_EQ(list.Count(), 0);
  skin.CommonSkinData.Active = true;
  // Once Active is set, the sections are listed in the order they were added.
  skin.GetSkinSections(list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Strings(1), u"BUTTON");
}

}  // namespace
