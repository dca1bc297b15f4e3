// The script runner: loading, compiling and running one file, with its output and errors.
#include "script/fs_runner.h"

#include "base/files.h"
#include "base/formatsettings.h"

TfsScriptRunner::TfsScriptRunner(std::function<void(const String&)> write)
    : FWrite(std::move(write)) {}

// Writes "ERR unit:pos message", leaving out each part that is empty, and returns 1 as the run's
// status.
int TfsScriptRunner::Fail(const String& unitName, const String& pos, const String& message) {
  String where = unitName.empty() ? String() : unitName + u":";
  if (!pos.empty()) where += pos + u" ";
  FWrite(u"ERR " + where + message);
  return 1;
}

void TfsScriptRunner::Prepare(const String& language) {
  FScript.AddRTTI();
  // Added last, so it answers before any message box of the same name.
  FScript.AddMethod(u"procedure ShowMessage(Msg: Variant)",
                    TfsCallMethodNewEvent(this, &TfsScriptRunner::CallMethod));
  FScript.SetSyntaxType(language);
}

int TfsScriptRunner::Execute() {
  // Cleared first, so an exception during this run is placed at a statement reported during this
  // run.
  TfsStatement::ForgetLastReported();
  try {
    FScript.Execute();
  } catch (const Exception& e) {
    const TfsStatement* last = TfsStatement::LastReported();
    return Fail(last != nullptr ? last->UnitName() : String(),
                last != nullptr ? last->SourcePos() : String(), e.Message());
  }
  return 0;
}

int TfsScriptRunner::Run(const String& language, const String& fileName) {
  // The scope stays active through Execute, so US number formats hold while the script runs, not
  // only while it compiles.
  TFormatSettingsScope formats(UsFormatSettings());
  try {
    Prepare(language);
    FScript.Lines()->LoadFromFile(fileName);
    // The script's own folder joins the include path, so its includes are found beside it.
    FScript.IncludePath()->Add(ExtractFilePath(ExpandFileName(fileName)));
    // Compile errors carry the unit and position the script reports; exceptions while loading or
    // compiling are written without either.
    if (!FScript.Compile()) return Fail(FScript.ErrorUnit(), FScript.ErrorPos(), FScript.ErrorMsg());
  } catch (const Exception& e) {
    return Fail({}, {}, e.Message());
  }
  return Execute();
}

int TfsScriptRunner::RunILCode(const String& language, TStream& il) {
  TFormatSettingsScope formats(UsFormatSettings());
  try {
    Prepare(language);
    // The compiled code comes from the stream instead of source text; a rejected stream reports
    // like a compile error.
    if (!FScript.SetILCode(il)) return Fail(FScript.ErrorUnit(), FScript.ErrorPos(), FScript.ErrorMsg());
  } catch (const Exception& e) {
    return Fail({}, {}, e.Message());
  }
  return Execute();
}

// Serves the script's ShowMessage: its one argument is written to the output as text, and the call
// returns Null.
Variant TfsScriptRunner::CallMethod(TObject*, TClass, const String&, TfsMethodHelper* caller) {
  FWrite(VarToStr(caller->GetParam(0)));
  return Null();
}
