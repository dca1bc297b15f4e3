// Designators: chains of links such as Report.Pages[1].Name or Format('%d', [x]), walked from
// left to right at run time, with the fast forms for plain variables, string characters and
// array elements.
#pragma once

#include <memory>
#include <vector>

#include "script/fs_typed.h"
#include "script/fs_variables.h"
#include "script/fs_xml.h"

class TfsScript;

enum TfsDesignatorKind { dkOther, dkVariable, dkStringArray, dkArray, dkCall };

// One link: the linked entry and its argument expressions, one per parameter of the entry.
class TfsDesignatorItem : public TfsItemList {
  VELMORA_CLASS(TfsDesignatorItem, TfsItemList)

 public:
  TfsDesignatorItem() = default;

  TfsCustomExpression* Items(int index) const {
    return static_cast<TfsCustomExpression*>(FItems[index]);
  }
  bool Flag() const { return FFlag; }
  void SetFlag(bool flag) { FFlag = flag; }
  TfsCustomVariable* Ref() const { return FRef; }
  void SetRef(TfsCustomVariable* ref);
  const String& SourcePos() const { return FSourcePos; }
  void SetSourcePos(const String& pos) { FSourcePos = pos; }

 private:
  friend class TfsDesignator;

  bool FFlag = false;
  TfsCustomVariable* FRef = nullptr;
  // What FRef is, found once here rather than by a cast on every walk of the chain.
  enum TRefKind : std::uint8_t { rkEntry, rkDesignator, rkProc, rkHelper } FRefKind = rkEntry;
  // Whether the parameters given arguments include a var parameter, found at the first call.
  enum TParamKind : std::uint8_t { pkUnknown, pkValues, pkVar } FParamKind = pkUnknown;
  // A lone argument compiled as a typed store into its plain parameter, when it can be.
  bool FArgumentStoreTried = false;
  std::unique_ptr<TfsTypedAssign> FArgumentStore;
  String FSourcePos;
};

class TfsDesignator : public TfsCustomVariable {
  VELMORA_CLASS(TfsDesignator, TfsCustomVariable)

 public:
  explicit TfsDesignator(TfsScript* program);

  TfsDesignatorItem* Items(int index) const {
    return static_cast<TfsDesignatorItem*>(FItems[index]);
  }
  // Sets type, read-only flag and kind once every link is added.
  void Finalize();
  // Takes over the links, kind, references, type and flags of `designator`.
  void Borrow(TfsDesignator* designator);

  TfsDesignatorKind Kind() const { return FKind; }
  TfsScript* Prog() const { return FProgram; }
  TfsScript* MainProg() const { return FMainProg; }
  // The intermediate-code element of a chain the compiler could not resolve yet; compiled on
  // first use, when the objects along it exist (fs_ilresolve.cpp). Nullptr once compiled.
  TfsXMLItem* LateBindingXmlSource() const { return FLateBindingXmlSource.get(); }
  void SetLateBindingXmlSource(std::unique_ptr<TfsXMLItem> source) {
    FLateBindingXmlSource = std::move(source);
  }

 protected:
  void LateBind();
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;

  // Walks the chain; writes `written` into the last link when given.
  Variant DoCalc(const Variant* written);
  // Evaluates all arguments of the link first, then gives them to the entry's parameters.
  void EvaluateArguments(TfsDesignatorItem* link, TfsCustomVariable* entry, int params);
  // Reads a script procedure's value through `link`: runs it, keeping the locals of a call of
  // it that is already running for that call.
  Variant CallProc(TfsDesignatorItem* link, TfsProcVariable* proc, bool needResult);

  TfsDesignatorKind FKind = dkOther;
  TfsScript* FMainProg;
  TfsScript* FProgram;
  TfsCustomVariable* FRef1 = nullptr;
  TfsDesignatorItem* FRef2 = nullptr;  // the indexes of an array element
  std::unique_ptr<TfsXMLItem> FLateBindingXmlSource;
};

// dkVariable: reads and writes the variable or parameter directly.
class TfsVariableDesignator : public TfsDesignator {
  VELMORA_CLASS(TfsVariableDesignator, TfsDesignator)

 public:
  using TfsDesignator::TfsDesignator;

 protected:
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;
};

// dkStringArray: one character of a string variable, written in place.
class TfsStringDesignator : public TfsDesignator {
  VELMORA_CLASS(TfsStringDesignator, TfsDesignator)

 public:
  using TfsDesignator::TfsDesignator;

 protected:
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;

 private:
  int Index(const String& text);
};

// dkCall: a call of a script procedure, read without walking a chain.
class TfsCallDesignator : public TfsDesignator {
  VELMORA_CLASS(TfsCallDesignator, TfsDesignator)

 public:
  using TfsDesignator::TfsDesignator;

 protected:
  Variant ReadValue() override {
    TfsDesignatorItem* link = Items(0);
    return CallProc(link, static_cast<TfsProcVariable*>(link->Ref()), FNeedResult);
  }
};

// dkArray: an element of an array variable through its array helper.
class TfsArrayDesignator : public TfsDesignator {
  VELMORA_CLASS(TfsArrayDesignator, TfsDesignator)

 public:
  using TfsDesignator::TfsDesignator;
  TfsCustomVariable* Helper() const { return FRef1; }
  TfsDesignatorItem* Indexes() const { return FRef2; }

 protected:
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;

 private:
  void PrepareHelper();
};
