// Start-up and shut-down of the script engine.
#include "script/fs_startup.h"

#include <algorithm>
#include <map>

#include "script/fs_grammars.h"
#include "script/fs_iclassesrtti.h"
#include "script/fs_iinirtti.h"
#include "script/fs_languages.h"
#include "script/fs_messages.h"
#include "script/fs_script.h"
#include "script/fs_sysfunctions.h"

namespace {

// Makes a second StartScriptEngine a no-op; StopScriptEngine resets it.
bool started = false;

// The unit of each module class added through AddScriptModule; a class put in the list
// another way (tests) counts as coming after every unit.
std::map<TClass, TfsModuleUnit>& ModuleUnits() {
  static std::map<TClass, TfsModuleUnit> units;
  return units;
}

}  // namespace

void AddScriptModule(TfsModuleUnit unit, TClass module) {
  std::vector<TClass>* modules = ScriptModuleClasses();
  if (modules == nullptr) throw EInvalidOperation(u"The script engine is not started");
  // A class already listed keeps both its place and its recorded unit.
  if (std::find(modules->begin(), modules->end(), module) != modules->end()) return;
  auto& units = ModuleUnits();
  // The new class goes before the first listed class whose unit is later or unknown, so classes of
  // the same unit keep their call order. For System, Classes, IniFiles, a Forms module lands
  // before IniFiles.
  auto place = std::find_if(modules->begin(), modules->end(), [&](TClass listed) {
    auto known = units.find(listed);
    return known == units.end() || known->second > unit;
  });
  modules->insert(place, module);
  units[module] = unit;
}

void StartScriptEngine() {
  if (started) return;
  ResetScriptMessages();
  fs_languages_detail::CreateLanguageList();
  RegisterPascalScript();
  RegisterCppScript();
  RegisterBasicScript();
  RegisterJScript();
  fs_script_detail::CreateModuleList();
  // Units recorded before an earlier stop are dropped along with that list.
  ModuleUnits().clear();
  AddScriptModule(muSystem, TfsSysFunctions::StaticClass());
  AddScriptModule(muClasses, fs_iclassesrtti::TFunctions::StaticClass());
  fs_startup_detail::AddWindowModules();
  AddScriptModule(muIniFiles, fs_iinirtti::TFunctions::StaticClass());
  started = true;
}

void StopScriptEngine() {
  // Stopping does not clear the recorded units; the next start does that.
  fs_script_detail::FreeModuleList();
  fs_languages_detail::FreeLanguageList();
  started = false;
}
