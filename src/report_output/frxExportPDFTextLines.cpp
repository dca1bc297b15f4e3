// Placement of text lines on a PDF page and their glyph strings: the codes of their font as
// literal strings.
#include <cmath>

#include "report_output/frxExportPDFFont.h"
#include "report_output/frxExportPDFGeometry.h"
#include "report_output/frxExportPDFWriter.h"
#include "report_output/frxPDFSecurity.h"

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

// Codes [from, to) of the line as the bytes of a literal string, written in place: every glyph
// of every page comes this way.
void AppendCodes(std::string& out, const TfrxPDFGlyphLine& line, std::size_t from, std::size_t to) {
  const std::size_t start = out.size();
  out.resize(start + (to - from) * 6);  // three bytes a code at most, each escaped at most
  char* p = out.data() + start;
  const std::uint32_t* codes = line.Codes.data();
  for (std::size_t i = from; i < to; ++i) {
    const std::uint32_t code = codes[i];
    for (int shift = 8 * PdfFontCodes::Length(code, line.IdentityCodes) - 8; shift >= 0; shift -= 8) {
      const auto byte = static_cast<char>((code >> shift) & 0xFF);
      if (const char escape = LiteralEscape(byte); escape != 0) {
        *p++ = '\\';
        *p++ = escape;
      } else {
        *p++ = byte;
      }
    }
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
}

}  // namespace

void AppendGlyphString(std::string& out, const TfrxPDFGlyphLine& line) {
  out += '(';
  AppendCodes(out, line, 0, line.Codes.size());
  out += ')';
}

void AppendGlyphStringSpaced(std::string& out, const TfrxPDFGlyphLine& line, double sigma) {
  out += "[(";
  double whole = std::trunc(sigma), fraction = sigma - whole, sum = 0;
  std::size_t from = 0;
  for (std::size_t i = 0; i < line.Codes.size(); ++i) {
    if (i >= line.SpaceAfter.size() || !line.SpaceAfter[i]) continue;
    long long n = static_cast<long long>(whole);
    sum += fraction;
    if (sum > 1) {
      n += 1;
      sum -= std::trunc(sum);
    }
    if (n == 0) continue;
    AppendCodes(out, line, from, i + 1);
    out += ")" + std::to_string(n) + "(";
    from = i + 1;
  }
  AppendCodes(out, line, from, line.Codes.size());
  out += ")]";
}
