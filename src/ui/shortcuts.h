// Keyboard shortcuts: a virtual-key code with Shift, Ctrl and Alt in one word, and its text
// ("Ctrl+A", "Shift+Ctrl+F1", "Alt+BkSp", "Del") as menus and property editors show it.
#pragma once

#include <cstdint>

#include "base/typinfo.h"
#include "base/ustring.h"

enum TShortCut : std::uint16_t {};
constexpr TShortCut scNone = TShortCut(0);
constexpr std::uint16_t scShift = 0x2000;
constexpr std::uint16_t scCtrl = 0x4000;
constexpr std::uint16_t scAlt = 0x8000;
const TTypeInfo* TypeInfoFor(TShortCut*);

// `key` is a virtual-key code; `modifiers` any of scShift, scCtrl and scAlt.
constexpr TShortCut ShortCut(std::uint16_t key, std::uint16_t modifiers) {
  return TShortCut((key & 0xFF) | (modifiers & (scShift | scCtrl | scAlt)));
}

// Modifiers in the order Shift, Ctrl, Alt, then the key's name; "" for a key without a name.
String ShortCutToText(TShortCut shortCut);
// The shortcut whose text is `text`, ignoring case (modifiers in any order); scNone when none.
TShortCut TextToShortCut(StringView text);
