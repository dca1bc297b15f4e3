// The memory of measured texts: what it answers is what measuring answers, for fonts that differ
// in any one thing their GDI font is made of, and it starts again when full.
#include "report/frxTextExtents.h"

#include <gtest/gtest.h>

#include "base/numbers.h"
#include "base/textmeasure.h"

namespace {

void Prepare(TFont& font, void (*change)(TFont&)) {
  font.SetName(u"Liberation Sans");
  font.SetHeight(-40);
  change(font);
}

TEST(TextExtents, EachFontAndTextIsMeasuredAsItself) {
  void (*const changes[])(TFont&) = {
      [](TFont&) {},
      [](TFont& f) { f.SetName(u"Liberation Mono"); },
      [](TFont& f) { f.SetHeight(-13); },
      [](TFont& f) { f.SetStyle({fsBold}); },
      [](TFont& f) { f.SetStyle({fsItalic}); },
      [](TFont& f) { f.SetCharset(178); },
      [](TFont& f) { f.SetPitch(fpFixed); },
      [](TFont& f) { f.SetOrientation(900); },
  };
  const StringView texts[] = {u"Wiliam 12", u"Wiliam 1", u"", u"iiiWWW"};
  TfrxTextExtents memory;
  std::vector<std::int32_t> remembered, measured;
  // Twice over: the second round answers from the memory.
  for (int round = 0; round < 2; ++round)
    for (auto change : changes)
      for (StringView text : texts) {
        TFont font;
        Prepare(font, change);
        memory.Measure(font, text, remembered);
        MeasureTextExtents(font, text, measured);
        EXPECT_EQ(remembered, measured) << "round " << round << ", text " << StringToUtf8(text);
      }
  EXPECT_EQ(memory.Count(), std::size(changes) * std::size(texts));
}

TEST(TextExtents, StartsAgainWhenFull) {
  TfrxTextExtents memory;
  TFont font;
  Prepare(font, [](TFont&) {});
  std::vector<std::int32_t> extents;
  for (size_t i = 0; i < TfrxTextExtents::Capacity; ++i) memory.Measure(font, IntToStr(int(i)), extents);
  EXPECT_EQ(memory.Count(), TfrxTextExtents::Capacity);
  memory.Measure(font, u"one more", extents);
  EXPECT_EQ(memory.Count(), 1u);
  EXPECT_EQ(extents.size(), 8u);
}

}  // namespace
