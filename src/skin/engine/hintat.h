// A hint shown at a point of the screen without a control under it: a plain hint window placed
// below and right of the point, kept inside the work area.
#pragma once

#include <memory>

#include "base/graphtypes.h"
#include "base/ustring.h"

class THintWindow;

// The hint window showing text near r's top-left corner, or nil for an empty text; the caller
// owns it.
std::unique_ptr<THintWindow> ShowHintAt(const String& text, const TRect& r);
