// Start-up and shut-down of the script engine.
#include "script/fs_startup.h"

#include "script/fs_grammars.h"
#include "script/fs_languages.h"
#include "script/fs_messages.h"
#include "script/fs_script.h"
#include "script/fs_sysfunctions.h"

namespace {
bool started = false;
}  // namespace

void StartScriptEngine() {
  if (started) return;
  ResetScriptMessages();
  fs_languages_detail::CreateLanguageList();
  RegisterPascalScript();
  RegisterCppScript();
  RegisterBasicScript();
  RegisterJScript();
  fs_script_detail::CreateModuleList();
  ScriptModuleClasses()->push_back(TfsSysFunctions::StaticClass());
  started = true;
}

void StopScriptEngine() {
  fs_script_detail::FreeModuleList();
  fs_languages_detail::FreeLanguageList();
  started = false;
}
