// Variant kinds and conversions: construction, the type names of messages, conversion between
// kinds, and the by-reference, object and interface values.
#include "base/variant.h"

#include <cfloat>
#include <cstdint>
#include <string>

#include "base/datetime.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "base/variant_private.h"
#include "base/variant_text.h"

namespace {

using TAccess = TVariantAccess;

bool IsStringType(TVarType type) {
  return type == varOleStr || type == varString || type == varUString;
}

// Returns nullptr for any kind not listed, including combined flags; VarTypeAsText then falls back
// to a hex code.
const char16_t* KindName(TVarType type) {
  switch (type) {
    case varEmpty: return u"Empty";
    case varNull: return u"Null";
    case varSmallint: return u"Smallint";
    case varInteger: return u"Integer";
    case varSingle: return u"Single";
    case varDouble: return u"Double";
    case varCurrency: return u"Currency";
    case varDate: return u"Date";
    case varOleStr: return u"OleStr";
    case varDispatch: return u"Dispatch";
    case varError: return u"Error";
    case varBoolean: return u"Boolean";
    case varVariant: return u"Variant";
    case varUnknown: return u"Unknown";
    case varShortInt: return u"ShortInt";
    case varByte: return u"Byte";
    case varWord: return u"Word";
    case varLongWord: return u"LongWord";
    case varInt64: return u"Int64";
    case varUInt64: return u"UInt64";
    case varObject: return u"Object";
    case varString: return u"String";
    case varUString: return u"UnicodeString";
    default: return nullptr;
  }
}

struct TIntegerRange {
  TVarType Type;
  std::int64_t Min;
  std::int64_t Max;
};

// The integer kinds below 64 bits without sign troubles, with their ranges.
constexpr TIntegerRange IntegerRanges[] = {
    {varShortInt, INT8_MIN, INT8_MAX},    {varByte, 0, UINT8_MAX},
    {varSmallint, INT16_MIN, INT16_MAX},  {varWord, 0, UINT16_MAX},
    {varInteger, INT32_MIN, INT32_MAX},   {varLongWord, 0, UINT32_MAX},
    {varInt64, INT64_MIN, INT64_MAX},
};

// Returns nullptr for every kind outside the table, including varUInt64. VarAsType and VarToObject
// use this as a test for "small integer kind".
const TIntegerRange* IntegerRangeOf(TVarType type) {
  for (const TIntegerRange& range : IntegerRanges) {
    if (range.Type == type) return &range;
  }
  return nullptr;
}

// Half to even, as the processor rounds; a float outside the 64-bit range overflows.
std::int64_t RoundFloat(Extended value, TVarType from, TVarType to) {
  // Written as a negated conjunction so that NaN, for which both comparisons are false, also
  // overflows. 2^63 itself is out of range.
  if (!(value >= -0x1p63L && value < 0x1p63L)) VarOverflowError(from, to);
  return Round(value);
}

// `scaled` holds the value times 10000. Division truncates toward zero and `rest` keeps the sign,
// so ties go to the even whole number. 25000 gives 2, 35000 gives 4, and -15000 gives whole -1 and
// rest -5000; -1 is odd, so the result is -2.
std::int64_t RoundCurrency(std::int64_t scaled) {
  std::int64_t whole = scaled / 10000;
  std::int64_t rest = scaled % 10000;
  std::int64_t half = rest < 0 ? -rest : rest;
  if (half > 5000 || (half == 5000 && whole % 2 != 0)) whole += rest < 0 ? -1 : 1;
  return whole;
}

// The object's address as a signed 64-bit number; StringOf prints it and IntegerOf/FloatOf return
// it.
std::int64_t PointerValue(const Variant& value) {
  return static_cast<std::int64_t>(
      reinterpret_cast<std::intptr_t>(TAccess::Get<TObject*>(value)));
}

// A reference into the variant's own storage, valid only while that value is unchanged.
const String& TextOf(const Variant& value) { return TAccess::Get<String>(value); }

// The converters take a value already read through a reference; `to` names the requested kind
// in error messages.
std::int64_t IntegerOf(const Variant& value, TVarType to) {
  TVarType from = value.VType();
  switch (from) {
    case varEmpty: return 0;
    // Boolean true converts to -1, here and in FloatOf.
    case varBoolean: return TAccess::Get<bool>(value) ? -1 : 0;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    // All of these kinds are read through the same int64 slot.
    case varInt64: return TAccess::Get<std::int64_t>(value);
    case varUInt64: {
      std::uint64_t result = TAccess::Get<std::uint64_t>(value);
      if (result > INT64_MAX) VarOverflowError(from, to);
      return static_cast<std::int64_t>(result);
    }
    case varObject: return PointerValue(value);
    case varSingle:
    case varDouble:
    case varDate: return RoundFloat(TAccess::Get<double>(value), from, to);
    case varCurrency: return RoundCurrency(TAccess::Get<std::int64_t>(value));
    case varOleStr:
    case varString:
    case varUString: {
      std::int64_t result;
      // Integer text is tried first so that large values keep full precision. Text such as "2.5"
      // then goes through the float parse and RoundFloat.
      if (TryStrToInt64(TextOf(value), result)) return result;
      Extended number;
      if (TryStrToFloat(TextOf(value), number)) return RoundFloat(number, from, to);
      // VarCastError always throws, so control never falls into the default label.
      VarCastError(from, to);
    }
    default: VarCastError(from, to);
  }
}

// `to` must be one of the IntegerRanges kinds, because the lookup is dereferenced unchecked.
// Integer 300 requested as varByte raises an overflow.
std::int64_t RangedIntegerOf(const Variant& value, TVarType to) {
  const TIntegerRange& range = *IntegerRangeOf(to);
  std::int64_t result = IntegerOf(value, to);
  if (result < range.Min || result > range.Max) VarOverflowError(value.VType(), to);
  return result;
}

// Only three cases read a UInt64 directly: a stored UInt64, text, or a float in [2^63, 2^64).
// Everything else goes through IntegerOf, so -1 raises an overflow and 5 gives 5.
std::uint64_t UnsignedOf(const Variant& value) {
  switch (value.VType()) {
    case varUInt64: return TAccess::Get<std::uint64_t>(value);
    case varOleStr:
    case varString:
    case varUString: {
      // Past the Int64 range too: a UInt64 reads back from its own text.
      std::uint64_t result;
      if (TryStrToUInt64(TextOf(value), result)) return result;
      break;
    }
    case varSingle:
    case varDouble:
    case varDate: {
      double number = TAccess::Get<double>(value);
      // Doubles this large carry no fraction, so the cast loses nothing. Smaller ones fall through
      // to IntegerOf and its rounding.
      if (number >= 0x1p63 && number < 0x1p64) return static_cast<std::uint64_t>(number);
      break;
    }
    default: break;
  }
  std::int64_t result = IntegerOf(value, varUInt64);
  if (result < 0) VarOverflowError(value.VType(), varUInt64);
  return static_cast<std::uint64_t>(result);
}

// Follows the same kind mapping as IntegerOf but without rounding. Currency is divided back by
// 10000, and text that does not parse as a number raises a cast error.
Extended FloatOf(const Variant& value, TVarType to) {
  TVarType from = value.VType();
  switch (from) {
    case varEmpty: return 0;
    case varBoolean: return TAccess::Get<bool>(value) ? -1 : 0;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return static_cast<Extended>(TAccess::Get<std::int64_t>(value));
    case varUInt64: return static_cast<Extended>(TAccess::Get<std::uint64_t>(value));
    case varObject: return static_cast<Extended>(PointerValue(value));
    case varSingle:
    case varDouble:
    case varDate: return TAccess::Get<double>(value);
    case varCurrency: return static_cast<Extended>(TAccess::Get<std::int64_t>(value)) / 10000;
    case varOleStr:
    case varString:
    case varUString: {
      Extended result;
      if (TryStrToFloat(TextOf(value), result)) return result;
      VarCastError(from, to);
    }
    default: VarCastError(from, to);
  }
}

double DoubleOf(const Variant& value, TVarType to) {
  Extended result = FloatOf(value, to);
  // Values beyond ±DBL_MAX raise an overflow rather than becoming infinity. NaN passes, since both
  // comparisons are false.
  if (result > DBL_MAX || result < -DBL_MAX) VarOverflowError(value.VType(), to);
  return static_cast<double>(result);
}

// Text is parsed as a date/time string, not as a number. Every other kind is taken as its double
// value.
TDateTime DateOf(const Variant& value) {
  if (IsStringType(value.VType())) {
    TDateTime result;
    if (TryStrToDateTime(TextOf(value), result)) return result;
    VarCastError(value.VType(), varDate);
  }
  return DoubleOf(value, varDate);
}

std::int64_t CurrencyOf(const Variant& value) {
  TVarType from = value.VType();
  if (from == varCurrency) return TAccess::Get<std::int64_t>(value);
  // Scaled first and then rounded by RoundFloat: 1.23456 becomes 12345.6, then 12346. Values whose
  // scaled form reaches 2^63 overflow.
  Extended scaled = FloatOf(value, varCurrency) * 10000;
  return RoundFloat(scaled, from, varCurrency);
}

bool BooleanOf(const Variant& value) {
  TVarType from = value.VType();
  switch (from) {
    case varEmpty: return false;
    case varBoolean: return TAccess::Get<bool>(value);
    case varObject: return TAccess::Get<TObject*>(value) != nullptr;
    case varOleStr:
    case varString:
    case varUString: {
      const String& text = TextOf(value);
      // Text is compared with SameText before any numeric parse; other text is true when it parses
      // to a non-zero number.
      if (SameText(text, u"True")) return true;
      if (SameText(text, u"False")) return false;
      Extended number;
      if (TryStrToFloat(text, number)) return number != 0;
      VarCastError(from, varBoolean);
    }
    // Null and the other kinds FloatOf cannot read raise a cast error naming varBoolean.
    default: return FloatOf(value, varBoolean) != 0;
  }
}

String StringOf(const Variant& value, TVarType to) {
  TVarType from = value.VType();
  switch (from) {
    case varEmpty: return String();
    case varBoolean: return TAccess::Get<bool>(value) ? u"True" : u"False";
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return IntToStr(TAccess::Get<std::int64_t>(value));
    // Uses std::to_string so that values above INT64_MAX print correctly.
    case varUInt64: return AsciiToString(std::to_string(TAccess::Get<std::uint64_t>(value)));
    case varObject: return IntToStr(PointerValue(value));
    // Single is printed with 7 significant digits, so a value stored in the double slot does not
    // show float noise.
    case varSingle: return FloatToStrF(TAccess::Get<double>(value), ffGeneral, 7, 0);
    case varDouble: return FloatToStr(TAccess::Get<double>(value));
    case varDate: return DateTimeToStr(TAccess::Get<double>(value));
    case varCurrency:
      return CurrToStr(static_cast<Extended>(TAccess::Get<std::int64_t>(value)) / 10000);
    case varOleStr:
    case varString:
    case varUString: return TextOf(value);
    default: VarCastError(from, to);
  }
}

}  // namespace

String VarTypeAsText(TVarType type) {
  // Flags are named outermost first. ByRef is stripped first, then the array flag, and the
  // remaining base kind is masked; an unnamed kind prints as "$" plus four hex digits.
  if (type & varByRef) return u"ByRef " + VarTypeAsText(type & ~varByRef);
  if (type & varArray) return u"Array " + VarTypeAsText(type & varTypeMask);
  if (const char16_t* name = KindName(type)) return name;
  return u"$" + IntToHex(static_cast<std::int32_t>(type), 4);
}

// Both error helpers always throw, and the converters rely on that in place of a return.
void VarCastError(TVarType from, TVarType to) {
  throw EVariantTypeCastError(u"Could not convert variant of type (" + VarTypeAsText(from) +
                              u") into type (" + VarTypeAsText(to) + u")");
}

void VarOverflowError(TVarType from, TVarType to) {
  throw EVariantOverflowError(u"Overflow while converting variant of type (" +
                              VarTypeAsText(from) + u") into type (" + VarTypeAsText(to) + u")");
}

void VarInvalidOp() { throw EVariantInvalidOpError(u"Invalid variant operation"); }

// Currency is stored as its scaled int64 in the scalar slot, which CurrencyOf and IntegerOf read
// back.
Variant::Variant(Currency value) : FVType(varCurrency), FKind(kInt64) {
  FScalar.Int = value.Scaled;
}
// The string is constructed in place in FString's storage; Release destroys it according to FKind.
Variant::Variant(String value) : FVType(varUString), FKind(kString) {
  new (&FString) String(std::move(value));
}
Variant::Variant(StringView value) : Variant(String(value)) {}
// A null pointer gives an empty string.
Variant::Variant(const char16_t* value) : Variant(String(value ? value : u"")) {}

// Expects FKind to already hold the kind of `other` and this storage to be unconstructed: the
// switch reads the member of `other` for this kind. An interface is shared, so its count goes up.
void Variant::CopyFrom(const Variant& other) {
  switch (FKind) {
    case kString: new (&FString) String(other.FString); break;
    case kArray: new (&FArray) std::shared_ptr<TVarArray>(other.FArray); break;
    default:  // kInterface
      FScalar = other.FScalar;
      if (FScalar.Interface != nullptr) FScalar.Interface->AddRef();
      break;
  }
}

// An interface is copied with AddRef rather than taken over, because `other` still holds and later
// releases its own reference.
void Variant::MoveFrom(Variant& other) noexcept {
  switch (FKind) {
    case kString: new (&FString) String(std::move(other.FString)); break;
    case kArray: new (&FArray) std::shared_ptr<TVarArray>(std::move(other.FArray)); break;
    default:  // kInterface: both hold a reference
      FScalar = other.FScalar;
      if (FScalar.Interface != nullptr) FScalar.Interface->AddRef();
      break;
  }
}

// Setting kNone makes a second Release do nothing. FVType is left as it was.
void Variant::Release() noexcept {
  switch (FKind) {
    case kString: FString.~String(); break;
    case kArray: FArray.~shared_ptr(); break;
    case kInterface:
      if (FScalar.Interface != nullptr) FScalar.Interface->Release();
      break;
    default: break;
  }
  FKind = kNone;
}

void Variant::Assign(const Variant& other) {
  if (FKind == kString && other.FKind == kString) {
    // String-to-string assignment skips the temporary and keeps this buffer when it is large
    // enough.
    FString = other.FString;  // reuses the buffer
    FVType = other.FVType;
    return;
  }
  // Copied before this value lets go: `other` may live inside what this value holds.
  Variant copy(other);
  Assign(std::move(copy));
}

void Variant::Assign(Variant&& other) noexcept {
  // Self-move would otherwise release the very value it is about to take.
  if (this == &other) return;
  if (FKind == kString && other.FKind == kString) {
    FString = std::move(other.FString);
    FVType = other.FVType;
    return;
  }
  // Taken before this value lets go: `other` may live inside what this value holds.
  Variant taken(std::move(other));
  Release();
  FVType = taken.FVType;
  FKind = taken.FKind;
  // Kinds ordered below kString are plain scalars and are copied bitwise. Owning kinds go through
  // MoveFrom, which needs FKind set first.
  if (FKind < kString) FScalar = taken.FScalar; else MoveFrom(taken);
}

std::int32_t Variant::ConvertToInteger() const {
  // Checked against the Integer range before narrowing, so 2^31 raises an overflow rather than
  // wrapping.
  return static_cast<std::int32_t>(RangedIntegerOf(VarDeref(*this), varInteger));
}

std::int64_t Variant::ConvertToInt64() const { return IntegerOf(VarDeref(*this), varInt64); }

double Variant::ConvertToDouble() const { return DoubleOf(VarDeref(*this), varDouble); }

bool Variant::ConvertToBoolean() const { return BooleanOf(VarDeref(*this)); }

String Variant::AsString() const { return StringOf(VarDeref(*this), varUString); }

TDateTime Variant::AsDateTime() const { return DateOf(VarDeref(*this)); }

Currency Variant::AsCurrency() const { return Currency{CurrencyOf(VarDeref(*this))}; }

Variant Null() { return TAccess::Make(varNull); }

Variant Unassigned() { return Variant(); }

TVarType VarType(const Variant& value) { return value.VType(); }

// These tests, like the conversions above, look through a by-reference value to its target.
bool VarIsNull(const Variant& value) { return VarDeref(value).VType() == varNull; }

bool VarIsEmpty(const Variant& value) { return VarDeref(value).VType() == varEmpty; }

bool VarIsArray(const Variant& value) { return (VarDeref(value).VType() & varArray) != 0; }

bool VarIsStr(const Variant& value) { return IsStringType(VarDeref(value).VType()); }

// Boolean counts as numeric, while Date and the string kinds do not.
bool VarIsNumeric(const Variant& value) {
  switch (VarDeref(value).VType()) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varBoolean:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64: return true;
    default: return false;
  }
}

// Points into the dereferenced value; nullptr for any non-string kind.
const String* VarTextOf(const Variant& value) {
  const Variant& source = VarDeref(value);
  switch (source.VType()) {
    case varOleStr:
    case varString:
    case varUString: return &TextOf(source);
    default: return nullptr;
  }
}

// Acts on `value` itself, not through a reference. Any other kind, including the other two string
// kinds, is replaced by an empty UnicodeString; existing UnicodeString text is kept for writing.
String& VarTextBuffer(Variant& value) {
  if (value.VType() != varUString) value = String();
  return TAccess::Text(value);
}

String VarToStr(const Variant& value) {
  const Variant& source = VarDeref(value);
  // Null gives an empty string where StringOf would raise a cast error.
  return source.VType() == varNull ? String() : StringOf(source, varUString);
}

Variant VarAsType(const Variant& value, TVarType type) {
  const Variant& source = VarDeref(value);
  // An equal kind returns a copy of the dereferenced value unchanged.
  if (source.VType() == type) return source;
  // Every small integer kind is range-checked and then stored under the requested tag.
  if (IntegerRangeOf(type)) {
    return TAccess::Make(type, RangedIntegerOf(source, type));
  }
  switch (type) {
    case varEmpty: return Unassigned();
    case varNull: return Null();
    case varVariant: return source;
    case varUInt64: return Variant(UnsignedOf(source));
    case varSingle: {
      double result = DoubleOf(source, varSingle);
      // Checked separately because DoubleOf only ensures the double range.
      if (result > FLT_MAX || result < -FLT_MAX) VarOverflowError(source.VType(), varSingle);
      return Variant(static_cast<float>(result));
    }
    case varDouble: return Variant(DoubleOf(source, varDouble));
    case varDate: return VarFromDateTime(DateOf(source));
    case varCurrency: return Variant(Currency{CurrencyOf(source)});
    case varBoolean: return Variant(BooleanOf(source));
    case varOleStr:
    case varString:
    // Text keeps the requested string tag rather than always becoming UnicodeString.
    case varUString: return TAccess::Make(type, StringOf(source, type));
    case varObject: return VarFromObject(VarToObject(source));
    // Only Empty converts, and it gives a null dispatch value.
    case varDispatch:
      if (source.VType() != varEmpty) VarCastError(source.VType(), type);
      return VarFromDispatch(nullptr);
    case varUnknown:
      if (source.VType() == varEmpty) return VarFromUnknown(nullptr);
      return VarFromUnknown(VarToUnknown(source));
    // No kind converts to Error. VarCastError throws, so this never reaches the default label.
    case varError: VarCastError(source.VType(), type);
    default: throw EVariantBadVarTypeError(u"Invalid variant type");
  }
}

TDateTime VarToDateTime(const Variant& value) { return value.AsDateTime(); }

Variant VarFromDateTime(TDateTime value) {
  return TAccess::Make(varDate, static_cast<double>(value));
}

Variant VarFromObject(TObject* object) {
  return TAccess::Make(varObject, object);
}

TObject* VarToObject(const Variant& value) {
  const Variant& source = VarDeref(value);
  switch (source.VType()) {
    case varObject: return TAccess::Get<TObject*>(source);
    case varEmpty:
    case varNull: return nullptr;
    default:
      // nil reaches scripts as the integer 0; any other number is not an object.
      if (IntegerRangeOf(source.VType()) && TAccess::Get<std::int64_t>(source) == 0) return nullptr;
      VarCastError(source.VType(), varObject);
  }
}

Variant VarFromUnknown(IVarUnknown* value) { return TAccess::MakeInterface(varUnknown, value); }

Variant VarFromDispatch(IVarDispatch* value) {
  return TAccess::MakeInterface(varDispatch, value);
}

IVarUnknown* VarToUnknown(const Variant& value) {
  const Variant& source = VarDeref(value);
  // A Dispatch value is accepted as Unknown too.
  if (source.VType() != varUnknown && source.VType() != varDispatch) {
    VarCastError(source.VType(), varUnknown);
  }
  return TAccess::Interface(source);
}

IVarDispatch* VarToDispatch(const Variant& value) {
  const Variant& source = VarDeref(value);
  if (source.VType() != varDispatch) VarCastError(source.VType(), varDispatch);
  // Only VarFromDispatch stores under this kind.
  return static_cast<IVarDispatch*>(TAccess::Interface(source));
}

Variant VarAsError(std::int32_t code) {
  // The code is stored widened to the int64 slot.
  return TAccess::Make(varError, std::int64_t{code});
}

Variant VarByRef(Variant& target) {
  // Points at the end of any reference chain, so a reference to a reference never nests. The
  // target must outlive the result, since only its address is kept.
  return TAccess::Make(varByRef | varVariant, &VarDeref(target));
}
