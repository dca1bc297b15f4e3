// Optional system functions looked up by name, so that the program runs where they are missing.
#pragma once

#include "ui/win32.h"

// entry becomes the export `name` of module, or nullptr when the module lacks it.
template <class TEntry>
void LookUpEntry(HMODULE module, const char* name, TEntry& entry) {
  entry = reinterpret_cast<TEntry>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}
