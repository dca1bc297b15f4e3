// The script engine's start-up and shut-down, called explicitly (by the program before its
// first window, and by tests) so that nothing depends on the order of static initialisation.
#pragma once

// Fills the compiler messages and creates the language list and the binding-module list.
// Calling it again while started changes nothing.
void StartScriptEngine();
// Frees the lists; afterwards ScriptModuleClasses gives nullptr.
void StopScriptEngine();
