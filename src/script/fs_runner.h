// Running a script file from start to end, the way the command-line runner does: the program's
// messages go to a writer instead of message boxes, numbers and dates use the United States
// English formats, and every error becomes one "ERR ..." line.
#pragma once

#include <functional>

#include "script/fs_script.h"

class TfsScriptRunner : public TObject {
  VELMORA_CLASS(TfsScriptRunner, TObject)

 public:
  // `write` receives each line the program shows with ShowMessage, and the error line.
  explicit TfsScriptRunner(std::function<void(const String&)> write);

  // Loads `fileName` (any line ends), compiles it in `language` with the file's folder on the
  // include path, and runs it. 0 on success; 1 after an error line: "ERR line:column message"
  // (prefixed by "unit:" inside an included unit) for compile errors and for run-time errors at
  // the last position the program reported, "ERR message" when compiling cannot start.
  int Run(const String& language, const String& fileName);
  // Runs an intermediate program (TfsScript::GetILCode) in the same way.
  int RunILCode(const String& language, TStream& il);

  TfsScript* Script() { return &FScript; }

 private:
  Variant CallMethod(TObject* instance, TClass classType, const String& methodName,
                     TfsMethodHelper* caller);
  void Prepare(const String& language);
  int Execute();
  int Fail(const String& unitName, const String& pos, const String& message);

  std::function<void(const String&)> FWrite;
  TfsScript FScript{nullptr};
};
