// The entries of a script's symbol table: the item list they stand on, the base entry with
// its name, static type, value and parameters, typed and string variables, types, parameters
// and script procedures. Member helpers and host classes are in fs_helpers.h.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "base/exceptions.h"
#include "base/sanitizers.h"
#include "base/typinfo.h"
#include "base/variant.h"

class TfsScript;
class TfsParamItem;
class TfsFrameBody;

// The static type of an entry.
enum TfsVarType : int {
  fvtInt,
  fvtBool,
  fvtFloat,
  fvtChar,
  fvtString,
  fvtClass,
  fvtArray,
  fvtVariant,
  fvtEnum,
  fvtConstructor,
  fvtInt64
};

struct TfsTypeRec {
  TfsVarType Typ = fvtVariant;
  String TypeName;
};

// Who registered an entry (TfsScript::AddedBy): an owner's address or a marker.
using TfsAddedBy = const void*;

VELMORA_EVENT(TfsGetVariableValueEvent,
              Variant(const String& VarName, TfsVarType VarTyp, const Variant& OldValue));

// Owns a list of objects.
class TfsItemList : public TObject {
  VELMORA_CLASS(TfsItemList, TObject)

 public:
  TfsItemList() = default;
  ~TfsItemList() override;

  // Frees the objects, from the first on.
  virtual void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }
  void Add(TObject* item) { FItems.push_back(item); }
  // Takes the object out of the list without freeing it.
  void Remove(TObject* item);
  TObject* Item(int index) const { return FItems[index]; }

 protected:
  std::vector<TObject*> FItems;
};

// Everything a script can name. Its items are its parameters.
class TfsCustomVariable : public TfsItemList {
  VELMORA_CLASS(TfsCustomVariable, TfsItemList)

 public:
  TfsCustomVariable(const String& name, TfsVarType typ, const String& typeName);

  inline TfsParamItem* Params(int index) const;
  // The value through the overridable operations.
  Variant Value() { return ReadValue(); }
  void SetValue(const Variant& value) { WriteValue(value); }
  // The stored value itself, for the operations that index it in place.
  Variant* PValue() { return &FValue; }
  // Whether reading gives the stored value (unless OnGetVarValue supplies one), so that a
  // reader may copy *PValue() without the calls of Value().
  bool ReadsStoredValue() const;
  // Whether a write stores the variant as given, without converting it to the variable's
  // type (a read-only one still ignores it), so that a writer may store into *PValue() itself.
  bool WritesAsGiven() const;

  // "Integer", "Boolean", "Extended", "Char", "String", the type name of classes and
  // enumerations, "Array", "Int64", else "Variant".
  String GetFullTypeName() const;
  int GetNumberOfRequiredParams() const;

  TfsAddedBy AddedBy() const { return FAddedBy; }
  void SetAddedBy(TfsAddedBy addedBy) { FAddedBy = addedBy; }
  bool IsMacro() const { return FIsMacro; }
  void SetIsMacro(bool value) { FIsMacro = value; }
  bool IsReadOnly() const { return FIsReadOnly; }
  void SetIsReadOnly(bool value) { FIsReadOnly = value; }
  const String& Name() const { return FName; }
  // The name in the locale's upper case, made once: what host callbacks receive.
  const String& UppercaseName() const { return FUppercaseName; }
  bool NeedResult() const { return FNeedResult; }
  void SetNeedResult(bool value) { FNeedResult = value; }
  TfsCustomVariable* RefItem() const { return FRefItem; }
  void SetRefItem(TfsCustomVariable* item) { FRefItem = item; }
  const String& SourcePos() const { return FSourcePos; }
  void SetSourcePos(const String& pos) { FSourcePos = pos; }
  const String& SourceUnit() const { return FSourceUnit; }
  void SetSourceUnit(const String& unit) { FSourceUnit = unit; }
  TfsVarType Typ() const { return FTyp; }
  void SetTyp(TfsVarType typ) { FTyp = typ; }
  const String& TypeName() const { return FTypeName; }
  void SetTypeName(const String& typeName) { FTypeName = typeName; }
  const TfsGetVariableValueEvent& OnGetVarValue() const { return FOnGetVarValue; }
  void SetOnGetVarValue(const TfsGetVariableValueEvent& handler) {
    FOnGetVarValue = handler;
    FHasSupplier = static_cast<bool>(handler);
  }
  // Whether OnGetVarValue is set: what every read of a stored value tests, kept in one byte.
  bool HasSupplier() const { return FHasSupplier; }

 protected:
  // Base forms: a copy of the stored value; a write stores a copy unless read-only.
  virtual void WriteValue(const Variant& value);
  virtual Variant ReadValue();

  TfsAddedBy FAddedBy = nullptr;
  bool FIsMacro = false;
  bool FIsReadOnly = false;
  bool FHasSupplier = false;
  String FName;
  String FUppercaseName;
  bool FNeedResult = true;
  TfsCustomVariable* FRefItem = nullptr;
  String FSourcePos;
  String FSourceUnit;
  TfsVarType FTyp;
  String FTypeName;
  Variant FValue = Null();
  TfsGetVariableValueEvent FOnGetVarValue;
};

// A typed variable or constant: writes convert to the static type.
class TfsVariable : public TfsCustomVariable {
  VELMORA_CLASS(TfsVariable, TfsCustomVariable)

 public:
  using TfsCustomVariable::TfsCustomVariable;

 protected:
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;
  // OnGetVarValue's answer for `stored`, or `stored` when it answers Null.
  Variant Supplied(Variant stored) const;
};

// A named type; its base type is Typ.
class TfsTypeVariable : public TfsCustomVariable {
  VELMORA_CLASS(TfsTypeVariable, TfsCustomVariable)

 public:
  using TfsCustomVariable::TfsCustomVariable;
};

// A string variable that keeps its text in its own field, so that one character can be
// written in place.
class TfsStringVariable : public TfsVariable {
  VELMORA_CLASS(TfsStringVariable, TfsVariable)

 public:
  using TfsVariable::TfsVariable;
  String& Str() { return FStr; }

 protected:
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;

 private:
  String FStr;
};

class TfsParamItem : public TfsCustomVariable {
  VELMORA_CLASS(TfsParamItem, TfsCustomVariable)

 public:
  TfsParamItem(const String& name, TfsVarType typ, const String& typeName, bool isOptional,
               bool isVarParam);

  const Variant& DefValue() const { return FDefValue; }
  void SetDefValue(const Variant& value) { FDefValue = value; }
  bool IsOptional() const { return FIsOptional; }
  void SetIsOptional(bool value) { FIsOptional = value; }
  bool IsVarParam() const { return FIsVarParam; }

 private:
  Variant FDefValue = Null();
  bool FIsOptional;
  bool FIsVarParam;
};

inline TfsParamItem* TfsCustomVariable::Params(int index) const {
  return static_cast<TfsParamItem*>(FItems[index]);
}

// A script procedure or function: reading its value runs it in its own scope.
class TfsProcVariable : public TfsCustomVariable {
  VELMORA_CLASS(TfsProcVariable, TfsCustomVariable)

 public:
  TfsProcVariable(const String& name, TfsVarType typ, const String& typeName, TfsScript* parent,
                  bool isFunc);
  ~TfsProcVariable() override;

  bool Executing() const { return FExecuting; }
  bool IsFunc() const { return FIsFunc; }
  TfsScript* Prog() const { return FProgram; }

  // An entry of the scope whose value a recursive call keeps for its caller, with the string
  // variable it is when it is one.
  struct TLocal {
    TfsCustomVariable* Entry;
    TfsStringVariable* Text;
  };
  // Every entry of the scope but nested procedures, for the scope's current count of entries;
  // gathered again when the scope has grown.
  // Runs the body with the parameters as they are set: what reading the value does.
  Variant Run();
  // Runs the body as Run does and gives `read` the Result's value (Null for a procedure)
  // where it is stored: what `read` returns. In fs_call.h.
  template <class Read>
  auto RunThen(Read read);

  const std::vector<TLocal>& Locals(int scopeCount) {
    return FLocalsOf == scopeCount ? FLocals : GatherLocals();
  }
  // Whether a local of the last Locals is a string variable.
  bool LocalsHaveText() const { return FLocalsHaveText; }
  // A local declared Integer or Boolean, whose value a recursive call can keep as a number
  // while it holds one of that type.
  struct TScalarLocal {
    Variant* Place;
    TVarType Type;  // varInteger or varBoolean
  };
  // The last Locals when every one is such a local, else empty.
  const std::vector<TScalarLocal>& ScalarLocals() const { return FScalarLocals; }

  // A call's level in the nesting of script calls, which raises "Stack overflow" at the limit.
  class TCallLevel {
   public:
    [[gnu::always_inline]] TCallLevel() {
      if (FCallDepth >= kMaxCallDepth) throw Exception(u"Stack overflow");
      ++FCallDepth;
    }
    TCallLevel(const TCallLevel&) = delete;
    TCallLevel& operator=(const TCallLevel&) = delete;
    [[gnu::always_inline]] ~TCallLevel() { --FCallDepth; }
  };
  // What Result holds as a call starts, once a call has worked it out for a plain typed
  // Result; nullptr before that or for any other Result.
  const Variant* ResetValue() const { return FResetOf == FRefItem ? &FResetValue : nullptr; }

 protected:
  Variant ReadValue() override { return Run(); }

 private:
  // Result := Unassigned, as a call starts. A typed variable stores what its type makes of
  // Unassigned, the same every call: worked out by its WriteValue once and copied afterwards.
  [[gnu::always_inline]] void ResetResult(TfsCustomVariable* result) {
    if (FResetOf == result && !result->IsReadOnly()) {
      Variant& stored = *result->PValue();
      // An Integer over an Integer is built in place: assigning takes a call.
      if (stored.VType() == varInteger && FResetValue.VType() == varInteger)
        ::new (&stored) Variant(FResetValue.AsInteger());
      else
        stored = FResetValue;
    } else
      FirstResetResult(result);
  }
  void FirstResetResult(TfsCustomVariable* result);
  const std::vector<TLocal>& GatherLocals();

  // Script calls nest at most this deep, so that a runaway recursion is an error a script can
  // catch rather than the end of the process. A level takes about 1 to 3 KB of native stack in
  // an optimised build (the program reserves 16 MB for its main thread) and several times more
  // under the address sanitizer, whose builds run on the host's 8 MB stack.
#if VELMORA_ADDRESS_SANITIZER
  static constexpr int kMaxCallDepth = 1000;
#else
  static constexpr int kMaxCallDepth = 4000;
#endif
  static inline thread_local int FCallDepth = 0;

  // The locals of this procedure's suspended calls, kept by TfsSavedLocals (fs_call.h) while
  // a recursive call runs, one level after another: where each value goes back to, and the
  // value.
  struct TSavedLocal {
    Variant* Place;
    Variant Value;
  };
  struct TSavedText {
    String* Place;
    String Value;
  };
  struct TSavedStack {
    TSavedLocal* Data = nullptr;
    TSavedLocal* Top = nullptr;
    TSavedLocal* End = nullptr;
    std::vector<TSavedText> Texts;

    TSavedStack() = default;
    TSavedStack(const TSavedStack&) = delete;
    TSavedStack& operator=(const TSavedStack&) = delete;
    ~TSavedStack();
    // Room for `more` values above Top, moving what is saved.
    [[gnu::noinline]] void Grow(std::size_t more);
  };
  // The same for scalar locals (ScalarLocals), kept as numbers.
  struct TSavedScalar {
    Variant* Place;
    std::int32_t Value;
    TVarType Type;
  };
  struct TScalarStack {
    TSavedScalar* Data = nullptr;
    TSavedScalar* Top = nullptr;
    TSavedScalar* End = nullptr;

    TScalarStack() = default;
    TScalarStack(const TScalarStack&) = delete;
    TScalarStack& operator=(const TScalarStack&) = delete;
    ~TScalarStack() { ::operator delete(Data); }
    [[gnu::noinline]] void Grow(std::size_t more);
  };
  friend class TfsSavedLocals;
  TSavedStack FSaved;
  TScalarStack FSavedScalars;

  bool FExecuting = false;
  bool FIsFunc;
  Variant FResetValue;
  // The Result FResetValue belongs to: a plain typed variable, which reads its stored value.
  TfsCustomVariable* FResetOf = nullptr;
  TfsScript* FProgram;  // owned
  std::vector<TLocal> FLocals;
  int FLocalsOf = -1;  // the scope's count when FLocals was gathered
  bool FLocalsHaveText = false;
  std::vector<TScalarLocal> FScalarLocals;
  // The body on typed slots (fs_frame.h), for the scope's count when it was compiled; nullptr
  // when the body cannot run so.
  [[gnu::cold, gnu::noinline]] void CompileFrame();
  std::unique_ptr<TfsFrameBody> FFrame;
  int FFrameOf = -1;
};

// The base of expressions: an expression knows its source text, which macro functions receive
// in place of its value.
class TfsCustomExpression : public TfsCustomVariable {
  VELMORA_CLASS(TfsCustomExpression, TfsCustomVariable)

 public:
  using TfsCustomVariable::TfsCustomVariable;
  const String& Source() const { return FSource; }
  void SetSource(const String& source) { FSource = source; }

 protected:
  String FSource;
};
