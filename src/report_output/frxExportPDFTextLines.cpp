// Placement of text lines on a PDF page and their glyph strings: glyph numbers in hex.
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

namespace {

// Glyphs [from, to) of the line, four upper-case hex digits each, written in place: every glyph
// of every page comes this way.
void AppendHexGlyphs(std::string& out, const TfrxPDFGlyphLine& line, std::size_t from, std::size_t to) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::size_t start = out.size();
  out.resize(start + (to - from) * 4);
  char* p = out.data() + start;
  const std::uint16_t* glyphs = line.Glyphs.data();
  for (std::size_t i = from; i < to; ++i) {
    const unsigned glyph = glyphs[i];
    *p++ = kHex[glyph >> 12];
    *p++ = kHex[(glyph >> 8) & 15];
    *p++ = kHex[(glyph >> 4) & 15];
    *p++ = kHex[glyph & 15];
  }
}

}  // namespace

void GlyphsToHex(std::string& out, const TfrxPDFGlyphLine& line) {
  AppendHexGlyphs(out, line, 0, line.Glyphs.size());
}

void GlyphsToHexSpaced(std::string& out, const TfrxPDFGlyphLine& line, double sigma) {
  double whole = std::trunc(sigma), fraction = sigma - whole, sum = 0;
  std::size_t from = 0;
  for (std::size_t i = 0; i < line.Glyphs.size(); ++i) {
    if (i >= line.SpaceAfter.size() || !line.SpaceAfter[i]) continue;
    long long n = static_cast<long long>(whole);
    sum += fraction;
    if (sum > 1) {
      n += 1;
      sum -= std::trunc(sum);
    }
    if (n == 0) continue;
    AppendHexGlyphs(out, line, from, i + 1);
    out += ">" + std::to_string(n) + "<";
    from = i + 1;
  }
  AppendHexGlyphs(out, line, from, line.Glyphs.size());
}
