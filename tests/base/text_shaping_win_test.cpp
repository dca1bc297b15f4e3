// The shaper and the faces linked to a font, as text measuring uses them: Arabic is measured
// joined, in the face that has it, bold as regular.
#include <gtest/gtest.h>

#include <numeric>

#include "base/drawingtools.h"
#include "base/text_shaping_win.h"
#include "base/textmeasure.h"

namespace {

const String kArabic = u"\u0642\u0627\u0626\u0645\u0629 \u0627\u0644\u0628\u0637\u0627\u0642\u0627\u062A";

TEST(TextShaping, OnlyComplexScriptsNeedTheShaper) {
  const struct {
    const char16_t* Text;
    bool Needs;
  } cases[] = {
      {u"DOVEROD AZEZI", false},
      {u"B\u00C9LA\u00CFD \u00C9LISE", false},
      {u"\u0628\u0646 \u0639\u0644\u064A", true},
      {u"BOUZID \u0644\u0637\u064A\u0641\u0629", true},
      {u"\u0391\u03B8\u03AE\u03BD\u03B1", false},  // Greek: one glyph a letter
      {u"a\U0001F600", true},
  };
  for (const auto& c : cases) EXPECT_EQ(TextNeedsShaping(c.Text), c.Needs) << StringToUtf8(c.Text);
}

TEST(TextShaping, ArabicTakesTheLinkedFaceInEveryWeight) {
  for (bool bold : {false, true}) {
    TFont font;
    font.SetName(u"Arial");
    font.SetHeight(-16);
    if (bold) font.SetStyle(TFontStyles{fsBold});
    EXPECT_EQ(TextFace(font, u"LISTE DES CARNETS"), u"Arial");
    const String face = TextFace(font, kArabic);
    EXPECT_NE(face, u"Arial") << "bold " << bold;
    EXPECT_EQ(face, LinkedFaces(RealFaceName(u"Arial")).at(0));
  }
}

// Measured as drawn: the extents of Arabic in its face are the shaped glyphs' advances, which the
// joined forms make narrower than the letters standing alone.
TEST(TextShaping, ArabicIsMeasuredJoined) {
  TFont font;
  font.SetHeight(-16);
  font.SetName(u"Arial");
  font.SetName(TextFace(font, kArabic));
  std::vector<std::int32_t> extents;
  MeasureTextExtents(font, kArabic, extents);
  ASSERT_EQ(extents.size(), kArabic.size());
  EXPECT_TRUE(std::is_sorted(extents.begin(), extents.end()));

  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font.Handle());
  TShapedText shaped;
  ASSERT_TRUE(ShapeText(dc, kArabic, true, shaped));
  std::vector<int> widths;
  ShapedCharacterWidths(shaped, kArabic.size(), widths);
  int alone = 0;
  for (Char c : kArabic) {
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(&c), 1, &size);
    alone += size.cx;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_EQ(extents.back(), shaped.Width());
  EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), shaped.Width());
  EXPECT_LT(shaped.Width(), alone);
}

// Shaping without placing, as the PDF export asks, gives the same glyphs and clusters.
TEST(TextShaping, UnplacedTextKeepsThePlacedGlyphs) {
  TFont font;
  font.SetHeight(-16);
  font.SetName(u"Arial");
  for (const String& text : {String(u"office AVANT To"), kArabic, u"BOUZID " + kArabic}) {
    font.SetName(TextFace(font, text));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font.Handle());
    SCRIPT_CACHE cache = nullptr;
    TShapingFailure failure;
    TShapedText placed, unplaced;
    ASSERT_TRUE(ShapeText(dc, cache, text, true, placed, failure));
    ASSERT_TRUE(ShapeText(dc, cache, text, true, unplaced, failure, false));
    ScriptFreeCache(&cache);
    SelectObject(dc, old);
    DeleteDC(dc);
    ASSERT_EQ(unplaced.Runs.size(), placed.Runs.size());
    for (std::size_t i = 0; i < placed.Runs.size(); ++i) {
      const TShapedRun &a = placed.Runs[i], &b = unplaced.Runs[i];
      EXPECT_EQ(b.Glyphs, a.Glyphs);
      EXPECT_EQ(b.Clusters, a.Clusters);
      EXPECT_EQ(b.RightToLeft, a.RightToLeft);
      EXPECT_EQ(b.Start, a.Start);
      EXPECT_TRUE(b.Advances.empty());
      EXPECT_FALSE(a.Advances.empty());
    }
  }
}

}  // namespace
