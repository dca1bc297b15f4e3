// The register windows' notices: the application's message box captioned "VELM" with an OK
// button, its warning form, and the one that says a statement found no row to change.
#pragma once

#include "base/ustring.h"

// The notice every register window shows.
void ShowNotice(const String& text);
// The same box with the warning sign: something the clerk asked for was not done.
void ShowWarning(const String& text);

// A correction, delivery or delete whose row is gone (deleted or renumbered meanwhile, perhaps
// by another process sharing the file) touched nothing: says so instead of the success notice.
// True when `rowsTouched` is not 0, so the caller goes on with its success steps.
bool RowWasFound(int rowsTouched);
// The same notice, for an entry that a lookup no longer finds.
void ShowEntryGone();
