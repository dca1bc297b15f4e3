// Statement lists: the main program, procedure bodies, branches and loop bodies. Control flow
// travels as flags on the scope that runs them.
#pragma once

#include "script/fs_variables.h"

class TfsStatement : public TfsItemList {
  VELMORA_CLASS(TfsStatement, TfsItemList)

 public:
  TfsStatement(TfsScript* program, const String& unitName, const String& sourcePos);

  // Runs the items in order while the scope is not terminated; stops after an item that set
  // break, continue or exit.
  virtual void Execute();

  TfsStatement* Items(int index) const { return static_cast<TfsStatement*>(FItems[index]); }
  TfsScript* Prog() const { return FProgram; }
  const String& SourcePos() const { return FSourcePos; }
  const String& UnitName() const { return FUnitName; }

 protected:
  TfsScript* FProgram;
  String FSourcePos;
  String FUnitName;
};
