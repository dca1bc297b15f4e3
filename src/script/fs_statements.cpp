// Statement lists.
#include "script/fs_statements.h"

#include "script/fs_script.h"

TfsStatement::TfsStatement(TfsScript* program, const String& unitName, const String& sourcePos)
    : FProgram(program), FSourcePos(sourcePos), FUnitName(unitName) {}

void TfsStatement::Execute() {
  for (int i = 0; i < Count() && !FProgram->Terminated(); ++i) {
    Items(i)->Execute();
    if (FProgram->BreakCalled() || FProgram->ContinueCalled() || FProgram->ExitCalled()) break;
  }
}
