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
    // The choice is the font's for those characters: Greek, which the font has, stays in it.
    EXPECT_EQ(TextFace(font, u"\u0391\u03B8\u03AE\u03BD\u03B1"), u"Arial");
    EXPECT_EQ(TextFace(font, kArabic), face);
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

// What the consumers of shaped text read: the glyphs in visual order, each character's first glyph
// and reading direction, and the glyphs' advances when placed.
struct TFlatShaping {
  std::vector<WORD> Glyphs;
  std::vector<size_t> FirstGlyph;
  std::vector<bool> RightToLeft;
  std::vector<int> Advances;
  bool operator==(const TFlatShaping&) const = default;
};

TFlatShaping Flatten(const TShapedText& shaped, size_t length) {
  TFlatShaping flat;
  flat.FirstGlyph.resize(length);
  flat.RightToLeft.resize(length);
  for (const TShapedRun& run : shaped.Runs) {
    for (int c = 0; c < run.Length; ++c) {
      flat.FirstGlyph[static_cast<size_t>(run.Start + c)] = flat.Glyphs.size() + run.Clusters[static_cast<size_t>(c)];
      flat.RightToLeft[static_cast<size_t>(run.Start + c)] = run.RightToLeft;
    }
    flat.Glyphs.insert(flat.Glyphs.end(), run.Glyphs.begin(), run.Glyphs.end());
    flat.Advances.insert(flat.Advances.end(), run.Advances.begin(), run.Advances.end());
  }
  return flat;
}

// Keeping what the shaper gave, and taking a face's plain glyphs for a line that needs no
// itemizing, gives every text what shaping it anew gives: in faces with and without substitutions
// (Tahoma's ligatures, DejaVu Sans's Arabic forms), placed or not, in either direction, at two sizes
// that share the kept glyphs.
TEST(TextShaping, KeepingWhatTheShaperGaveChangesNoGlyph) {
  String latin1;
  for (Char c = 0x20; c < 0x100; ++c)
    if (c < 0x7F || c >= 0xA0) latin1 += c;
  const String texts[] = {
      u"Page 12, line 3: checkbook 0000123 delivered to holder 45678",
      u"office fiche ffl AVATAR To Wa",
      latin1,
      u"tab\there, soft\u00ADhyphen and \u0100 beyond Latin-1",
      kArabic,
      u"BOUZID " + kArabic + u" 12",
  };
  const struct {
    const char16_t* Face;
    bool Bold;
  } faces[] = {{u"Arial", false}, {u"Arial", true}, {u"Courier New", false}, {u"Tahoma", false},
               {u"DejaVu Sans", false}};
  HDC dc = CreateCompatibleDC(nullptr);
  auto shape = [&](TFont& font, const String& text, bool rtl, bool place, bool keep) {
    KeepShapedItems(keep);
    HGDIOBJ old = SelectObject(dc, font.Handle());
    SCRIPT_CACHE cache = nullptr;
    TShapingFailure failure;
    TShapedText shaped;
    EXPECT_TRUE(ShapeText(dc, cache, text, rtl, shaped, failure, place)) << failure.Step;
    ScriptFreeCache(&cache);
    SelectObject(dc, old);
    KeepShapedItems(true);
    return Flatten(shaped, text.size());
  };
  for (const auto& face : faces)
    for (int height : {-16, -133})
      for (const String& text : texts)
        for (bool rtl : {false, true})
          for (bool place : {false, true}) {
            SCOPED_TRACE(StringToUtf8(String(face.Face) + u" " + text) + (face.Bold ? " bold" : "") +
                         " height " + std::to_string(height) + (rtl ? " rtl" : "") + (place ? " placed" : ""));
            TFont font;
            font.SetName(face.Face);
            font.SetHeight(height);
            if (face.Bold) font.SetStyle(TFontStyles{fsBold});
            const TFlatShaping anew = shape(font, text, rtl, place, false);
            EXPECT_FALSE(anew.Glyphs.empty());
            EXPECT_EQ(shape(font, text, rtl, place, true), anew);
            EXPECT_EQ(shape(font, text, rtl, place, true), anew);
          }
  DeleteDC(dc);
}

}  // namespace
