// The text a string variant holds, read where it is held: for callers that only look at it,
// which would otherwise copy it (an allocation for any text beyond a few characters).
#pragma once

#include "base/variant.h"

// The text of `value`, read through a reference, when it is an OleStr, String or UString;
// nullptr for every other kind. Valid while the variant holds it.
const String* VarTextOf(const Variant& value);

// The String `value` holds, for filling in place; a value of any other kind (also a reference
// to a String) is first replaced by an empty String. The buffer stays while the variant keeps
// holding Strings, so a value refilled row after row needs no new one.
String& VarTextBuffer(Variant& value);
