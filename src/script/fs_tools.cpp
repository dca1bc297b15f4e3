// Type compatibility, literal values, method declarations, open arguments and positions.
#include "script/fs_tools.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "base/formatsettings.h"
#include "base/strutils.h"
#include "script/fs_parser.h"
#include "script/fs_script.h"

// A null script, or a name that no entry has, gives fvtClass, so an unregistered type name is
// taken for a class name.
TfsVarType TypeNameToVarType(const String& typeName, const TfsScript* script) {
  TfsCustomVariable* entry = script != nullptr ? script->Find(typeName) : nullptr;
  return entry != nullptr ? entry->Typ() : fvtClass;
}

bool ClassAssignable(const String& target, const String& source, const TfsScript* script) {
  TfsClassVariable* targetClass = script->FindClass(target);
  TfsClassVariable* sourceClass = script->FindClass(source);
  // Both names must resolve to registered classes; an unknown name on either side refuses the
  // assignment rather than raising.
  return targetClass != nullptr && sourceClass != nullptr &&
         sourceClass->ClassRef()->InheritsFrom(targetClass->ClassRef());
}

// Decides by the target's type, one case each, and accepts a variant source for every target
// except a constructor. For example, an fvtEnum target named "TColor" accepts an fvtEnum source
// named "tcolor", because AnsiSameText ignores case.
bool IsTypeCompatible(const TfsTypeRec& target, const TfsTypeRec& source,
                      const TfsScript* script) {
  const TfsVarType s = source.Typ;
  // Tells whether the source type is one of the listed types.
  auto any = [s](std::initializer_list<TfsVarType> types) {
    for (TfsVarType t : types)
      if (t == s) return true;
    return false;
  };
  switch (target.Typ) {
    case fvtInt:
    case fvtInt64:
      return any({fvtInt, fvtFloat, fvtVariant, fvtEnum, fvtInt64});
    case fvtBool:
      return any({fvtBool, fvtVariant});
    case fvtFloat:
      return any({fvtInt, fvtFloat, fvtVariant});
    case fvtChar:
    case fvtString:
      return any({fvtChar, fvtString, fvtVariant});
    case fvtClass:
      return s == fvtVariant ||
             (s == fvtClass && ClassAssignable(target.TypeName, source.TypeName, script));
    case fvtArray:
      return any({fvtArray, fvtVariant});
    case fvtVariant:
      return true;
    case fvtEnum:
      return any({fvtInt, fvtVariant, fvtInt64}) ||
             (s == fvtEnum && AnsiSameText(target.TypeName, source.TypeName));
    case fvtConstructor:
      return false;
  }
  // Reached only by a type value that no case names.
  return false;
}

bool IsVariableAssignable(const TfsCustomVariable* target, const TfsCustomVariable* source,
                          const TfsScript* script) {
  // This pair is refused before the table, which on its own would let a float into an integer.
  if (target->Typ() == fvtInt && source->Typ() == fvtFloat) return false;
  return IsTypeCompatible({target->Typ(), target->TypeName()},
                          {source->Typ(), source->TypeName()}, script);
}

Variant CreateScriptArray(std::span<const std::int32_t> bounds, TVarType elementType) {
  constexpr std::int64_t kMaxElements = 16777216;
  std::int64_t elements = 1;
  // Bounds are read in low/high pairs, and an odd last bound is ignored. For example, {0, 9, 1, 3}
  // gives 10 * 3 = 30 elements.
  for (size_t i = 0; i + 1 < bounds.size(); i += 2) {
    // A dimension whose high bound is below its low bound counts as 0. Since the count is checked
    // after each factor, it stays at most 2^24 before a factor of at most 2^32, so the 64-bit
    // product cannot overflow.
    elements *= std::max<std::int64_t>(std::int64_t{bounds[i + 1]} - bounds[i] + 1, 0);
    if (elements > kMaxElements)
      throw EVariantArrayCreateError(u"Error creating variant or safe array");
  }
  return VarArrayCreate(bounds, elementType);
}

Variant ParseLiteralValue(const String& text) {
  if (text.empty()) return Null();
  // The first and last characters are dropped and the inner ones are kept as they stand, so "'ab'"
  // gives "ab". A lone apostrophe gives an empty string.
  if (text[0] == u'\'') return text.size() < 2 ? String() : text.substr(1, text.size() - 2);
  std::int64_t integer;
  if (TryStrToInt64(text, integer)) {
    // "3000000000" stays a 64-bit integer, while "42" becomes a 32-bit integer.
    if (integer > std::numeric_limits<std::int32_t>::max()) return integer;
    return static_cast<std::int32_t>(integer);
  }
  String number = text;
  // StrToFloat reads the locale's separator, so the first "." is replaced: with "," as the
  // separator, "1.5" is read as "1,5".
  const Char separator = FormatSettings().DecimalSeparator;
  if (separator != u'.') {
    size_t point = number.find(u'.');
    if (point != String::npos) number[point] = separator;
  }
  return static_cast<double>(StrToFloat(number));
}

namespace {

// The parameter groups of a declaration, from the character after "(".
void ParseParams(TfsParser& parser, TfsCustomVariable* entry, const TfsScript* script) {
  // Each pass reads one group, such as "var A, B: Integer = 0", and a ";" after it starts the next
  // pass.
  for (;;) {
    bool varParam = false;
    std::vector<String> names;
    String separator;
    for (;;) {
      String word = parser.GetWord();
      String lower = LowerCase(word);
      // Modifiers are skipped, and a "var" anywhere in the group makes every name in it a var
      // parameter.
      if (lower == u"var" || lower == u"const") {
        varParam = varParam || lower == u"var";
        continue;
      }
      if (!word.empty()) names.push_back(word);
      parser.SkipSpaces();
      separator = parser.GetChar();
      if (separator != u",") break;
    }
    if (separator != u":") return;  // names without a type before ")" are dropped
    String typeName = parser.GetWord();
    Variant defValue = Null();
    parser.SkipSpaces();
    // Remembered so that, without "=", the character just read is put back for the scan below.
    int beforeDefault = parser.Position();
    if (parser.GetChar() == u"=") {
      // The default is tried as a number, then a string, then "-" and a number, then the name of
      // an entry whose value is taken. An unknown name leaves Null, which means no default.
      String literal = parser.GetNumber();
      if (literal.empty()) literal = parser.GetString();
      if (!literal.empty()) {
        defValue = ParseLiteralValue(literal);
      } else {
        parser.SkipSpaces();
        if (parser.GetChar() == u"-") {
          defValue = -ParseLiteralValue(parser.GetNumber());
        } else {
          TfsCustomVariable* found = script->Find(parser.GetWord());
          if (found != nullptr) defValue = found->Value();
        }
      }
    } else {
      parser.SetPosition(beforeDefault);
    }
    TfsVarType typ = TypeNameToVarType(typeName, script);
    for (size_t i = 0; i < names.size(); ++i) {
      bool last = i + 1 == names.size();
      // Only the group's last name gets the default: in "A, B: Integer = 0", B has one and A does
      // not.
      auto param = new TfsParamItem(names[i], typ, typeName, last && !VarIsNull(defValue), varParam);
      if (last) param->SetDefValue(defValue);
      entry->Add(param);
    }
    // Whatever else the group holds ("array of const") runs to its separator.
    while (parser.Position() <= parser.Size() && parser.Text()[parser.Position() - 1] != u';' &&
           parser.Text()[parser.Position() - 1] != u')')
      parser.SetPosition(parser.Position() + 1);
    if (parser.GetChar() != u";") return;
  }
}

}  // namespace

TfsCustomVariable* ParseMethodSyntax(const String& syntax, const TfsScript* script) {
  TfsParser parser;
  // Lets characters 128 to 255 appear in identifiers.
  if (script->ExtendedCharset())
    for (int c = 128; c < 256; ++c) parser.IdentifierCharset().set(c);
  parser.SetText(syntax);

  String word = LowerCase(parser.GetWord());
  // "macrofunction" and "macroprocedure" mark a macro and leave "function" or "procedure" for the
  // test below.
  bool macro = word.starts_with(u"macro");
  if (macro) word.erase(0, 5);
  String name = parser.GetWord();
  String typeName;
  if (word == u"function") {
    // The result type is the word after the last colon of the whole text, so "...): String" gives
    // "String".
    size_t colon = syntax.rfind(u':');
    if (colon != String::npos) {
      TfsParser result;
      result.SetText(syntax.substr(colon + 1));
      typeName = result.GetWord();
    }
  }
  auto entry = std::make_unique<TfsCustomVariable>(name, TypeNameToVarType(typeName, script),
                                                   typeName);
  entry->SetIsMacro(macro);
  parser.SkipSpaces();
  if (parser.GetChar() == u"(") ParseParams(parser, entry.get(), script);
  // Until here the unique_ptr frees the entry if the parser or ParseLiteralValue raises.
  return entry.release();
}

// Open arguments

void TVarRecArray::Append(const Variant& value) {
  const Variant& v = VarDeref(value);
  switch (VarType(v)) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
      FArgs.emplace_back(v.AsInteger());
      break;
    case varLongWord:
      // Goes through Int64 so that values above the 32-bit signed range keep their value.
      FArgs.emplace_back(static_cast<std::uint32_t>(v.AsInt64()));
      break;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
      FArgs.emplace_back(static_cast<Extended>(v.AsDouble()));
      break;
    case varOleStr:
    case varString:
    case varUString:
      // The text is stored first, and the argument then refers to the stored copy, not to the
      // variant's string.
      FTexts.push_back(v.AsString());
      FArgs.emplace_back(StringView(FTexts.back()));
      break;
    case varBoolean:
      FArgs.emplace_back(v.AsBoolean());
      break;
    case varInt64:
      FArgs.emplace_back(v.AsInt64());
      break;
    default:
      FArgs.emplace_back(0);
      break;
  }
}

TVarRecArray VariantArrayToConstArgs(const Variant& values) {
  TVarRecArray result;
  // A variant that is not a one-dimensional array gives no arguments.
  if (VarArrayDimCount(values) != 1) return result;
  for (std::int32_t i = 0, high = VarArrayHighBound(values, 1); i <= high; ++i)
    result.Append(VarArrayGet(values, {i}));
  return result;
}

void FreeConstArgs(TVarRecArray& args) {
  // The arguments are cleared first, so none is left referring to a text that is already gone.
  args.FArgs.clear();
  args.FTexts.clear();
}

Variant ConstArgToVariant(const TVarRec& arg) {
  switch (arg.Kind()) {
    case TVarRec::vtInteger: return arg.AsInteger();
    case TVarRec::vtInt64: return arg.AsInt64();
    case TVarRec::vtExtended: return static_cast<double>(arg.AsExtended());
    case TVarRec::vtString: return String(arg.AsString());
    case TVarRec::vtChar: return String(1, arg.AsChar());
    // Read through the integer slot: any nonzero value is true.
    case TVarRec::vtBoolean: return arg.AsInteger() != 0;
    case TVarRec::vtPointer:
      return VarFromObject(static_cast<TObject*>(const_cast<void*>(arg.AsPointer())));
  }
  // A kind not listed above gives Null.
  return Null();
}

TPoint ParseSourcePos(const String& pos) {
  if (pos.empty()) return {};
  size_t colon = pos.find(u':');
  TPoint point;
  // Y is the text before the colon and X the text after it.
  point.Y = StrToInt(StringView(pos).substr(0, colon));
  point.X = StrToInt(colon == String::npos ? StringView() : StringView(pos).substr(colon + 1));
  return point;
}
