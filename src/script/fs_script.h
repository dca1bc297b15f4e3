// The script component: one program's source, language, symbol table with lookups through
// parent scopes, registrations, main statement list and running state; and the binding
// modules that register groups of host entries into every script.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "base/component.h"
#include "base/stringlist.h"
#include "script/fs_helpers.h"
#include "script/fs_statements.h"

VELMORA_EVENT(TfsGetUnitEvent, void(TfsScript* Sender, const String& UnitName, String& UnitText));
VELMORA_EVENT(TfsRunLineEvent,
              void(TfsScript* Sender, const String& UnitName, const String& SourcePos));

// The stamp of entries that binding modules register (AddRTTI): kept by Clear, removed by
// ClearRTTI. A distinct value that is no object.
extern const TfsAddedBy fsRTTIMarker;

class TfsScript : public TComponent {
  VELMORA_CLASS(TfsScript, TComponent)

 public:
  explicit TfsScript(TComponent* owner);
  ~TfsScript() override;

  // ---- The table. Names compare ignoring case by the locale; equal names are accepted and
  // the most recently added wins. Entries are owned by the script.
  void Add(const String& name, TObject* item);
  int Count() const { return static_cast<int>(FItems.size()); }
  TObject* Items(int index) const { return FItems[index].Item; }
  // Takes `item` out of the table without freeing it; raises EListError when it is not there.
  void Remove(TObject* item);
  // Frees the entries stamped with `owner` (ClearItems also empties the statements and the
  // line lists).
  void RemoveItems(TfsAddedBy owner);
  void ClearItems(TfsAddedBy owner);
  // Frees every entry except binding modules and their entries; empties the statements, the
  // line lists and the error.
  void Clear();
  // Instantiates every binding module of the process-wide list, once per script.
  void AddRTTI();
  void ClearRTTI();

  // ---- Lookup
  TfsCustomVariable* FindLocal(StringView name) const;
  TfsCustomVariable* Find(StringView name) const;
  TfsClassVariable* FindClass(StringView name) const;
  // The name scripts know the object's class by: the one it was declared under, else its own.
  String ClassNameOf(const TObject* object) const;

  // ---- Registration
  // Under `name` when given, else under the class's own name.
  virtual TfsClassVariable* AddClass(TClass aClass, const String& ancestor,
                                     const String& name = {});
  virtual void AddConst(const String& name, const String& typ, const Variant& value);
  virtual void AddEnum(const String& typ, const String& names);
  virtual void AddEnumSet(const String& typ, const String& names);
  virtual void AddComponent(TComponent* form);
  virtual void AddForm(TComponent* form);
  virtual void AddMethod(const String& syntax, const TfsCallMethodNewEvent& callEvent,
                         const String& category = {}, const String& description = {});
  virtual void AddMethod(const String& syntax, const TfsCallMethodEvent& callEvent,
                         const String& category = {}, const String& description = {});
  virtual void AddObject(const String& name, TObject* obj);
  virtual void AddVariable(const String& name, const String& typ, const Variant& value);
  virtual void AddType(const String& typeName, TfsVarType parentType);
  // Writes an existing entry, else adds a Variant variable.
  void SetVariable(const String& name, const Variant& value);

  // ---- Running
  // Runs the main statement list.
  void Execute();
  // Stops the program, and every procedure declared in it, after the current statement.
  void Terminate();
  // Calls the script procedure `name` (found through the parents when `sGlobal`) with the
  // elements of the variant array `params` as its first parameters; Null for a name that is
  // no procedure, and for a procedure that is no function. More values than parameters raise
  // Exception STooManyParams before anything runs. CallFunction1 copies the parameters back
  // into `params` afterwards, so that variable parameters reach the caller.
  Variant CallFunction(const String& name, const Variant& params, bool sGlobal = false);
  Variant CallFunction1(const String& name, Variant& params, bool sGlobal = false);
  Variant CallFunction2(TfsProcVariable* func, const Variant& params);

  // ---- Compiling (fs_compile.cpp)
  // Compiles Lines in the language SyntaxType; false with ErrorMsg, ErrorPos and ErrorUnit set
  // on a compile error. A language that is not registered raises.
  bool Compile();
  // Compile, then Execute when it succeeded; the result of Compile.
  bool Run();
  // As Compile, but writes the intermediate program to `stream` instead of building it.
  bool GetILCode(TStream& stream);
  // Builds the program from an intermediate program read from `stream`.
  bool SetILCode(TStream& stream);
  // The value of an expression text, seeing the locals of the procedure running; a compile
  // error gives its message as the value and sets EvaluteRiseError.
  Variant Evaluate(const String& expression);

  // ---- Debugging support
  // Records the line of `pos` ("line:column") as holding a statement of `unitName`.
  void AddCodeLine(const String& unitName, const String& pos);
  bool IsExecutableLine(int lineN, const String& unitName = {}) const;
  // Calls the first OnRunLine handler up the parent chain.
  void RunLine(const String& unitName, const String& sourcePos) {
    if (FRunLineHandlers != 0) ReportRunLine(unitName, sourcePos);
  }
  // Whether any script has an OnRunLine handler, which may look at variables as lines run.
  static bool ReportsRunLines() { return FRunLineHandlers != 0; }

  // ---- State
  TfsAddedBy AddedBy() const { return FAddedBy; }
  void SetAddedBy(TfsAddedBy addedBy) { FAddedBy = addedBy; }
  bool BreakCalled() const { return FFlags.BreakCalled; }
  void SetBreakCalled(bool value) { FFlags.BreakCalled = value; }
  bool ContinueCalled() const { return FFlags.ContinueCalled; }
  void SetContinueCalled(bool value) { FFlags.ContinueCalled = value; }
  bool ExitCalled() const { return FFlags.ExitCalled; }
  void SetExitCalled(bool value) { FFlags.ExitCalled = value; }
  bool Terminated() const { return FFlags.Terminated; }
  void SetTerminated(bool value) { FFlags.Terminated = value; }
  // Break, continue, exit or terminate is set: one test after each statement instead of four.
  bool Interrupted() const {
    std::uint32_t any;
    std::memcpy(&any, &FFlags, sizeof any);
    return any != 0;
  }
  const String& ErrorMsg() const { return FErrorMsg; }
  void SetErrorMsg(const String& value) { FErrorMsg = value; }
  const String& ErrorPos() const { return FErrorPos; }
  void SetErrorPos(const String& value) { FErrorPos = value; }
  const String& ErrorUnit() const { return FErrorUnit; }
  void SetErrorUnit(const String& value) { FErrorUnit = value; }
  bool ExtendedCharset() const { return FExtendedCharset; }
  void SetExtendedCharset(bool value) { FExtendedCharset = value; }
  bool IsRunning() const { return FIsRunning; }
  void SetIsRunning(bool value) { FIsRunning = value; }
  TStringList* Lines() const { return FLines.get(); }
  void SetLines(TStrings* lines) { FLines->Assign(lines); }
  TStringList* Macros() const { return FMacros.get(); }
  bool MainProg() const { return FMainProg; }
  void SetMainProg(bool value) { FMainProg = value; }
  TfsScript* Parent() const { return FParent; }
  void SetParent(TfsScript* parent) { FParent = parent; }
  TfsScript* ProgRunning() const { return FProgRunning; }
  void SetProgRunning(TfsScript* scope) { FProgRunning = scope; }
  TfsStatement* Statement() const { return FStatement.get(); }
  const String& SyntaxType() const { return FSyntaxType; }
  void SetSyntaxType(const String& value) { FSyntaxType = value; }
  TStringList* IncludePath() const { return FIncludePath.get(); }
  bool UseClassLateBinding() const { return FUseClassLateBinding; }
  void SetUseClassLateBinding(bool value) { FUseClassLateBinding = value; }
  bool EvaluteRiseError() const { return FEvaluteRiseError; }

  const TfsGetUnitEvent& OnGetILUnit() const { return FOnGetILUnit; }
  void SetOnGetILUnit(const TfsGetUnitEvent& handler) { FOnGetILUnit = handler; }
  const TfsGetUnitEvent& OnGetUnit() const { return FOnGetUnit; }
  void SetOnGetUnit(const TfsGetUnitEvent& handler) { FOnGetUnit = handler; }
  const TfsRunLineEvent& OnRunLine() const { return FOnRunLine; }
  void SetOnRunLine(const TfsRunLineEvent& handler);
  const TfsGetVariableValueEvent& OnGetVarValue() const { return FOnGetVarValue; }
  void SetOnGetVarValue(const TfsGetVariableValueEvent& handler) { FOnGetVarValue = handler; }

  static void Published(TPublished<TfsScript>& p);

 private:
  struct TEntry {
    String Key;  // the name in the locale's upper case
    TObject* Item;
  };
  // Where entries under `key` end: the most recent one is just before it.
  std::vector<TEntry>::const_iterator KeyEnd(const String& key) const;
  void FreeEntries(bool (*doomed)(const TObject* item, TfsAddedBy owner), TfsAddedBy owner);
  void ClearRunState();
  void ReportRunLine(const String& unitName, const String& sourcePos);

  // How many scripts have an OnRunLine handler: while none has, statements skip the walk up
  // their scope chain.
  static inline int FRunLineHandlers = 0;
  void AddEnumValues(const String& typ, const String& names, bool asSet);

  TfsAddedBy FAddedBy = nullptr;
  struct TRunFlags {
    bool BreakCalled = false;
    bool ContinueCalled = false;
    bool ExitCalled = false;
    bool Terminated = false;
  } FFlags;
  static_assert(sizeof(TRunFlags) == sizeof(std::uint32_t));
  String FErrorMsg;
  String FErrorPos;
  String FErrorUnit;
  bool FExtendedCharset = false;
  std::vector<TEntry> FItems;  // sorted by key, then by age
  bool FIsRunning = false;
  std::unique_ptr<TStringList> FLines;
  std::unique_ptr<TStringList> FMacros;
  bool FMainProg = false;
  TfsGetUnitEvent FOnGetILUnit;
  TfsGetUnitEvent FOnGetUnit;
  TfsRunLineEvent FOnRunLine;
  TfsGetVariableValueEvent FOnGetVarValue;
  TfsScript* FParent = nullptr;
  TfsScript* FProgRunning = nullptr;
  bool FRTTIAdded = false;
  std::unique_ptr<TfsStatement> FStatement;
  String FSyntaxType = u"PascalScript";
  std::map<String, std::vector<int>> FUnitLines;  // sorted line numbers per unit name
  std::unique_ptr<TStringList> FIncludePath;
  bool FUseClassLateBinding = false;
  bool FEvaluteRiseError = false;
};

// A binding module: its constructor registers a group of host classes, constants and
// functions into the script it is given.
class TfsRTTIModule : public TObject {
  VELMORA_CLASS(TfsRTTIModule, TObject)

 public:
  using TConstructorArg = TfsScript*;
  explicit TfsRTTIModule(TfsScript* script) : FScript(script) {}
  TfsScript* Script() const { return FScript; }

 private:
  TfsScript* FScript;
};

// The process-wide list of binding-module classes (TfsRTTIModule descendants), in the order
// AddRTTI instantiates them. It exists from the script engine's start-up to its shut-down;
// outside that time this gives nullptr.
std::vector<TClass>* ScriptModuleClasses();

namespace fs_script_detail {
void CreateModuleList();
void FreeModuleList();
}  // namespace fs_script_detail
