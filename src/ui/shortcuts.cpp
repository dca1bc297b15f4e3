// Names of shortcut keys and the reading of shortcut texts.
#include "ui/shortcuts.h"

#include "base/numbers.h"
#include "base/strutils.h"

namespace {

// Keys named by a word rather than by their character.
constexpr struct {
  std::uint16_t Key;
  const char16_t* Name;
} kNamedKeys[] = {{0x08, u"BkSp"},  {0x09, u"Tab"},  {0x0D, u"Enter"}, {0x1B, u"Esc"},
                  {0x20, u"Space"}, {0x21, u"PgUp"}, {0x22, u"PgDn"},  {0x23, u"End"},
                  {0x24, u"Home"},  {0x25, u"Left"}, {0x26, u"Up"},    {0x27, u"Right"},
                  {0x28, u"Down"},  {0x2D, u"Ins"},  {0x2E, u"Del"}};

// Named keys are checked first. Digits and capital letters are their own characters as key codes.
// Function keys count from 0x6F: key 0x7B gives 0x7B - 0x6F = 12, so "F12". Any other key has no
// name and yields an empty string.
String KeyName(std::uint16_t key) {
  for (const auto& named : kNamedKeys)
    if (named.Key == key) return named.Name;
  if ((key >= u'0' && key <= u'9') || (key >= u'A' && key <= u'Z')) return String(1, Char(key));
  if (key >= 0x70 && key <= 0x87) return u"F" + IntToStr(key - 0x6F);  // VK_F1 .. VK_F24
  return {};
}

constexpr struct {
  std::uint16_t Flag;
  const char16_t* Prefix;
} kModifiers[] = {{scShift, u"Shift+"}, {scCtrl, u"Ctrl+"}, {scAlt, u"Alt+"}};

}  // namespace

const TTypeInfo* TypeInfoFor(TShortCut*) {
  static const TTypeInfo info = TTypeInfo::Integer(u"TShortCut", {});
  return &info;
}

// Only the low byte is the key. A shortcut whose key has no name gives no text, even when
// modifiers are set.
String ShortCutToText(TShortCut shortCut) {
  String name = KeyName(shortCut & 0xFF);
  if (name.empty()) return {};
  String text;
  for (const auto& modifier : kModifiers)
    if (shortCut & modifier.Flag) text += modifier.Prefix;
  return text + name;
}

// Prefixes are stripped repeatedly, so they may appear in any order and case. A prefix is taken
// only when text follows it, so "Ctrl+" alone stays as the key text and gives scNone. The key is
// then found by comparing the name of each code from 0x08 to 0xFF.
TShortCut TextToShortCut(StringView text) {
  std::uint16_t modifiers = 0;
  for (bool found = true; found;) {
    found = false;
    for (const auto& modifier : kModifiers) {
      StringView prefix = modifier.Prefix;
      if (text.size() > prefix.size() && SameText(text.substr(0, prefix.size()), prefix)) {
        modifiers |= modifier.Flag;
        text.remove_prefix(prefix.size());
        found = true;
      }
    }
  }
  for (std::uint16_t key = 0x08; key <= 0xFF; ++key) {
    String name = KeyName(key);
    if (!name.empty() && SameText(name, text)) return ShortCut(key, modifiers);
  }
  return scNone;
}
