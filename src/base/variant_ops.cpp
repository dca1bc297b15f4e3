// Variant operators: arithmetic, integer and logical operations and comparison, each done in
// the kind that the two operands combine into.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "base/numbers.h"
#include "base/strutils.h"
#include "base/variant.h"
#include "base/variant_private.h"

namespace {

using TAccess = TVariantAccess;

// The kinds as operators see them. Order matters nowhere; Combined decides.
enum class TBase { Empty, Null, Int, Int64, Float, Currency, Date, String, Boolean, Other };

// The arithmetic helpers treat every op other than Add and Subtract as Multiply, so
// BinaryOperation passes them only those three; Divide goes to RealDivide and the rest to
// IntegerOperation.
enum class TOp { Add, Subtract, Multiply, Divide, IntDivide, Modulus, Shl, Shr, And, Or, Xor };

// Several stored types fold into one kind, so the operators below decide on the kind alone; a type
// not listed is Other, which every operator rejects.
TBase BaseOf(const Variant& value) {
  switch (value.VType()) {
    case varEmpty: return TBase::Empty;
    case varNull: return TBase::Null;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord: return TBase::Int;
    case varLongWord:
    case varInt64:
    case varObject: return TBase::Int64;
    case varUInt64:
      // Int64 cannot hold an unsigned value above INT64_MAX, so such a value is worked as a Float:
      // 2^63 gives Float, 5 gives Int64.
      return TAccess::Get<std::uint64_t>(value) > INT64_MAX ? TBase::Float : TBase::Int64;
    case varSingle:
    case varDouble: return TBase::Float;
    case varCurrency: return TBase::Currency;
    case varDate: return TBase::Date;
    case varOleStr:
    case varString:
    case varUString: return TBase::String;
    case varBoolean: return TBase::Boolean;
    default: return TBase::Other;
  }
}

// The kind two operands are combined in: Currency over Date over Double; a string beside a
// number is read as a Double, beside a Boolean as a Boolean; Empty is "" beside a string and 0
// otherwise.
TBase Combined(TBase left, TBase right) {
  // Other is checked before Null, so a Null beside an unsupported kind still fails instead of
  // giving Null.
  if (left == TBase::Other || right == TBase::Other) return TBase::Other;
  if (left == TBase::Null || right == TBase::Null) return TBase::Null;
  // Empty beside Empty turns the left into Int first; the right then sees Int and becomes Int too,
  // so the pair is worked as 0 and 0.
  if (left == TBase::Empty) left = right == TBase::String ? TBase::String : TBase::Int;
  if (right == TBase::Empty) right = left == TBase::String ? TBase::String : TBase::Int;
  // Equal kinds stay as they are: two Strings combine as String, which is what lets + concatenate
  // them.
  if (left == right) return left;
  auto either = [&](TBase base) { return left == base || right == base; };
  // The checks run in precedence order, so Currency beside Date gives Currency and Int beside
  // Float gives Float.
  if (either(TBase::Currency)) return TBase::Currency;
  if (either(TBase::Date)) return TBase::Date;
  if (either(TBase::Float)) return TBase::Float;
  // Reached only when neither side is Currency, Date or Float, so a String beside an Int or Int64
  // gives Float and beside a Boolean gives Boolean.
  if (either(TBase::String)) return either(TBase::Boolean) ? TBase::Boolean : TBase::Float;
  // Only Int, Int64 and Boolean are left: a Boolean beside an Int gives Int, beside an Int64 gives
  // Int64.
  if (either(TBase::Int64)) return TBase::Int64;
  return TBase::Int;
}

// Int or Float when both operands are Integers or both Doubles, else Other.
TBase SameCommonKind(const Variant& left, const Variant& right) {
  // Mixed integer types, such as Smallint beside Integer, give Other here and are left to BaseOf
  // and Combined.
  if (left.VType() != right.VType()) return TBase::Other;
  if (left.VType() == varInteger) return TBase::Int;
  return left.VType() == varDouble ? TBase::Float : TBase::Other;
}

bool Fits32(std::int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// The narrowest of Integer and Int64 that holds the value: 5 stays an Integer, 2^31 becomes an
// Int64.
Variant IntegerResult(std::int64_t value) {
  if (Fits32(value)) return Variant(static_cast<std::int32_t>(value));
  return Variant(value);
}

// Every floating result passes here before it becomes a Double: NaN raises EInvalidOp, and
// anything beyond DBL_MAX, infinity included, raises EOverflow instead of being stored.
double CheckedFloat(Extended value) {
  if (std::isnan(value)) throw EInvalidOp(u"Invalid floating point operation");
  if (value > DBL_MAX || value < -DBL_MAX) {
    throw EOverflow(u"Floating point overflow");
  }
  return static_cast<double>(value);
}

std::int64_t CheckedCurrency(Extended scaled) {
  // Written as a negated range test so that NaN, for which both comparisons are false, raises too;
  // the range keeps the rounded value within int64.
  if (!(scaled >= -0x1p63L && scaled < 0x1p63L)) throw EOverflow(u"Floating point overflow");
  return Round(scaled);
}

// 0/0 has no value and raises EInvalidOp; any other dividend over zero raises EZeroDivide.
[[noreturn]] void FloatDivisionByZero(Extended dividend) {
  if (dividend == 0) throw EInvalidOp(u"Invalid floating point operation");
  throw EZeroDivide(u"Floating point division by zero");
}

bool IsTextKind(TVarType type) { return type == varOleStr || type == varString || type == varUString; }

Variant Concatenate(const Variant& left, const Variant& right) {
  TVarType leftType = left.VType(), rightType = right.VType();
  // Two strings of one kind keep it; Empty takes the other's; mixed kinds give a Unicode string.
  TVarType type = leftType == varEmpty ? rightType : leftType;
  // String beside UString gives UString, Empty beside OleStr gives OleStr, two Strings stay
  // String; Combined yields String only for two text kinds or Empty beside one.
  if (rightType != varEmpty && rightType != type) type = varUString;
  // Texts are read where they are held and the result is built at its final size: copying the
  // operands first cost an allocation apiece, and appending to the copy one more.
  String leftText, rightText;
  // Text kinds are referenced in place; any other operand is converted into a local that lives
  // until the return, so the reference stays valid.
  const String& a = IsTextKind(leftType) ? TAccess::Get<String>(left) : (leftText = left.AsString());
  const String& b =
      IsTextKind(rightType) ? TAccess::Get<String>(right) : (rightText = right.AsString());
  String text;
  text.reserve(a.size() + b.size());
  text.append(a).append(b);
  return TAccess::Make(type, std::move(text));
}

// Example: (2^31-1) * (2^31-1) is below 2^62, so the product is exact and only the width of the
// result has to be chosen.
Variant Int32Arithmetic(std::int64_t left, std::int64_t right, TOp op) {
  // Two 32-bit operands cannot overflow 64 bits; a result that leaves 32 bits becomes Int64.
  switch (op) {
    case TOp::Add: return IntegerResult(left + right);
    case TOp::Subtract: return IntegerResult(left - right);
    default: return IntegerResult(left * right);
  }
}

Variant Int64Arithmetic(std::int64_t left, std::int64_t right, TOp op) {
  std::int64_t result;
  bool overflow;
  switch (op) {
    case TOp::Add: overflow = __builtin_add_overflow(left, right, &result); break;
    case TOp::Subtract: overflow = __builtin_sub_overflow(left, right, &result); break;
    default: overflow = __builtin_mul_overflow(left, right, &result); break;
  }
  // On overflow the operation is repeated in Extended and returned as a Double: INT64_MAX + 1
  // gives 9223372036854775808.0.
  if (!overflow) return Variant(result);
  Extended wide = static_cast<Extended>(left);
  Extended other = static_cast<Extended>(right);
  switch (op) {
    case TOp::Add: return Variant(CheckedFloat(wide + other));
    case TOp::Subtract: return Variant(CheckedFloat(wide - other));
    default: return Variant(CheckedFloat(wide * other));
  }
}

Variant FloatArithmetic(Extended left, Extended right, TOp op) {
  switch (op) {
    case TOp::Add: return Variant(CheckedFloat(left + right));
    case TOp::Subtract: return Variant(CheckedFloat(left - right));
    default: return Variant(CheckedFloat(left * right));
  }
}

// Operands are values scaled by 10000; sums and differences keep the scale and raise on overflow,
// while a product carries the scale twice and is divided back: 1.5 * 2 is 15000 * 20000 / 10000 =
// 30000, that is 3.
Variant CurrencyArithmetic(std::int64_t left, std::int64_t right, TOp op) {
  std::int64_t result;
  switch (op) {
    case TOp::Add:
      if (__builtin_add_overflow(left, right, &result)) throw EOverflow(u"Floating point overflow");
      break;
    case TOp::Subtract:
      if (__builtin_sub_overflow(left, right, &result)) throw EOverflow(u"Floating point overflow");
      break;
    default:
      result = CheckedCurrency(static_cast<Extended>(left) * right / 10000);
      break;
  }
  return Variant(Currency{result});
}

// A date plus or minus a number is a date; the distance of two dates, and products and
// quotients, are plain numbers.
Variant DateArithmetic(const Variant& left, const Variant& right, TOp op) {
  // A String operand is read through AsDateTime like a Date, so it counts as a date here: Date
  // minus String gives a Double, Date minus Int gives a date.
  auto isDate = [](const Variant& value) {
    TBase base = BaseOf(value);
    return base == TBase::Date || base == TBase::String;
  };
  Extended a = left.AsDateTime(), b = right.AsDateTime();
  switch (op) {
    // A sum is a date whatever the operands, even two dates.
    case TOp::Add: return VarFromDateTime(CheckedFloat(a + b));
    case TOp::Subtract:
      if (isDate(left) && isDate(right)) return Variant(CheckedFloat(a - b));
      return VarFromDateTime(CheckedFloat(a - b));
    default: return Variant(CheckedFloat(a * b));
  }
}

// Every kind but Currency divides as a Double, so Int 7 / 2 gives 3.5. Currency scales the
// dividend again to keep four places: 1 / 4 is 10000 * 10000 / 40000 = 2500, that is 0.25.
Variant RealDivide(const Variant& left, const Variant& right, TBase base) {
  if (base == TBase::Currency) {
    Extended dividend = left.AsCurrency().Scaled, divisor = right.AsCurrency().Scaled;
    if (divisor == 0) FloatDivisionByZero(dividend);
    return Variant(Currency{CheckedCurrency(dividend * 10000 / divisor)});
  }
  Extended dividend = base == TBase::Date ? left.AsDateTime() : left.AsDouble();
  Extended divisor = base == TBase::Date ? right.AsDateTime() : right.AsDouble();
  if (divisor == 0) FloatDivisionByZero(dividend);
  return Variant(CheckedFloat(dividend / divisor));
}

// div, mod, shifts and bitwise operations work on 32 bits unless an operand is an Int64 or a
// value that needs 64 bits. Shift counts wrap at the width, as the processor shifts.
Variant IntegerOperation(const Variant& left, const Variant& right, TBase base, TOp op) {
  // Float, Currency, Date and String operands are turned into integers through AsInt64 as well;
  // one value that leaves 32 bits makes the whole operation 64-bit.
  std::int64_t a = left.AsInt64(), b = right.AsInt64();
  bool wide = base == TBase::Int64 || !Fits32(a) || !Fits32(b);
  auto result = [wide](std::int64_t value) {
    return wide ? Variant(value) : Variant(static_cast<std::int32_t>(value));
  };
  switch (op) {
    case TOp::IntDivide:
      if (b == 0) throw EDivByZero(u"Division by zero");
      // Negating through the unary operator widens where needed: -2147483648 div -1 gives the
      // Int64 2147483648, and INT64_MIN div -1 gives a Double.
      if (b == -1) return -Variant(result(a));  // the one quotient that can overflow
      return result(a / b);
    case TOp::Modulus:
      if (b == 0) throw EDivByZero(u"Division by zero");
      // Any number mod -1 is 0; answering directly avoids INT64_MIN % -1, which overflows in C++.
      return result(b == -1 ? 0 : a % b);
    case TOp::Shl:
      // Shifts work on the unsigned value, so Shr fills with zeros and no signed value is shifted:
      // in 32 bits 1 shl 33 shifts by 1 and gives 2, and -1 shr 28 gives 15.
      if (wide) return result(static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << (b & 63)));
      return result(static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << (b & 31)));
    case TOp::Shr:
      if (wide) return result(static_cast<std::int64_t>(static_cast<std::uint64_t>(a) >> (b & 63)));
      return result(static_cast<std::int32_t>(static_cast<std::uint32_t>(a) >> (b & 31)));
    case TOp::And: return result(a & b);
    case TOp::Or: return result(a | b);
    default: return result(a ^ b);
  }
}

Variant BinaryOperation(const Variant& leftValue, const Variant& rightValue, TOp op) {
  // References are followed first, so the kind of the value referred to decides the operation.
  const Variant& left = VarDeref(leftValue);
  const Variant& right = VarDeref(rightValue);
  // Two Integers or two Doubles, the common case, need no search for their combined kind.
  TBase base = SameCommonKind(left, right);
  if (base == TBase::Other) base = Combined(BaseOf(left), BaseOf(right));
  switch (base) {
    // VarInvalidOp does not return, so there is no fall-through into Null.
    case TBase::Other: VarInvalidOp();
    case TBase::Null: return Null();
    case TBase::String:
      if (op == TOp::Add) return Concatenate(left, right);
      // Any other op on two strings works on their numbers, so "6" * "7" goes on as a Float.
      base = TBase::Float;
      break;
    case TBase::Boolean:
      if (op == TOp::And) return Variant(left.AsBoolean() && right.AsBoolean());
      if (op == TOp::Or) return Variant(left.AsBoolean() || right.AsBoolean());
      if (op == TOp::Xor) return Variant(left.AsBoolean() != right.AsBoolean());
      // Ops other than And, Or and Xor work on the Booleans' integer values.
      base = TBase::Int;
      break;
    default: break;
  }
  switch (op) {
    case TOp::Divide: return RealDivide(left, right, base);
    case TOp::Add:
    case TOp::Subtract:
    case TOp::Multiply: break;
    // Reached by IntDivide, Modulus, the shifts, and And, Or and Xor on kinds other than Boolean.
    default: return IntegerOperation(left, right, base, op);
  }
  switch (base) {
    case TBase::Int: {
      // A string beside a Boolean may hold a 64-bit number.
      std::int64_t a = left.AsInt64(), b = right.AsInt64();
      // Int operands normally fit 32 bits; when one does not, the 64-bit path with its overflow
      // check is taken.
      if (Fits32(a) && Fits32(b)) return Int32Arithmetic(a, b, op);
      return Int64Arithmetic(a, b, op);
    }
    case TBase::Int64: return Int64Arithmetic(left.AsInt64(), right.AsInt64(), op);
    case TBase::Currency:
      return CurrencyArithmetic(left.AsCurrency().Scaled, right.AsCurrency().Scaled, op);
    case TBase::Date: return DateArithmetic(left, right, op);
    // Float, including Strings redirected above, is worked through AsDouble.
    default: return FloatArithmetic(left.AsDouble(), right.AsDouble(), op);
  }
}

// Negative, zero or positive as left is below, equal to or above right.
int Compare(const Variant& leftValue, const Variant& rightValue) {
  const Variant& left = VarDeref(leftValue);
  const Variant& right = VarDeref(rightValue);
  // With a NaN both tests are false, so a NaN orders as equal to anything.
  auto order = [](auto a, auto b) { return (a > b) - (a < b); };
  switch (SameCommonKind(left, right)) {
    case TBase::Int: return order(left.AsInt64(), right.AsInt64());
    case TBase::Float: return order(left.AsDouble(), right.AsDouble());
    default: break;
  }
  TBase leftBase = BaseOf(left), rightBase = BaseOf(right);
  // Null orders below every other value and equal to Null, even beside a kind the operators
  // reject: Null against 5 gives 0 - 1 = -1.
  if (leftBase == TBase::Null || rightBase == TBase::Null) {
    return (leftBase != TBase::Null) - (rightBase != TBase::Null);
  }
  switch (Combined(leftBase, rightBase)) {
    // Two text kinds, or Empty beside one, compare as strings; the result of AnsiCompareStr is
    // returned as is, so only its sign counts.
    case TBase::String: return AnsiCompareStr(left.AsString(), right.AsString());
    case TBase::Boolean: return order(left.AsBoolean(), right.AsBoolean());
    case TBase::Int:
    case TBase::Int64: return order(left.AsInt64(), right.AsInt64());
    case TBase::Currency: return order(left.AsCurrency().Scaled, right.AsCurrency().Scaled);
    case TBase::Date: return order(left.AsDateTime(), right.AsDateTime());
    case TBase::Float: return order(left.AsDouble(), right.AsDouble());
    // Only Other can arrive here, as Null was answered above.
    default: VarInvalidOp();
  }
}

}  // namespace

Variant operator+(const Variant& left, const Variant& right) {
  return BinaryOperation(left, right, TOp::Add);
}

Variant operator-(const Variant& left, const Variant& right) {
  return BinaryOperation(left, right, TOp::Subtract);
}

Variant operator*(const Variant& left, const Variant& right) {
  return BinaryOperation(left, right, TOp::Multiply);
}

Variant operator/(const Variant& left, const Variant& right) {
  return BinaryOperation(left, right, TOp::Divide);
}

Variant VarIntDiv(const Variant& left, const Variant& right) {
  return BinaryOperation(left, right, TOp::IntDivide);
}

Variant VarMod(const Variant& left, const Variant& right) {
  return BinaryOperation(left, right, TOp::Modulus);
}

Variant VarShl(const Variant& left, const Variant& right) {
  return BinaryOperation(left, right, TOp::Shl);
}

Variant VarShr(const Variant& left, const Variant& right) {
  return BinaryOperation(left, right, TOp::Shr);
}

Variant VarAnd(const Variant& left, const Variant& right) {
  return BinaryOperation(left, right, TOp::And);
}

Variant VarOr(const Variant& left, const Variant& right) {
  return BinaryOperation(left, right, TOp::Or);
}

Variant VarXor(const Variant& left, const Variant& right) {
  return BinaryOperation(left, right, TOp::Xor);
}

// Empty, Int and Boolean negate in 64 bits and are then narrowed, so -(-2147483648) becomes the
// Int64 2147483648.
Variant operator-(const Variant& value) {
  const Variant& source = VarDeref(value);
  switch (BaseOf(source)) {
    case TBase::Other: VarInvalidOp();
    case TBase::Null: return Null();
    case TBase::Empty:
    case TBase::Int:
    case TBase::Boolean: return IntegerResult(-source.AsInt64());
    case TBase::Int64: {
      std::int64_t number = source.AsInt64();
      // INT64_MIN has no positive Int64, so it negates as a Double.
      if (number == INT64_MIN) return Variant(-static_cast<double>(number));
      return Variant(-number);
    }
    case TBase::Currency: {
      std::int64_t scaled = source.AsCurrency().Scaled;
      // Currency has no wider form, so its minimum raises instead.
      if (scaled == INT64_MIN) throw EOverflow(u"Floating point overflow");
      return Variant(Currency{-scaled});
    }
    // A negated date stays a date; Float and String negate as Doubles.
    case TBase::Date: return VarFromDateTime(-source.AsDateTime());
    default: return Variant(-source.AsDouble());
  }
}

// Boolean gives the logical not, Int64 a 64-bit complement, and any other kind the complement of
// AsInt64 at the narrowest width: not 0 gives the Integer -1.
Variant VarNot(const Variant& value) {
  const Variant& source = VarDeref(value);
  switch (BaseOf(source)) {
    case TBase::Other: VarInvalidOp();
    case TBase::Null: return Null();
    case TBase::Boolean: return Variant(!source.AsBoolean());
    case TBase::Int64: return Variant(~source.AsInt64());
    default: return IntegerResult(~source.AsInt64());
  }
}

// Every comparison goes through Compare, so Null equals Null and is below any other value.
bool operator==(const Variant& left, const Variant& right) { return Compare(left, right) == 0; }

bool operator!=(const Variant& left, const Variant& right) { return Compare(left, right) != 0; }

bool operator<(const Variant& left, const Variant& right) { return Compare(left, right) < 0; }

bool operator<=(const Variant& left, const Variant& right) { return Compare(left, right) <= 0; }

bool operator>(const Variant& left, const Variant& right) { return Compare(left, right) > 0; }

bool operator>=(const Variant& left, const Variant& right) { return Compare(left, right) >= 0; }
