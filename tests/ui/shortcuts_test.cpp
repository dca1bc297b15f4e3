/*
 * Checks shortcut conversion both ways: the modifiers are written Shift, Ctrl, Alt before the
 * key's name, and reading accepts any case and order of modifiers. Text naming no known key, or no
 * key at all, reads as scNone.
 */
#include "ui/shortcuts.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortCuts, TextsOfShortCutsAndBack) {
  const struct {
    TShortCut ShortCut;
    const char16_t* Text;
  } cases[] = {
      {ShortCut(u'A', scCtrl), u"Ctrl+A"},  {ShortCut(0x70, scShift | scCtrl), u"Shift+Ctrl+F1"},
      {ShortCut(0x08, scAlt), u"Alt+BkSp"}, {ShortCut(0x08, scShift | scAlt), u"Shift+Alt+BkSp"},
      {ShortCut(0x2E, 0), u"Del"},          {ShortCut(0x2D, scShift), u"Shift+Ins"},
      {ShortCut(0x7B, 0), u"F12"},          {ShortCut(u'7', scCtrl | scAlt), u"Ctrl+Alt+7"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text);
    EXPECT_EQ(TextToShortCut(c.Text), c.ShortCut) << StringToUtf8(c.Text);
  }
}

TEST(ShortCuts, ReadingIgnoresCaseAndModifierOrderAndRefusesUnknownKeys) {
  EXPECT_EQ(TextToShortCut(u"ctrl+shift+f1"), ShortCut(0x70, scShift | scCtrl));
  // A modifier with nothing after it names no key.
  EXPECT_EQ(TextToShortCut(u"Ctrl+"), scNone);
  EXPECT_EQ(TextToShortCut(u"Ctrl+Nothing"), scNone);
  EXPECT_EQ(TextToShortCut(u""), scNone);
  EXPECT_EQ(ShortCutToText(scNone), u"") << "key 0 has no name";
}

}  // namespace
