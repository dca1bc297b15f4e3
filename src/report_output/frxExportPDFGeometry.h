// The arithmetic of PDF page content that does not depend on the document: page colours, dash
// patterns, frame line offsets, arrow heads, and the placement and glyph strings of text lines.
#pragma once

#include <string>

#include "base/graphtypes.h"
#include "report/frxDrawText.h"
#include "report/frxFrame.h"

struct TfrxPDFGlyphLine;

// Each byte c as "0" (c < 1), "1" (c > 254) or "0." and two digits of c × 100 div 256.
std::string PDFPageColor(TColor color);
// The "d" operator of a frame style for a line `w` report pixels wide.
std::string PDFDashPattern(TfrxFrameStyle style, double w);
// How far frame lines are offset and extended: w when w > 1, else 0.
double FrameLineExtent(double w);

// The two base corners of an arrow head, in points.
struct TfrxArrowBase {
  double X1, Y1, X2, Y2;
};
TfrxArrowBase PDFArrowBase(double xTip, double yTip, double xOther, double yOther, double length,
                           double halfWidth);

// Where a line of width `tw` starts in an available width `avail` from `left` (report pixels).
double TextLineX(TfrxHAlign align, bool rtl, double left, double avail, double tw);
// The baseline of line i of n in a height `avail` from `top`, lines `lh` apart.
double TextLineY(TfrxVAlign align, int i, int n, double top, double avail, double lh);
// The same for rotated text, around the centre; `h` is half the extent.
double RotatedLineX(TfrxHAlign align, double h, double tw);
double RotatedLineY(TfrxVAlign align, int i, int n, double h, double lh);
// The glyph numbers of the line as four upper-case hex digits each, the inside of "<" ... ">".
void GlyphsToHex(std::string& out, const TfrxPDFGlyphLine& line);
// The same for the array of a "TJ", with the justification space `sigma` (thousandths of the
// font size) after each glyph that ends a blank: its whole part, plus 1 whenever the fractions
// add up past 1, as ">" n "<" between the strings when it is not 0.
void GlyphsToHexSpaced(std::string& out, const TfrxPDFGlyphLine& line, double sigma);
