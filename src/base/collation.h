// The one place where text is compared and case-mapped by the user's locale: the system's
// collation on win, a portable one on host (Latin, Greek and Cyrillic letters).
#pragma once

#include "base/ustring.h"

// Negative, zero or positive as `a` sorts before, with or after `b`. Letters sort alphabetically
// whatever their case; an accented letter sorts after its base letter and before the next one.
// With case respected, lower case sorts before upper case of the same letter.
int LocaleCompare(StringView a, StringView b, bool ignoreCase);

// Case mapping character by character: the result has the length of the text.
String LocaleUpperCase(StringView text);
String LocaleLowerCase(StringView text);
