// Published properties as variants: the conversions between each property kind and a variant.
#include "base/propvalues.h"

#include <limits>

namespace {

// A Boolean is an enumeration whose type info is the one for bool; both reading and writing test
// this before treating the value as an ordinal.
bool IsBooleanType(const TPropInfo* prop) { return prop->PropType() == TypeInfoOf<bool>(); }

// A value that fits 32 bits becomes a 32-bit integer variant: 5 reads as a 32-bit 5, while
// 5000000000 stays 64-bit.
Variant OrdinalValue(std::int64_t value) {
  if (value >= std::numeric_limits<std::int32_t>::min() &&
      value <= std::numeric_limits<std::int32_t>::max())
    return static_cast<std::int32_t>(value);
  return value;
}

// The ordinal that `value` stands for in a property of `prop`'s type; names are looked up
// only when the value is text.
std::int64_t OrdinalOf(const TPropInfo* prop, const Variant& value) {
  // Numbers and Booleans go straight to AsInt64; only text is first interpreted by the property's
  // kind.
  if (VarIsStr(value)) {
    String text = value.AsString();
    const TTypeInfo* type = prop->PropType();
    switch (prop->Kind()) {
      case tkEnumeration: {
        // Boolean text is converted by the variant's own Boolean rules, not looked up as an
        // element name.
        if (IsBooleanType(prop)) return value.AsBoolean();
        // An unknown element name gives a negative ordinal and is refused.
        int ordinal = GetEnumValue(type, text);
        if (ordinal < 0) throw EPropertyError(u"Invalid property element: " + text);
        return ordinal;
      }
      case tkSet:
        return StringToSet(type, text);
      case tkInteger: {
        std::int64_t ident;
        // Text that is not an identifier of the integer type falls through to be parsed as a
        // number by AsInt64.
        if (IdentToInt(type, text, ident)) return ident;
        break;
      }
      default:
        break;
    }
  }
  return value.AsInt64();
}

}  // namespace

Variant GetPropValue(const TObject* instance, const TPropInfo* prop, bool preferStrings) {
  switch (prop->Kind()) {
    case tkInteger:
      return OrdinalValue(prop->GetOrd(instance));
    case tkEnumeration: {
      std::int64_t ordinal = prop->GetOrd(instance);
      // Boolean properties read as Booleans even with preferStrings.
      if (IsBooleanType(prop)) return ordinal != 0;
      if (preferStrings) return GetEnumName(prop->PropType(), static_cast<int>(ordinal));
      return OrdinalValue(ordinal);
    }
    case tkSet: {
      std::int64_t mask = prop->GetOrd(instance);
      // The mask is cut to 32 bits only for the text form; the numeric form keeps all 64 bits.
      if (preferStrings) return SetToString(prop->PropType(), static_cast<std::uint32_t>(mask));
      return OrdinalValue(mask);
    }
    case tkChar:  // a byte: its code is unsigned
      // An ordinal of -1 from a signed byte becomes character 255, not a wide character.
      return String(1, static_cast<Char>(prop->GetOrd(instance) & 0xFF));
    case tkWChar:
      return String(1, static_cast<Char>(prop->GetOrd(instance)));
    case tkFloat:
      return static_cast<double>(prop->GetFloat(instance));
    case tkString:
      return prop->GetStr(instance);
    case tkVariant:
      return prop->GetVariant(instance);
    case tkInt64:
      return prop->GetOrd(instance);
    case tkClass:
      return VarFromObject(prop->GetObject(instance));
    default:
      return Null();
  }
}

void SetPropValue(TObject* instance, const TPropInfo* prop, const Variant& value) {
  switch (prop->Kind()) {
    case tkInteger:
    case tkEnumeration:
    case tkSet:
    case tkInt64:
      prop->SetOrd(instance, OrdinalOf(prop, value));
      break;
    case tkChar:
    case tkWChar: {
      String text = VarToStr(value);
      if (text.empty())
        throw EPropertyError(u"Property " + prop->Name() + u" needs a character, not an empty text");
      // Only the first character is kept: "ab" sets 'a'.
      prop->SetOrd(instance, text[0]);
      break;
    }
    case tkFloat:
      prop->SetFloat(instance, value.AsDouble());
      break;
    case tkString:
      prop->SetStr(instance, VarToStr(value));
      break;
    case tkVariant:
      prop->SetVariant(instance, value);
      break;
    case tkClass:
      prop->SetObject(instance, VarToObject(value));
      break;
    default:
      throw EPropertyError(u"Property " + prop->Name() + u" cannot be given a value");
  }
}

Variant GetPropValue(const TObject* instance, StringView path, bool preferStrings) {
  // The const is cast away only to reach FindPropPath; the object is only read.
  TObject* holder = const_cast<TObject*>(instance);
  const TPropInfo* prop = FindPropPath(holder, path);
  return GetPropValue(holder, prop, preferStrings);
}

void SetPropValue(TObject* instance, StringView path, const Variant& value) {
  const TPropInfo* prop = FindPropPath(instance, path);
  SetPropValue(instance, prop, value);
}
