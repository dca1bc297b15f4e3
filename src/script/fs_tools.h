// Routines the script compiler and runtime share: type names to static types and their
// compatibility, literal values, host method declarations, open-argument conversions and
// source positions.
#pragma once

#include <deque>
#include <span>
#include <vector>

#include "base/graphtypes.h"
#include "base/numbers.h"
#include "script/fs_variables.h"

// The type of the entry `script` finds under the name (through its parents), else fvtClass.
TfsVarType TypeNameToVarType(const String& typeName, const TfsScript* script);
// Both names are registered classes and the source is the target or descends from it.
bool ClassAssignable(const String& target, const String& source, const TfsScript* script);
bool IsTypeCompatible(const TfsTypeRec& target, const TfsTypeRec& source, const TfsScript* script);
// IsTypeCompatible, except that a float never goes into an integer.
bool IsVariableAssignable(const TfsCustomVariable* target, const TfsCustomVariable* source,
                          const TfsScript* script);

// A number or string token as the tokenizer gives it: strings lose their outer apostrophes,
// integers above 32 bits become 64-bit, floats are read with "." whatever the locale. Empty
// text gives Null; a malformed number raises EConvertError.
Variant ParseLiteralValue(const String& text);

// A variant array for a script (a declared array or VarArrayCreate): bounds are pairs of low
// and high bound. More than 16,777,216 elements raise the class library's variant-array error
// before anything is allocated, so that a script cannot exhaust memory.
Variant CreateScriptArray(std::span<const std::int32_t> bounds, TVarType elementType);

// "function Name(A, B: Integer = 0; var C: String): String" as an unattached entry whose items
// are its parameters; the caller owns it.
TfsCustomVariable* ParseMethodSyntax(const String& syntax, const TfsScript* script);

// Open arguments built from a variant array. The arguments refer to texts that the array
// holds, so it must outlive every use of them.
class TVarRecArray {
 public:
  std::span<const TVarRec> Args() const { return FArgs; }
  int Count() const { return static_cast<int>(FArgs.size()); }
  const TVarRec& operator[](int index) const { return FArgs[index]; }

 private:
  friend TVarRecArray VariantArrayToConstArgs(const Variant& values);
  friend void FreeConstArgs(TVarRecArray& args);
  void Append(const Variant& value);

  std::deque<String> FTexts;  // a deque: its strings never move
  std::vector<TVarRec> FArgs;
};

// One argument per element of a one-dimensional array, from index 0: integers, floats (and
// currency and dates) as floats, every kind of string whole, Booleans, 64-bit integers; a
// nested variant as the argument of its own kind; anything else the integer 0.
TVarRecArray VariantArrayToConstArgs(const Variant& values);
// Releases the arguments and their texts.
void FreeConstArgs(TVarRecArray& args);
// Integers, Booleans, floats, strings and characters as their variants; a pointer as an object
// reference.
Variant ConstArgToVariant(const TVarRec& arg);

// "12:7" is line 12 (Y), column 7 (X); "" is (0, 0); anything else raises EConvertError.
TPoint ParseSourcePos(const String& pos);
