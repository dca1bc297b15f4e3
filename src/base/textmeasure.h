// The one way portable code measures text: the extent of a line in a font, in pixels at the
// font's resolution. win answers with GDI on a screen-compatible context (the exact figures are
// tested there); host answers with a plain deterministic measure, so that layout logic above it
// runs under the sanitizers: every UTF-16 code unit is half the font's pixel height wide (rounded
// up) and a line is as high as the font's pixel height.
#pragma once

#include "base/drawingtools.h"
#include "base/graphtypes.h"
#include "base/ustring.h"

TSize MeasureText(TFont& font, StringView text);
