// Edit masks applied to stored text: FormatMaskText places the characters of a value into the
// input positions of a mask and puts the mask's literals between them.
#pragma once

#include "base/ustring.h"

// Mask characters: L l (letter), A a (letter or digit), C c (any), 0 9 (digit), # (digit or
// sign), upper case required and lower case optional; "\" makes the next character a literal;
// ":" and "/" are the settings' time and date separators; "_" is a blank; "!" pads optional
// positions on the left instead of the right; ">" and "<" (case directives) are skipped here.
// A suffix ";0" or ";1", optionally followed by ";" and a blank character, says whether the value
// already holds the literals (1, the default) or not (0). Positions the value does not fill
// become blanks.
String FormatMaskText(StringView editMask, StringView value);
