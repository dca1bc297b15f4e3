// Published properties read and written as variants, whatever their kind: the one way that
// scripts, the report serializer and report expressions reach a host object's properties.
#pragma once

#include "base/typinfo.h"
#include "base/variant.h"

// Reading gives integers (32-bit when the value fits, else 64-bit), Booleans for Boolean
// properties, enumerations and sets as their ordinal or mask (or, with `preferStrings`, as
// their name and their text "a,b"), characters as one-character strings, floats as doubles,
// strings, variants as they are, 64-bit integers as 64-bit integers and objects as the object
// kind of variant (the whole pointer; nil when empty). Method properties read as Null.
//
// Writing converts by the variant rules: ordinals take numbers, Booleans, or names (an
// enumeration's element, a set's text, an integer property's identifier such as a colour
// name); characters take the first character of the value's text; objects take the object
// kind, or Empty, Null or 0 for nil. Writing an empty text into a character property and
// writing a method property raise EPropertyError; values that do not convert raise the variant
// conversion errors.
Variant GetPropValue(const TObject* instance, const TPropInfo* prop, bool preferStrings = false);
void SetPropValue(TObject* instance, const TPropInfo* prop, const Variant& value);

// By name or dotted path ("Font.Name"); an unknown name raises EPropertyError
// "Property <path> does not exist".
Variant GetPropValue(const TObject* instance, StringView path, bool preferStrings = false);
void SetPropValue(TObject* instance, StringView path, const Variant& value);
