// Opening the report engine's help file in the platform's help viewer, which is loaded at run
// time; tests replace the viewer through a seam.
#pragma once

#include <functional>

#include "base/ustring.h"

// Shows the table of contents of the help file `path`, owned by the window `ownerWindow` (a
// window handle, may be null). Without a help viewer nothing happens.
void ShowHtmlHelp(void* ownerWindow, const String& path);

// Replaces the viewer; an empty handler brings back the platform's own.
using THtmlHelpHandler = std::function<void(void* ownerWindow, const String& path)>;
void SetHtmlHelpHandler(THtmlHelpHandler handler);

// The platform's viewer (none on host).
void ShowPlatformHtmlHelp(void* ownerWindow, const String& path);
