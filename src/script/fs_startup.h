// The script engine's start-up and shut-down, called explicitly (by the program before its
// first window, and by tests) so that nothing depends on the order of static initialisation.
#pragma once

#include "base/classinfo.h"

// The binding units, in the order their modules join every script. A unit of a later layer
// (the report model, the check box) adds its module from its own start-up through
// AddScriptModule, which keeps this order whatever the order of the calls.
enum TfsModuleUnit {
  muSystem,
  muClasses,
  muGraphics,
  muForms,
  muReport,
  muDialogs,
  muIniFiles,
  muCheckBox
};

// Fills the compiler messages and creates the language list and the binding-module list with
// the script engine's own modules. Calling it again while started changes nothing.
void StartScriptEngine();
// Puts `module` (a TfsRTTIModule class) in the module list at its unit's place; a class listed
// already stays where it is. Raises EInvalidOperation while the engine is stopped.
void AddScriptModule(TfsModuleUnit unit, TClass module);
// Frees the lists; afterwards ScriptModuleClasses gives nullptr.
void StopScriptEngine();

namespace fs_startup_detail {
// Adds the modules of the window layer's classes (graphics, forms, dialogs); the host build has
// no window layer and adds none.
void AddWindowModules();
}  // namespace fs_startup_detail
