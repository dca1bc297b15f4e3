// The win side of the PDF export's fonts: text shaped by the system's script processor (itemize,
// bidirectional layout, shape, place), glyphs mapped to their characters through the shaper's
// cluster map, and the font program and outline metrics read from the system.
#include "report_output/frxExportPDFFont.h"

#include <algorithm>

#include "base/text_shaping_win.h"
#include "report_output/frxExportPDF.h"
#include "report_output/truetype_collection.h"
#include "ui/win32.h"

struct TfrxPDFFont::TShaper {
  HDC DC = nullptr;
  HFONT Font = nullptr;
  HGDIOBJ OldFont = nullptr;
  SCRIPT_CACHE Cache = nullptr;
  // Each glyph's own advance, -1 until first asked.
  std::vector<int> Advances;
  TShapedText Shaped;  // the last line's, its arrays kept for the next

  // The glyph's own advance, which is how "Tj" draws it: the shaper's placing may have kerned it
  // against its neighbour, which holds for that pair only.
  int Advance(WORD glyph) {
    if (Advances.empty()) Advances.assign(0x10000, -1);
    int& advance = Advances.data()[glyph];
    if (advance < 0) {
      ABC abc{};
      advance = SUCCEEDED(ScriptGetGlyphABCWidth(DC, &Cache, glyph, &abc))
                    ? std::max(0, abc.abcA + static_cast<int>(abc.abcB) + abc.abcC)
                    : 0;
    }
    return advance;
  }

  explicit TShaper(TFont& font) {
    DC = CreateCompatibleDC(nullptr);
    Font = CreateFontW(-MulDiv(font.Size(), 96, 72), 0, 0, 0,
                       font.Style().Contains(fsBold) ? FW_BOLD : FW_NORMAL,
                       font.Style().Contains(fsItalic), font.Style().Contains(fsUnderline),
                       font.Style().Contains(fsStrikeOut), font.Charset(), OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                       reinterpret_cast<LPCWSTR>(font.Name().c_str()));
    OldFont = SelectObject(DC, Font);
  }
  ~TShaper() {
    if (Cache != nullptr) ScriptFreeCache(&Cache);
    SelectObject(DC, OldFont);
    DeleteObject(Font);
    DeleteDC(DC);
  }
};

void TfrxPDFFont::TShaperDeleter::operator()(TShaper* shaper) const { delete shaper; }

namespace {

EfrxPDFExportError ShapingError(const TFont& font, StringView text, const char* step, HRESULT hr) {
  String start(text.substr(0, 40));
  char code[16];
  std::snprintf(code, sizeof code, "%08lX", static_cast<unsigned long>(hr));
  return EfrxPDFExportError(u"Text in the font \"" + font.Name() + u"\" cannot be shaped (" +
                            String(step, step + std::strlen(step)) + u", " +
                            String(code, code + std::strlen(code)) + u"): \"" + start + u"\"");
}

}  // namespace

void TfrxPDFFont::FillOutlineTextMetrix() {
  if (!FShaper) FShaper.reset(new TShaper(SourceFont));
  UINT size = GetOutlineTextMetricsA(FShaper->DC, 0, nullptr);
  if (size == 0) {
    // A font without outline metrics is measured as Arial.
    SourceFont.SetName(u"Arial");
    FShaper.reset(new TShaper(SourceFont));
    size = GetOutlineTextMetricsA(FShaper->DC, 0, nullptr);
  }
  if (size == 0) return;
  std::vector<char> buffer(size);
  auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer.data());
  if (GetOutlineTextMetricsA(FShaper->DC, size, otm) == 0) return;
  Metrics.BBoxLeft = otm->otmrcFontBox.left;
  Metrics.BBoxBottom = otm->otmrcFontBox.bottom;
  Metrics.BBoxRight = otm->otmrcFontBox.right;
  Metrics.BBoxTop = otm->otmrcFontBox.top;
  Metrics.ItalicAngle = otm->otmItalicAngle / 10;
  Metrics.Ascent = otm->otmAscent;
  Metrics.Descent = otm->otmDescent;
  Metrics.InternalLeading = otm->otmTextMetrics.tmInternalLeading;
  Metrics.Height = otm->otmTextMetrics.tmHeight;
  Metrics.Weight = otm->otmTextMetrics.tmWeight;
  Metrics.AvgWidth = otm->otmTextMetrics.tmAveCharWidth;
  Metrics.MaxWidth = otm->otmTextMetrics.tmMaxCharWidth;
}

void TfrxPDFFont::GetFontFile() {
  if (FontDataRead) return;
  FontDataRead = true;
  if (!FShaper) FShaper.reset(new TShaper(SourceFont));
  FontData.clear();
  const DWORD ttcf = 0x66637474;  // "ttcf": the whole collection when the face comes from one
  DWORD table = ttcf;
  DWORD size = GetFontData(FShaper->DC, table, 0, nullptr, 0);
  if (size == GDI_ERROR) {
    table = 0;
    size = GetFontData(FShaper->DC, table, 0, nullptr, 0);
  }
  if (size == GDI_ERROR || size == 0) return;
  FontData.resize(size);
  if (GetFontData(FShaper->DC, table, 0, FontData.data(), size) != size) {
    FontData.clear();
    return;
  }
  LoadFace();
}

bool TfrxPDFFont::CoversText(StringView text) {
  GetFontFile();
  if (ttf == nullptr) return true;  // nothing to tell by: keep the font
  // Every memo asks: the characters found once are remembered.
  if (FCovered.empty()) FCovered.assign(0x10000, 0);
  for (Char c : text) {
    if (FCovered[c]) continue;
    if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0x200B && c <= 0x200F) ||
        (c >= 0x202A && c <= 0x202E) || c == 0xFEFF)
      continue;
    if (ttf->GlyphOfCharacter(c) == 0) return false;
    FCovered[c] = 1;
  }
  return true;
}

const TFont& TfrxPDFExport::TextFont(const TFont& font, StringView text, TFont& linked) {
  TfrxPDFFont* own = FontOf(font);
  if (own->CoversText(text)) return font;
  // The links of the face the font is measured in (Arial for a bitmap face).
  const String& measured = own->SourceFont.Name();
  std::vector<String> faces = LinkedFaces(measured);
  if (faces.empty()) faces = LinkedFaces(RealFaceName(measured));
  for (const String& face : faces) {
    linked.Assign(&font);
    linked.SetName(face);
    if (FontOf(linked)->CoversText(text)) return linked;
  }
  return font;
}

const TfrxPDFGlyphLine& TfrxPDFFont::RemapString(StringView text, bool rtl) {
  LastRemappedStrWidth = 0;
  LastRemappedStrSpacesCount = 0;
  TfrxPDFGlyphLine& result = FLine;
  result.Glyphs.clear();
  result.SpaceAfter.clear();
  if (text.empty()) return result;
  if (!FShaper) FShaper.reset(new TShaper(SourceFont));
  GetFontFile();  // before the glyphs are recorded: the face's cmap judges them
  TShapedText& shaped = FShaper->Shaped;
  TShapingFailure failure;
  // Tj draws each glyph at its own advance, so the shaper's placing is not wanted.
  if (!ShapeText(FShaper->DC, FShaper->Cache, text, rtl, shaped, failure, false))
    throw ShapingError(SourceFont, text, failure.Step, failure.Result);
  for (const TShapedRun& run : shaped.Runs) {
    const auto glyphCount = run.Glyphs.size();
    // A cluster's characters go to its first glyph (the one the cluster map names); its other
    // glyphs stand for no character of their own.
    std::vector<String> glyphChars(glyphCount);
    std::vector<bool> space(glyphCount);
    // A right-to-left run is written in visual order, and readers turn the whole run around,
    // the characters of a ligature included: its characters are listed in that order too.
    for (int c = 0; c < run.Length; ++c) {
      std::size_t g = run.Clusters[static_cast<std::size_t>(c)];
      if (g >= glyphCount) continue;
      Char ch = text[static_cast<std::size_t>(run.Start + c)];
      if (run.RightToLeft) {
        glyphChars[g].insert(glyphChars[g].begin(), ch);
      } else {
        glyphChars[g] += ch;
      }
      if (ch == u' ') {
        space[g] = true;
        ++LastRemappedStrSpacesCount;
      }
    }
    for (std::size_t g = 0; g < glyphCount; ++g) {
      const int advance = FShaper->Advance(run.Glyphs[g]);
      LastRemappedStrWidth += advance;
      AddGlyph(run.Glyphs[g], advance, glyphChars[g]);
      result.Glyphs.push_back(run.Glyphs[g]);
      result.SpaceAfter.push_back(space[g]);
    }
  }
  return result;
}
