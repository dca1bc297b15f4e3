// Placement of text lines on a PDF page and their glyph strings.
#include <cmath>

#include "report_output/frxExportPDFFont.h"
#include "report_output/frxExportPDFGeometry.h"
#include "report_output/frxExportPDFWriter.h"

double TextLineX(TfrxHAlign align, bool rtl, double left, double avail, double tw) {
  switch (align) {
    case haRight: return left + avail - tw;
    case haCenter: return left + (avail - tw) / 2;
    case haBlock:
      // A right-to-left line that justification leaves well short keeps to the right.
      if (rtl && avail != 0 && (avail - tw) / avail >= 0.05) return left + avail - tw;
      return left;
    default: return left;
  }
}

double TextLineY(TfrxVAlign align, int i, int n, double top, double avail, double lh) {
  switch (align) {
    case vaBottom: return top + avail - (n - i - 1) * lh;
    case vaCenter: return top + (avail - n * lh) / 2 + (i + 1) * lh;
    default: return top + (i + 1) * lh;
  }
}

double RotatedLineX(TfrxHAlign align, double h, double tw) {
  switch (align) {
    case haRight: return h - tw;
    case haCenter: return -tw / 2;
    default: return -h;
  }
}

double RotatedLineY(TfrxVAlign align, int i, int n, double h, double lh) {
  switch (align) {
    case vaBottom: return h - (n - i - 1) * lh;
    case vaCenter: return -n * lh / 2 + (i + 1) * lh;
    default: return (i + 1) * lh - h;
  }
}

std::string GlyphsToHex(const TfrxPDFGlyphLine& line) {
  std::string s;
  s.reserve(line.Glyphs.size() * 4);
  for (std::uint16_t g : line.Glyphs) AppendHex4(s, g);
  return s;
}

std::string GlyphsToHexSpaced(const TfrxPDFGlyphLine& line, double sigma) {
  std::string s;
  s.reserve(line.Glyphs.size() * 4);
  double whole = std::trunc(sigma), fraction = sigma - whole, sum = 0;
  for (std::size_t i = 0; i < line.Glyphs.size(); ++i) {
    AppendHex4(s, line.Glyphs[i]);
    if (i >= line.SpaceAfter.size() || !line.SpaceAfter[i]) continue;
    long long n = static_cast<long long>(whole);
    sum += fraction;
    if (sum > 1) {
      n += 1;
      sum -= std::trunc(sum);
    }
    if (n != 0) s += ">" + std::to_string(n) + "<";
  }
  return s;
}
