// Colour values of the class library: system colours resolved against the running system, and
// the colour names that stored descriptions and scripts read and write.
#pragma once

#include <span>

#include "base/graphtypes.h"
#include "base/ustring.h"

class TTypeInfo;

// The plain 0x00BBGGRR value: a system colour (0xFF0000xx) becomes the system's current colour
// for index xx (on host, the classic scheme's, so that results are repeatable); anything else,
// clNone and clDefault included, comes back unchanged.
TColor ColorToRGB(TColor color);

struct TColorName {
  TColor Value;
  const char16_t* Name;
};

// The 52 named colours: the sixteen basic colours, the four extra ones, then the system and
// special colours in alphabetical order. Scripts declare them as constants in this order.
std::span<const TColorName> ColorNames();

// Name <-> value through the table above; names compare ignoring ASCII case.
bool ColorToIdent(TColor color, String& ident);
bool IdentToColor(StringView ident, TColor& color);
// The name, or "$" and eight upper-case hexadecimal digits.
String ColorToString(TColor color);
// Colour properties are published with this type, so that they stream as colour names.
const TTypeInfo* ColorTypeInfo();
// A name or an integer ("$00FF00FF", "255", "-16777201"); raises EConvertError otherwise.
TColor StringToColor(StringView text);
