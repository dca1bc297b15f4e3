// The drawing side of the text engine: each laid-out line is drawn on the target canvas with an
// advance array that makes it exactly as wide as it was at 600 dpi, so the layout holds at any
// zoom and on any device.
#include "ui/win32.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/text_shaping_win.h"
#include "base/textmeasure.h"
#include "report/frxDrawText.h"
#include "report/frxPrinterCanvas_win.h"
#include "ui/canvas.h"

namespace {

std::int32_t R(Extended x) { return static_cast<std::int32_t>(Round(x)); }

// Spreads `units` units of `sign` over values[a..b], from the middle of the range outwards.
void Spread(std::vector<std::int32_t>& values, std::int32_t a, std::int32_t b,
            std::int32_t units, std::int32_t sign) {
  if (units <= 0 || a > b) return;
  if (a == b) {
    // One place left: it takes every unit, so that exactly the wanted difference is spread.
    values[static_cast<size_t>(a)] += units * sign;
    return;
  }
  const std::int32_t c = std::max((b - a + 1) / 2, 1);
  if (units == 1) {
    values[static_cast<size_t>(a + c - 1)] += sign;
    return;
  }
  Spread(values, a, a + c - 1, units / 2, sign);
  Spread(values, a + c, b, units - units / 2, sign);
}

// Adds `difference` to values[a..b]: evenly, and what does not divide from the middle out.
void Distribute(std::vector<std::int32_t>& values, std::int32_t a, std::int32_t b,
                std::int32_t difference) {
  const std::int32_t count = b - a + 1;
  if (count <= 0 || difference == 0) return;
  const std::int32_t sign = difference < 0 ? -1 : 1;
  if (std::abs(difference) < count) {
    Spread(values, a, b, std::abs(difference), sign);
    return;
  }
  for (std::int32_t i = a; i <= b; ++i) values[static_cast<size_t>(i)] += difference / count;
  Spread(values, a, b, std::abs(difference % count), sign);
}

bool IsSpace(Char c) { return c == u' ' || c == 0x00A0; }

// The sine and cosine of a text's rotation in degrees. Most texts are not turned, and theirs are
// exact without the two calls (made for every line drawn).
struct TTurn {
  Extended Sine, Cosine;
};
TTurn TurnOf(int degrees) {
  if (degrees == 0) return {0, 1};
  const Extended angle = degrees * std::numbers::pi_v<Extended> / 180;
  return {std::sin(angle), std::cos(angle)};
}

// Draws a run as the shaper joins and orders it, its glyphs spread to `width` (the run's width in
// the layout) unless `width` is negative: drawn character by character, a complex script comes out
// unjoined and a right-to-left line's advances land on the wrong characters. False when the
// shaper cannot shape the run.
bool DrawShapedRun(HDC dc, int x, int y, UINT options, const RECT& clip, StringView run, bool rtl,
                   std::int32_t width) {
  TShapedText shaped;
  if (!ShapeText(dc, run, rtl, shaped)) return false;
  std::vector<WORD> glyphs;
  std::vector<std::int32_t> advances;
  for (const TShapedRun& item : shaped.Runs) {
    glyphs.insert(glyphs.end(), item.Glyphs.begin(), item.Glyphs.end());
    advances.insert(advances.end(), item.Advances.begin(), item.Advances.end());
  }
  if (glyphs.empty()) return true;
  const auto count = static_cast<std::int32_t>(glyphs.size());
  if (width >= 0) Distribute(advances, 0, count - 1, width - shaped.Width());
  // The font's underline and strike-out keep to a clipped memo too: the system clips only the
  // glyphs to the rectangle it is given.
  const bool clipped = (options & ETO_CLIPPED) != 0;
  const int saved = clipped ? ::SaveDC(dc) : 0;
  if (clipped) ::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  // The glyphs stand in visual order already.
  ::ExtTextOutW(dc, x, y, (options & ~static_cast<UINT>(ETO_RTLREADING)) | ETO_GLYPH_INDEX, &clip,
                reinterpret_cast<const wchar_t*>(glyphs.data()), static_cast<UINT>(count),
                reinterpret_cast<const INT*>(advances.data()));
  if (clipped) ::RestoreDC(dc, saved);
  return true;
}

}  // namespace

// The resolution of a printer's canvas: its printer's, else its device context's.
TPoint PrinterResolution(TfrxPrinterCanvas* canvas) {
  TPoint dpi = canvas->Printer() != nullptr ? canvas->Printer()->DPI() : TPoint{};
  if (dpi.X <= 0 || dpi.Y <= 0)
    dpi = {::GetDeviceCaps(canvas->Handle(), LOGPIXELSX), ::GetDeviceCaps(canvas->Handle(), LOGPIXELSY)};
  return dpi;
}

void TfrxDrawText::ApplyTargetFont(TCanvas* canvas, const TfrxHTMLTag& tag, bool printer,
                                   int printerPPIY) {
  TFont* font = canvas->Font();
  font->SetStyle(tag.Style);
  font->SetColor(FMonoFont ? clBlack : tag.Color);
  font->SetHeight(printer ? -R(printerPPIY * tag.Size * FPrintScale / 72)
                          : -R(tag.Size * FScaleY * 96 / 72));
}

void TfrxDrawText::DrawText(TCanvas* canvas, TfrxHAlign hAlign, TfrxVAlign vAlign) {
  if (FText.empty() || FHTMLTags.Count() == 0) return;
  auto printerCanvas = dynamic_cast<TfrxPrinterCanvas*>(canvas);
  const bool printer = printerCanvas != nullptr;
  const TPoint ppi = printer ? PrinterResolution(printerCanvas) : TPoint{FScrPPI, FScrPPI};
  const int ppiX = ppi.X, ppiY = ppi.Y;

  TFont* font = canvas->Font();
  font->Assign(&FFont);
  // A printer's canvas resizes fonts of another resolution before it draws; this one is sized.
  if (printer) font->SetPixelsPerInch(ppiY);
  font->SetColor(FMonoFont ? clBlack : FFont.Color());
  font->SetHeight(printer ? -R(ppiY * FFontSize * FPrintScale / 72)
                          : -R(FFontSize * FScaleY * 96 / 72));
  if (!FHTMLTags[0].empty() && !FHTMLTags[0].front().Default) {
    ApplyTargetFont(canvas, FHTMLTags[0].front(), printer, ppiY);
    FHTMLTags[0].front().Default = true;
  }
  FRotation = ((FRotation % 360) + 360) % 360;
  font->SetOrientation(FRotation * 10);

  // The height of the first `lines` lines in the layout, in target pixels.
  const Extended h600 = -FFont.Height();
  const auto layoutHeight = [&](std::int32_t lines) {
    if (printer) {
      const Extended e = Extended(FDefPPI) / ppiY / FPrintScale;
      return R((FLineSpacing * FScaleY * e * lines + h600 * lines) / e);
    }
    return R(((FLineSpacing * LayoutScale * lines + h600 * lines) / LayoutScale) * FScaleY);
  };
  const auto n = static_cast<std::int32_t>(FText.size());
  const std::int32_t total = layoutHeight(n);
  // Each line starts where the layout puts it, rounded once. Spreading the rounding of the whole
  // block over the gaps moved a line a pixel down at one zoom and up at another, so the part of a
  // line that the memo's edge cuts changed with the zoom.
  const std::int32_t step = std::abs(font->Height()) + R(FLineSpacing * FScaleY);
  std::vector<std::int32_t>& gaps = FLineGaps;
  gaps.assign(static_cast<size_t>(n), step);
  if (FWysiwyg)
    for (std::int32_t i = 0; i + 1 < n; ++i)
      gaps[static_cast<size_t>(i)] = layoutHeight(i + 1) - layoutHeight(i);

  const auto [sine, cosine] = TurnOf(FRotation);
  const Extended c = std::fabs(cosine), s = std::fabs(sine);
  const TRect& rc = FScaledRect;
  Extended e = total;
  if (FLineSpacing < 0 && vAlign != vaTop) e += R(std::fabs(2 * FLineSpacing));
  const Extended slanted = c > 0 ? (rc.Right - rc.Left - total * s) / c : 0;
  std::int32_t x = rc.Left, y = rc.Top, width = rc.Right - rc.Left;
  Extended available = rc.Bottom - rc.Top;
  const int r = FRotation;
  if (r == 0) {
  } else if (r < 90) {
    width = R(slanted);
    y = R(width * s + rc.Top);
    available = R(rc.Bottom - y - total * c + total);
  } else if (r == 90) {
    y = rc.Bottom;
    width = rc.Bottom - rc.Top;
    available = rc.Right - rc.Left;
  } else if (r < 180) {
    width = R(slanted);
    x = R(width * c + rc.Left);
    y = rc.Bottom;
    available = R(rc.Bottom + total - rc.Top - (total * c + s * width));
  } else if (r == 180) {
    x = rc.Right;
    y = rc.Bottom;
  } else if (r < 270) {
    width = R(slanted);
    x = rc.Right;
    y = R(rc.Bottom - width * s);
    available = R(y + total - rc.Top - total * c);
  } else if (r == 270) {
    x = rc.Right;
    width = rc.Bottom - rc.Top;
    available = rc.Right - rc.Left;
  } else {
    width = R(slanted);
    x = R(total * s + rc.Left);
    available = R(rc.Bottom + total - rc.Top - (s * width + total * c));
  }
  const Extended d = vAlign == vaBottom ? available - e : vAlign == vaCenter ? (available - e) / 2 : 0;
  if (d != 0) {
    if (r % 90 == 0) {
      x += R(d * sine);
      y += R(d * cosine);
    } else {
      y += (r < 90 || r > 270) ? R(d) : -R(d);
    }
  }

  for (std::int32_t i = 0; i < n; ++i) {
    const TfrxWrappedLine& line = FText[static_cast<size_t>(i)];
    TfrxHAlign align = hAlign;
    if (align == haBlock && (line.Flags & frxLastLine)) align = FRTLReading ? haRight : haLeft;
    const std::int32_t indent = (line.Flags & frxFirstLine) && (hAlign == haLeft || hAlign == haBlock)
                                    ? R(FParagraphGap * FScaleX)
                                    : 0;
    DrawTextLine(canvas, i, x + indent, y, width - indent, align, printer, ppiX, ppiY);
    x += R(gaps[static_cast<size_t>(i)] * sine);
    y += R(gaps[static_cast<size_t>(i)] * cosine);
  }
  font->SetOrientation(0);
}

void TfrxDrawText::DrawTextLine(TCanvas* canvas, int line, int x, int y, int width,
                                TfrxHAlign hAlign, bool printer, int printerPPIX, int printerPPIY) {
  TfrxWrappedLine& wrapped = FText[static_cast<size_t>(line)];
  const String& text = wrapped.Text;
  if (text.empty() || line >= FHTMLTags.Count()) return;
  TfrxHTMLTags& tags = FHTMLTags[line];
  const auto length = static_cast<std::int32_t>(text.size());
  TFont* font = canvas->Font();

  // The line's width in the layout, and the target's own advances.
  if (wrapped.Width600 < 0) {
    const std::int32_t spacing600 = R(FCharSpacing * LayoutScale);
    wrapped.Width600 =
        FHTMLTags.MeasureLine(FTempArray, text, FFont, spacing600, line, false, false) - spacing600;
  }
  const std::int32_t w600 = wrapped.Width600;
  const std::int32_t spacing = R(FCharSpacing * FScaleX);
  FTargetFont.Assign(font);
  FTargetFont.SetHeight(font->Height());  // of whatever resolution the canvas font is
  FTargetFont.SetOrientation(0);
  std::vector<std::int32_t>& advances = FTargetAdvances;
  const std::int32_t g =
      FHTMLTags.MeasureLine(advances, text, FTargetFont, spacing, line, false, false) - spacing;

  std::int32_t m;
  if (!FWysiwyg)
    m = g;
  else if (printer)
    m = R(w600 * FPrintScale / (Extended(FDefPPI) / printerPPIX));
  else
    m = R(w600 / LayoutScale * FScaleX);

  const auto [sine, cosine] = TurnOf(FRotation);
  std::int32_t spaces = 0;
  for (Char ch : text) spaces += IsSpace(ch) ? 1 : 0;
  if (hAlign == haBlock && spaces == 0) hAlign = haLeft;
  if (hAlign == haRight) {
    const std::int32_t u = width - m + 1;
    x += R(u * cosine) - 1;
    if (FRotation == 0 && (font->Style().Contains(fsBold) || font->Style().Contains(fsItalic))) --x;
    y -= R(u * sine);
  } else if (hAlign == haCenter) {
    const Extended u = width - m;
    x += R(u / 2 * cosine);
    y -= R(u / 2 * sine);
  }

  if (hAlign == haBlock) {
    const std::int32_t difference = std::abs(width) - g;
    const std::int32_t each = difference / spaces;
    std::int32_t extra = difference % spaces;
    const std::int32_t sign = extra < 0 ? -1 : 1;
    for (std::int32_t i = 0; i < length; ++i) {
      if (!IsSpace(text[static_cast<size_t>(i)])) continue;
      advances[static_cast<size_t>(i)] += each;
      if (extra != 0) {
        advances[static_cast<size_t>(i)] += sign;
        extra -= sign;
      }
    }
  } else {
    Distribute(advances, 0, length - 1, m - g);
  }

  canvas->RequiredState(csHandleValid | csFontValid | csBrushValid);
  HDC dc = canvas->Handle();
  ::SetBkMode(dc, TRANSPARENT);
  const RECT clip{FClipRect.Left, FClipRect.Top, FClipRect.Right, FClipRect.Bottom};
  const UINT options = static_cast<UINT>(FOptions);
  auto tagAt = [&](std::int32_t i) -> TfrxHTMLTag* {
    return static_cast<size_t>(i) < tags.size() ? &tags[static_cast<size_t>(i)] : nullptr;
  };
  std::int32_t runStart = 0;
  TfrxHTMLTag* runTag = tagAt(0);
  for (std::int32_t i = 0; i <= length; ++i) {
    TfrxHTMLTag* tag = i < length ? tagAt(i) : nullptr;
    const bool change = tag != nullptr && !tag->Default;
    if (i < length && !change) continue;
    if (i > runStart) {
      std::int32_t lift = runTag != nullptr ? R(runTag->AddY * runTag->Size * FScaleY) : 0;
      canvas->RequiredState(csHandleValid | csFontValid);
      std::int32_t runWidth = 0;
      for (std::int32_t k = runStart; k < i; ++k) runWidth += advances[static_cast<size_t>(k)];
      const StringView run(text.data() + runStart, static_cast<size_t>(i - runStart));
      const int runX = R(x + lift * sine), runY = R(y + lift * cosine);
      // Always UTF-16, also for a font of another character set: the text is UTF-16 already and
      // the fonts map Unicode, so output through that set's ANSI code page could at best draw the
      // same glyphs, and would turn what the code page lacks (an Arabic name in a Western-set
      // font) into "?" before the shaper and the linked faces ever saw it.
      if (!((FRTLReading || TextNeedsShaping(run)) &&
            DrawShapedRun(dc, runX, runY, options, clip, run, FRTLReading, FWysiwyg ? runWidth : -1)))
        ::ExtTextOutW(dc, runX, runY, options, &clip,
                      reinterpret_cast<const wchar_t*>(text.data()) + runStart,
                      static_cast<UINT>(i - runStart),
                      FWysiwyg ? reinterpret_cast<const INT*>(advances.data()) + runStart : nullptr);
      x += R(runWidth * cosine);
      y -= R(runWidth * sine);
    }
    if (change) {
      ApplyTargetFont(canvas, *tag, printer, printerPPIY);
      font->SetOrientation(FRotation * 10);
      tag->Default = true;
      runStart = i;
      runTag = tag;
    }
  }
}
