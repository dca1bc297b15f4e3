// A hint shown at a point of the screen without a control under it: by the alpha hints while they
// serve the application, else in a plain hint window placed below and right of the point, kept
// inside the work area.
#pragma once

#include "base/graphtypes.h"
#include "base/ustring.h"

class THintWindow;

// The hint window showing text near r's top-left corner. The alpha hints' window stays theirs; a
// plain one belongs to the application, and the caller may free it when done. Nil for an empty
// text without alpha hints.
THintWindow* ShowHintAt(const String& text, const TRect& r);
