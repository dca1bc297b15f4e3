// The one way portable code measures text: the extent of a line in a font, in pixels at the
// font's resolution. win answers with GDI on a screen-compatible context (the exact figures are
// tested there); host answers with a plain deterministic measure, so that layout logic above it
// runs under the sanitizers: every UTF-16 code unit is half the font's pixel height wide (rounded
// up) and a line is as high as the font's pixel height. Layout that wraps text takes the cumulative
// extents of a whole line at once, which costs one measuring call instead of one per character.
// On win, text in a complex script is measured as the shaper joins and places it, since that is
// how it is drawn.
#pragma once

#include "base/drawingtools.h"
#include "base/graphtypes.h"
#include "base/ustring.h"

#include <vector>

TSize MeasureText(TFont& font, StringView text);
// The cumulative extents of `text` in one pass: extents[i] is the width of its first i + 1 code
// units (so extents[0] is the first character's advance). `extents` is resized to the text.
void MeasureTextExtents(TFont& font, StringView text, std::vector<std::int32_t>& extents);
// The face `text` is drawn in for `font`: the font's own when it has every character; else the
// first face the system links to it that has them all (the font's own when none does). Host
// fonts have every character.
String TextFace(TFont& font, StringView text);
