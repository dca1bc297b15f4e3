// The window classes that automatic skinning never takes: pop-up windows of other component
// libraries, and the application window. The list is made sorted at the library's start-up.
#pragma once

#include "base/stringlist.h"

// nil before the start-up and after the shut-down.
TStringList* NeverSkinnedClasses();
// Whether the automatic skinning leaves windows of this class alone (case-sensitive).
bool IsNeverSkinnedClass(const String& className);

void StartNeverSkinnedClasses();
void StopNeverSkinnedClasses();
