// The standard types, constants, helpers and functions of every script.
#include "script/fs_sysfunctions.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <unordered_map>

#include "base/datetime.h"
#include "base/files.h"
#include "base/masks.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "base/variant_text.h"
#include "script/fs_tools.h"

namespace {

using THandler = Variant (*)(TfsMethodHelper* c);

// Converts any argument to text with VarToStr, so numbers, dates and booleans are accepted;
// handlers use it when they need a String of their own to pass on or to change.
String TextArg(TfsMethodHelper* c, int i) { return VarToStr(c->GetParam(i)); }
// The argument's text in place when it holds one, else converted into `held`: for functions
// that only read it.
StringView TextArgView(TfsMethodHelper* c, int i, String& held) {
  // A text variant is read where it lies without a copy; the view stays valid only while the
  // parameter holds that text.
  if (const String* text = VarTextOf(c->GetParam(i))) return *text;
  // Other kinds are converted into the caller's `held`, which must outlive the returned view, so
  // callers declare it in the scope where they use the view.
  held = TextArg(c, i);
  return held;
}
// Converts with the variant's own integer rules rather than parsing text here.
int IntArg(TfsMethodHelper* c, int i) { return c->GetParam(i).AsInteger(); }
// The math functions first make a float of their argument, so that integers and numeric text
// are accepted.
Extended FloatArg(TfsMethodHelper* c, int i) { return (c->GetParam(i) * Variant(1.0)).AsDouble(); }

// A 64-bit result when the value leaves 32 bits; beyond 64 bits Round and Trunc raise EInvalidOp.
Variant Whole(std::int64_t value) {
  // Values inside the 32-bit range come back as a 32-bit integer and larger ones as 64-bit:
  // Round(2147483648.0) gives 2147483648, one above the 32-bit maximum 2147483647, so the variant
  // holds an Int64.
  if (value >= std::numeric_limits<std::int32_t>::min() &&
      value <= std::numeric_limits<std::int32_t>::max())
    return static_cast<std::int32_t>(value);
  return value;
}

// One generator shared by Randomize and Random, made on first use.
std::mt19937_64& Generator() {
  // A function-local static, so it is seeded once from random_device when first reached; Randomize
  // later reseeds this same object.
  static std::mt19937_64 generator(std::random_device{}());
  return generator;
}

// Lower-cases the whole text, then upper-cases the first character and each character right after
// a space: "jOHN sMITH" becomes "John Smith". Only a space starts a new word, so "anne-marie"
// becomes "Anne-marie".
String NameCase(const String& text) {
  String result = AnsiLowerCase(text);
  for (size_t i = 0; i < result.size(); ++i)
    if (i == 0 || result[i - 1] == u' ') result[i] = AnsiUpperCase(result.substr(i, 1))[0];
  return result;
}

// Param 0 is a var parameter, so the changed value is written back with SetParam; nothing is
// returned.
Variant SetLength(TfsMethodHelper* c) {
  Variant value = c->GetParam(0);
  const int length = IntArg(c, 1);
  if (VarIsStr(value)) {
    String text = value.AsString();
    // Text is cut or padded with null characters to the new length; a negative length gives empty
    // text rather than an error.
    text.resize(std::max(length, 0), u'\0');
    c->SetParam(0, text);
  } else {
    // Any non-text value is redimensioned as an array whose high bound becomes length - 1: a
    // length of 5 asks for high bound 4.
    VarArrayRedim(value, length - 1);
    c->SetParam(0, value);
  }
  return Null();
}

Variant Length(TfsMethodHelper* c) {
  const Variant& value = c->GetParam(0);
  if (VarIsArray(value)) return VarArrayHighBound(value, 1) - VarArrayLowBound(value, 1) + 1;
  // Text is measured in place in UTF-16 units without a copy; other values are measured by their
  // text form, so the integer 1234 has length 4.
  if (const String* text = VarTextOf(value)) return static_cast<int>(text->size());
  return static_cast<int>(VarToStr(value).size());
}

// The date is split once and the three var parameters are written back as 16-bit integers.
Variant DecodeDateParts(TfsMethodHelper* c) {
  int year, month, day;
  DecodeDate(VarToDateTime(c->GetParam(0)), year, month, day);
  c->SetParam(1, static_cast<std::int16_t>(year));
  c->SetParam(2, static_cast<std::int16_t>(month));
  c->SetParam(3, static_cast<std::int16_t>(day));
  return Null();
}

// As DecodeDateParts, with four parts written to params 1 to 4.
Variant DecodeTimeParts(TfsMethodHelper* c) {
  int hour, minute, second, msec;
  DecodeTime(VarToDateTime(c->GetParam(0)), hour, minute, second, msec);
  c->SetParam(1, static_cast<std::int16_t>(hour));
  c->SetParam(2, static_cast<std::int16_t>(minute));
  c->SetParam(3, static_cast<std::int16_t>(second));
  c->SetParam(4, static_cast<std::int16_t>(msec));
  return Null();
}

// Param 1 is a variant array turned into Format's argument list; `args` holds the converted values
// until Format has used them.
Variant FormatArgs(TfsMethodHelper* c) {
  TVarRecArray args = VariantArrayToConstArgs(c->GetParam(1));
  return Format(TextArg(c, 0), args.Args());
}

// True when the text parses as a date; the parsed date is discarded.
Variant ValidDate(TfsMethodHelper* c) {
  Variant value = c->GetParam(0);
  // A date variant is first printed with DateToStr and that text is parsed, so a date value is
  // checked the same way as text.
  String text = VarType(value) == varDate ? DateToStr(VarToDateTime(value)) : VarToStr(value);
  TDateTime date;
  return TryStrToDate(text, date);
}

// Param 0 is an array of bounds, copied element by element in index order; param 1 is the element
// type code, cast to TVarType.
Variant NewArray(TfsMethodHelper* c) {
  Variant bounds = c->GetParam(0);
  std::vector<std::int32_t> list;
  for (std::int32_t i = VarArrayLowBound(bounds, 1); i <= VarArrayHighBound(bounds, 1); ++i)
    list.push_back(VarArrayGet(bounds, {i}).AsInteger());
  return CreateScriptArray(list, static_cast<TVarType>(IntArg(c, 1)));
}

Variant Chr(TfsMethodHelper* c) {
  const int code = IntArg(c, 0);
  // Only a single UTF-16 unit can be made; any code outside 0 to 0xFFFF raises ERangeError instead
  // of being cut down.
  if (code < 0 || code > 0xFFFF) throw ERangeError(u"Range check error");
  return String(1, static_cast<Char>(code));
}

Variant Ord(TfsMethodHelper* c) {
  String text = TextArg(c, 0);
  // Empty text has no first character, so it raises ERangeError; longer text gives the code of its
  // first unit only.
  if (text.empty()) throw ERangeError(u"Range check error");
  return static_cast<int>(text[0]);
}

// Registered as both Delete and DeleteStr; the text is a var parameter and is written back after
// Delete.
Variant DeleteText(TfsMethodHelper* c) {
  String text = TextArg(c, 0);
  Delete(text, IntArg(c, 1), IntArg(c, 2));
  c->SetParam(0, text);
  return Null();
}

// Inserts param 0 into param 1 at position param 2; only param 1, the var parameter, is written
// back.
Variant InsertText(TfsMethodHelper* c) {
  String text = TextArg(c, 1);
  Insert(TextArg(c, 0), text, IntArg(c, 2));
  c->SetParam(1, text);
  return Null();
}

// Maps each function's upper-case name to its handler; built once, on first call, and never
// changed afterwards, so pointers to its entries stay valid.
const std::unordered_map<String, THandler>& Handlers() {
  // The keys are upper case and lookups are exact, so a name is found only in that case. BOOLTOSTR
  // gives "-1" or "0", and STRTOBOOL converts with the variant's own boolean rules rather than
  // through a text parser.
  static const std::unordered_map<String, THandler> handlers = {
      // Conversions
      {u"INTTOSTR", [](TfsMethodHelper* c) -> Variant { return IntToStr(c->GetParam(0).AsInt64()); }},
      {u"FLOATTOSTR", [](TfsMethodHelper* c) -> Variant { return FloatToStr(c->GetParam(0).AsDouble()); }},
      {u"DATETOSTR", [](TfsMethodHelper* c) -> Variant { return DateToStr(c->GetParam(0).AsDouble()); }},
      {u"TIMETOSTR", [](TfsMethodHelper* c) -> Variant { return TimeToStr(c->GetParam(0).AsDouble()); }},
      {u"DATETIMETOSTR",
       [](TfsMethodHelper* c) -> Variant { return DateTimeToStr(c->GetParam(0).AsDouble()); }},
      {u"BOOLTOSTR",
       [](TfsMethodHelper* c) -> Variant { return c->GetParam(0).AsBoolean() ? u"-1" : u"0"; }},
      {u"VARTOSTR", [](TfsMethodHelper* c) -> Variant { return TextArg(c, 0); }},
      {u"STRTOINT", [](TfsMethodHelper* c) -> Variant { return StrToInt(TextArg(c, 0)); }},
      {u"STRTOINT64", [](TfsMethodHelper* c) -> Variant { return StrToInt64(TextArg(c, 0)); }},
      {u"STRTOFLOAT",
       [](TfsMethodHelper* c) -> Variant { return static_cast<double>(StrToFloat(TextArg(c, 0))); }},
      {u"STRTODATE", [](TfsMethodHelper* c) { return VarFromDateTime(StrToDate(TextArg(c, 0))); }},
      {u"STRTOTIME", [](TfsMethodHelper* c) { return VarFromDateTime(StrToTime(TextArg(c, 0))); }},
      {u"STRTODATETIME",
       [](TfsMethodHelper* c) { return VarFromDateTime(StrToDateTime(TextArg(c, 0))); }},
      {u"STRTOBOOL", [](TfsMethodHelper* c) -> Variant { return c->GetParam(0).AsBoolean(); }},
      // Formatting
      {u"FORMAT", FormatArgs},
      {u"FORMATFLOAT",
       [](TfsMethodHelper* c) -> Variant { return FormatFloat(TextArg(c, 0), FloatArg(c, 1)); }},
      {u"FORMATDATETIME", [](TfsMethodHelper* c) -> Variant {
         // The second argument goes through VarToDateTime, so it is taken from any variant that
         // converts to a date.
         return FormatDateTime(TextArg(c, 0), VarToDateTime(c->GetParam(1)));
       }},
      {u"FORMATMASKTEXT",
       [](TfsMethodHelper* c) -> Variant { return FormatMaskText(TextArg(c, 0), TextArg(c, 1)); }},
      // Dates
      {u"ENCODEDATE", [](TfsMethodHelper* c) {
         // Each part is read with IntArg; the result is wrapped as a date variant, not a plain
         // float.
         return VarFromDateTime(EncodeDate(IntArg(c, 0), IntArg(c, 1), IntArg(c, 2)));
       }},
      {u"DECODEDATE", DecodeDateParts},
      {u"ENCODETIME", [](TfsMethodHelper* c) {
         return VarFromDateTime(EncodeTime(IntArg(c, 0), IntArg(c, 1), IntArg(c, 2), IntArg(c, 3)));
       }},
      {u"DECODETIME", DecodeTimeParts},
      {u"DATE", [](TfsMethodHelper*) { return VarFromDateTime(Date()); }},
      {u"TIME", [](TfsMethodHelper*) { return VarFromDateTime(Time()); }},
      {u"NOW", [](TfsMethodHelper*) { return VarFromDateTime(Now()); }},
      {u"DAYOFWEEK",
       [](TfsMethodHelper* c) -> Variant { return DayOfWeek(VarToDateTime(c->GetParam(0))); }},
      {u"ISLEAPYEAR", [](TfsMethodHelper* c) -> Variant { return IsLeapYear(IntArg(c, 0)); }},
      {u"DAYSINMONTH",
       [](TfsMethodHelper* c) -> Variant { return DaysInMonth(IntArg(c, 0), IntArg(c, 1)); }},
      // Strings
      {u"LENGTH", Length},
      {u"COPY", [](TfsMethodHelper* c) -> Variant { return Copy(TextArg(c, 0), IntArg(c, 1), IntArg(c, 2)); }},
      {u"POS", [](TfsMethodHelper* c) -> Variant {
         // Both strings are filled only when their argument is not text already, and they live
         // until Pos returns.
         String subStr, s;
         return Pos(TextArgView(c, 0, subStr), TextArgView(c, 1, s));
       }},
      {u"DELETE", DeleteText},
      {u"DELETESTR", DeleteText},
      {u"INSERT", InsertText},
      {u"UPPERCASE", [](TfsMethodHelper* c) -> Variant { return AnsiUpperCase(TextArg(c, 0)); }},
      {u"LOWERCASE", [](TfsMethodHelper* c) -> Variant { return AnsiLowerCase(TextArg(c, 0)); }},
      {u"TRIM", [](TfsMethodHelper* c) -> Variant { return Trim(TextArg(c, 0)); }},
      {u"NAMECASE", [](TfsMethodHelper* c) -> Variant { return NameCase(TextArg(c, 0)); }},
      {u"COMPARETEXT",
       [](TfsMethodHelper* c) -> Variant { return AnsiCompareText(TextArg(c, 0), TextArg(c, 1)); }},
      {u"CHR", Chr},
      {u"ORD", Ord},
      {u"SETLENGTH", SetLength},
      // Mathematics
      {u"ROUND", [](TfsMethodHelper* c) { return Whole(Round(FloatArg(c, 0))); }},
      {u"TRUNC", [](TfsMethodHelper* c) { return Whole(Trunc(FloatArg(c, 0))); }},
      {u"INT", [](TfsMethodHelper* c) -> Variant { return static_cast<double>(Int(FloatArg(c, 0))); }},
      {u"FRAC", [](TfsMethodHelper* c) -> Variant { return static_cast<double>(Frac(FloatArg(c, 0))); }},
      {u"SQRT", [](TfsMethodHelper* c) -> Variant { return static_cast<double>(std::sqrt(FloatArg(c, 0))); }},
      {u"ABS", [](TfsMethodHelper* c) -> Variant { return static_cast<double>(std::fabs(FloatArg(c, 0))); }},
      {u"SIN", [](TfsMethodHelper* c) -> Variant { return static_cast<double>(std::sin(FloatArg(c, 0))); }},
      {u"COS", [](TfsMethodHelper* c) -> Variant { return static_cast<double>(std::cos(FloatArg(c, 0))); }},
      {u"ARCTAN",
       [](TfsMethodHelper* c) -> Variant { return static_cast<double>(std::atan(FloatArg(c, 0))); }},
      {u"TAN", [](TfsMethodHelper* c) -> Variant {
         // Tangent is computed as sine over cosine of the same float argument.
         Extended x = FloatArg(c, 0);
         return static_cast<double>(std::sin(x) / std::cos(x));
       }},
      {u"EXP", [](TfsMethodHelper* c) -> Variant { return static_cast<double>(std::exp(FloatArg(c, 0))); }},
      {u"LN", [](TfsMethodHelper* c) -> Variant { return static_cast<double>(std::log(FloatArg(c, 0))); }},
      {u"PI", [](TfsMethodHelper*) -> Variant { return static_cast<double>(3.1415926535897932385L); }},
      // Other
      {u"INC", [](TfsMethodHelper* c) {
         // Param 1 gets its default of 1 from the registered syntax; the sum uses variant addition
         // and is written back to the var parameter.
         c->SetParam(0, c->GetParam(0) + c->GetParam(1));
         return Null();
       }},
      {u"DEC", [](TfsMethodHelper* c) {
         // As INC, with variant subtraction.
         c->SetParam(0, c->GetParam(0) - c->GetParam(1));
         return Null();
       }},
      {u"RAISEEXCEPTION", [](TfsMethodHelper* c) -> Variant { throw Exception(TextArg(c, 0)); }},
      {u"SHOWMESSAGE", [](TfsMethodHelper* c) {
         // The message is shown as text, so any variant can be passed.
         fsShowMessage(TextArg(c, 0));
         return Null();
       }},
      {u"RANDOMIZE", [](TfsMethodHelper*) {
         // Reseeds the shared generator from the steady clock's tick count; without this call it
         // keeps its seed from random_device.
         Generator().seed(static_cast<std::uint64_t>(
             std::chrono::steady_clock::now().time_since_epoch().count()));
         return Null();
       }},
      {u"RANDOM", [](TfsMethodHelper*) -> Variant {
         // A uniform double from 0.0 up to, but not including, 1.0.
         return std::uniform_real_distribution<double>(0.0, 1.0)(Generator());
       }},
      {u"VALIDINT", [](TfsMethodHelper* c) -> Variant {
         // True when the text parses as an integer; the parsed value is discarded.
         int value;
         return TryStrToInt(TextArg(c, 0), value);
       }},
      {u"VALIDFLOAT", [](TfsMethodHelper* c) -> Variant {
         // As VALIDINT, for a float.
         Extended value;
         return TryStrToFloat(TextArg(c, 0), value);
       }},
      {u"VALIDDATE", ValidDate},
      {u"EXTRACTFILEPATH", [](TfsMethodHelper* c) -> Variant { return ExtractFilePath(TextArg(c, 0)); }},
      {u"CREATEOLEOBJECT", [](TfsMethodHelper* c) { return fsCreateOleObject(TextArg(c, 0)); }},
      {u"VARARRAYCREATE", NewArray},
      {u"VARTYPE", [](TfsMethodHelper* c) -> Variant { return static_cast<int>(VarType(c->GetParam(0))); }},
  };
  return handlers;
}

}  // namespace

// Several script type names share one kind: Byte, Word, Cardinal and TColor are all fvtInt, and
// Pointer is a Variant.
TfsSysFunctions::TfsSysFunctions(TfsScript* script) : TfsRTTIModule(script) {
  for (const char16_t* name : {u"Byte", u"Word", u"Integer"}) script->AddType(name, fvtInt);
  script->AddType(u"Int64", fvtInt64);
  for (const char16_t* name : {u"Longint", u"Cardinal", u"TColor", u"TAlphaColor"})
    script->AddType(name, fvtInt);
  script->AddType(u"Boolean", fvtBool);
  for (const char16_t* name : {u"Real", u"Single", u"Double", u"Extended", u"Currency", u"TDate",
                               u"TTime", u"TDateTime"})
    script->AddType(name, fvtFloat);
  script->AddType(u"Char", fvtChar);
  script->AddType(u"String", fvtString);
  script->AddType(u"Variant", fvtVariant);
  script->AddType(u"Pointer", fvtVariant);
  script->AddType(u"Array", fvtArray);
  script->AddType(u"Constructor", fvtConstructor);

  // nil is the Variant 0, which differs from the Null constant.
  script->AddConst(u"True", u"Boolean", true);
  script->AddConst(u"False", u"Boolean", false);
  script->AddConst(u"nil", u"Variant", 0);
  script->AddConst(u"Null", u"Variant", Null());

  // Every function below shares this one event, so each call reaches CallMethod, which chooses the
  // handler by name.
  const TfsCallMethodNewEvent call(this, &TfsSysFunctions::CallMethod);
  // Registers each syntax text under one category.
  auto add = [&](const String& category, std::initializer_list<const char16_t*> syntaxes) {
    for (const char16_t* syntax : syntaxes) script->AddMethod(syntax, call, category);
  };
  // Each name declared here needs a key of the same name in upper case in Handlers; without one, a
  // call returns 0.
  add(FCatConv, {u"function IntToStr(i: Integer): String",
                 u"function FloatToStr(e: Extended): String",
                 u"function DateToStr(e: Extended): String",
                 u"function TimeToStr(e: Extended): String",
                 u"function DateTimeToStr(e: Extended): String",
                 u"function BoolToStr(B: Boolean): string;",
                 u"function VarToStr(v: Variant): String",
                 u"function StrToInt(s: String): Integer",
                 u"function StrToInt64(s: String): Int64",
                 u"function StrToFloat(s: String): Extended",
                 u"function StrToDate(s: String): Extended",
                 u"function StrToTime(s: String): Extended",
                 u"function StrToDateTime(s: String): Extended",
                 u"function StrToBool(const S: string): Boolean;"});
  add(FCatFormat, {u"function Format(Fmt: String; Args: array): String",
                   u"function FormatFloat(Fmt: String; Value: Extended): String",
                   u"function FormatDateTime(Fmt: String; DateTime: TDateTime): String",
                   u"function FormatMaskText(EditMask: string; Value: string): string"});
  add(FCatDate, {u"function EncodeDate(Year, Month, Day: Word): TDateTime",
                 u"procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)",
                 u"function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime",
                 u"procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)",
                 u"function Date: TDateTime", u"function Time: TDateTime",
                 u"function Now: TDateTime", u"function DayOfWeek(aDate: TDateTime): Integer",
                 u"function IsLeapYear(Year: Word): Boolean",
                 u"function DaysInMonth(nYear, nMonth: Integer): Integer"});
  add(FCatStr, {u"function Length(s: Variant): Integer",
                u"function Copy(s: String; from, count: Integer): String",
                u"function Pos(substr, s: String): Integer",
                u"procedure Delete(var s: String; from, count: Integer)",
                u"procedure DeleteStr(var s: String; from, count: Integer)",
                u"procedure Insert(s: String; var s2: String; pos: Integer)",
                u"function Uppercase(s: String): String", u"function Lowercase(s: String): String",
                u"function Trim(s: String): String", u"function NameCase(s: String): String",
                u"function CompareText(s, s1: String): Integer", u"function Chr(i: Integer): Char",
                u"function Ord(ch: Char): Integer",
                u"procedure SetLength(var S: Variant; L: Integer)"});
  // Round and Trunc are declared Integer, yet Whole can give them a 64-bit value.
  add(FCatMath, {u"function Round(e: Extended): Integer", u"function Trunc(e: Extended): Integer",
                 u"function Int(e: Extended): Integer", u"function Frac(X: Extended): Extended",
                 u"function Sqrt(e: Extended): Extended", u"function Abs(e: Extended): Extended",
                 u"function Sin(e: Extended): Extended", u"function Cos(e: Extended): Extended",
                 u"function ArcTan(X: Extended): Extended", u"function Tan(X: Extended): Extended",
                 u"function Exp(X: Extended): Extended", u"function Ln(X: Extended): Extended",
                 u"function Pi: Extended"});
  // Inc and Dec take their step from these defaults when the script leaves it out.
  add(FCatOther, {u"procedure Inc(var i: Integer; incr: Integer = 1)",
                  u"procedure Dec(var i: Integer; decr: Integer = 1)",
                  u"procedure RaiseException(Param: String)",
                  u"procedure ShowMessage(Msg: Variant)", u"procedure Randomize",
                  u"function Random: Extended", u"function ValidInt(cInt: String): Boolean",
                  u"function ValidFloat(cFlt: String): Boolean",
                  u"function ValidDate(cDate: String): Boolean",
                  u"function ExtractFilePath(const FileName: string): string;",
                  u"function CreateOleObject(ClassName: String): Variant",
                  u"function VarArrayCreate(Bounds: Array; Typ: Integer): Variant",
                  u"function VarType(V: Variant): Integer"});

  // The variant type codes become Integer constants, for use with VarType and VarArrayCreate.
  const std::pair<const char16_t*, int> codes[] = {
      {u"varEmpty", 0},      {u"varNull", 1},       {u"varSmallint", 2},   {u"varInteger", 3},
      {u"varSingle", 4},     {u"varDouble", 5},     {u"varCurrency", 6},   {u"varDate", 7},
      {u"varOleStr", 8},     {u"varDispatch", 9},   {u"varError", 10},     {u"varBoolean", 11},
      {u"varVariant", 12},   {u"varUnknown", 13},   {u"varShortInt", 16},  {u"varByte", 17},
      {u"varWord", 18},      {u"varLongWord", 19},  {u"varInt64", 20},     {u"varStrArg", 72},
      {u"varString", 256},   {u"varAny", 257},      {u"varTypeMask", 4095}, {u"varArray", 8192},
      {u"varByRef", 16384}};
  for (const auto& [name, value] : codes) script->AddConst(name, u"Integer", value);

  // The helper objects are added under their double-underscore names, and the two exception
  // variables start as empty text.
  script->Add(u"__StringHelper", new TfsStringHelper);
  script->Add(u"__ArrayHelper", new TfsArrayHelper(u"__ArrayHelper", -1, fvtVariant, u""));
  script->AddVariable(u"ExceptionClassName", u"String", u"");
  script->AddVariable(u"ExceptionMessage", u"String", u"");
}

namespace {

// The handler a caller reached last, by the caller's address: a call site names the same
// function every time, so a comparison of the name replaces hashing it. Per thread, as scripts
// of several threads share these functions.
struct TSysFunctionBinding {
  // The call site that filled the slot last, compared by address only.
  const TfsMethodHelper* Caller = nullptr;
  // Points into the static Handlers map, which never changes, so the pointer stays valid.
  const std::pair<const String, THandler>* Entry = nullptr;
};

// Caches one handler per slot: the slot is picked from the caller's address, (address >> 4) % 64.
// Address 0x1230 gives 0x123 = 291, and 291 % 64 = 35.
const std::pair<const String, THandler>* BoundSysFunction(const String& methodName,
                                                          const TfsMethodHelper* caller) {
  thread_local std::array<TSysFunctionBinding, 64> bindings;
  TSysFunctionBinding& slot = bindings[(reinterpret_cast<std::uintptr_t>(caller) >> 4) % 64];
  // A matching address is not enough: the name is still compared, unit by unit, so a caller that
  // now asks for another function falls through to the map.
  if (slot.Caller == caller) {
    const String& bound = slot.Entry->first;
    if (bound.size() == methodName.size() &&
        std::memcmp(bound.data(), methodName.data(), bound.size() * sizeof(char16_t)) == 0)
      return slot.Entry;
  }
  // On a miss the map is searched; a name it lacks returns nullptr and leaves the slot as it was.
  auto it = Handlers().find(methodName);
  if (it == Handlers().end()) return nullptr;
  // A found entry replaces whatever the slot held, so two callers that land in one slot take
  // turns. Each still gets the right handler, only with more searches.
  slot = {caller, &*it};
  return slot.Entry;
}

}  // namespace

// The instance and class are ignored; the handler works only from the caller's parameters.
Variant TfsSysFunctions::CallMethod(TObject*, TClass, const String& methodName,
                                    TfsMethodHelper* caller) {
  const std::pair<const String, THandler>* entry = BoundSysFunction(methodName, caller);
  // A name with no handler returns 0 rather than raising an error.
  return entry != nullptr ? entry->second(caller) : Variant(0);
}
