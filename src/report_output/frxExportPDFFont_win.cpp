// The win side of the PDF export's fonts: text shaped by the system's script processor (itemize,
// bidirectional layout, shape, place), glyphs mapped to their characters through the shaper's
// cluster map, and the font program and outline metrics read from the system.
#include "report_output/frxExportPDFFont.h"

#include <usp10.h>

#include <algorithm>

#include "report_output/frxExportPDF.h"
#include "report_output/truetype_collection.h"
#include "ui/win32.h"

struct TfrxPDFFont::TShaper {
  HDC DC = nullptr;
  HFONT Font = nullptr;
  HGDIOBJ OldFont = nullptr;
  SCRIPT_CACHE Cache = nullptr;
  // Glyph (low 16 bits) and advance (high 16 bits) of each character of text that needs no
  // shaping, as the shaper gives them; kUnknown until first met.
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFF;
  std::vector<std::uint32_t> Simple;
  // The code of each such character's glyph once the font has recorded it; kUnknown before.
  std::vector<std::uint32_t> SimpleCodes;

  // The glyph and advance of a character in text without complex scripts.
  std::uint32_t SimpleGlyph(Char c) {
    if (Simple.empty()) Simple.assign(0x10000, kUnknown);
    std::uint32_t& entry = Simple.data()[c];
    if (entry == kUnknown) {
      WORD glyph = 0;
      WCHAR wc = c;
      if (GetGlyphIndicesW(DC, &wc, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR || glyph == 0xFFFF)
        glyph = 0;
      ABC abc{};
      int advance = 0;
      if (SUCCEEDED(ScriptGetGlyphABCWidth(DC, &Cache, glyph, &abc)))
        advance = abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
      entry = glyph | (static_cast<std::uint32_t>(std::clamp(advance, 0, 0xFFFE)) << 16);
    }
    return entry;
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

const TfrxPDFGlyphLine& TfrxPDFFont::RemapString(StringView text, bool rtl) {
  LastRemappedStrWidth = 0;
  LastRemappedStrSpacesCount = 0;
  TfrxPDFGlyphLine& result = FLine;
  // The simple path below overwrites the arrays at the text's length; the shaping path appends.
  auto clear = [&] {
    result.Glyphs.clear();
    result.Codes.clear();
    result.SpaceAfter.clear();
  };
  if (text.empty()) {
    clear();
    return result;
  }
  if (!FShaper) FShaper.reset(new TShaper(SourceFont));
  GetFontFile();
  if (UsedAlphabet.empty() && ttf == nullptr) CompactCodes = false;  // no program to embed
  result.IdentityCodes = !CompactCodes;
  const int length = static_cast<int>(text.size());
  const auto* chars = reinterpret_cast<const WCHAR*>(text.data());

  // Left-to-right text without complex scripts shapes one glyph per character, as the shaper
  // itself does it: those glyphs and advances are kept per character.
  // Latin letters, digits and signs below the combining marks need no asking.
  const bool latin = std::all_of(text.begin(), text.end(), [](Char c) { return c >= 0x20 && c < 0x300; });
  if (!rtl && (latin || (ScriptIsComplex(chars, length, SIC_COMPLEX) == S_FALSE &&
                         std::none_of(text.begin(), text.end(), [](Char c) { return c >= 0xD800 && c <= 0xDFFF; })))) {
    // Every glyph of every list line comes this way: plain arrays, written in place.
    result.Glyphs.resize(text.size());
    result.Codes.resize(text.size());
    result.SpaceAfter.resize(text.size());
    std::vector<std::uint32_t>& codes = FShaper->SimpleCodes;
    if (codes.empty()) codes.assign(0x10000, TShaper::kUnknown);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const Char c = text[i];
      std::uint32_t entry = FShaper->SimpleGlyph(c);
      auto glyph = static_cast<std::uint16_t>(entry & 0xFFFF);
      int advance = static_cast<int>(entry >> 16);
      LastRemappedStrWidth += advance;
      std::uint32_t& code = codes.data()[c];
      if (code == TShaper::kUnknown) code = AddGlyph(glyph, advance, StringView(&c, 1));
      result.Codes.data()[i] = code;
      result.Glyphs.data()[i] = glyph;
      result.SpaceAfter.data()[i] = c == u' ';
      if (c == u' ') ++LastRemappedStrSpacesCount;
    }
    GetFontFile();
    return result;
  }

  clear();
  // Runs of one script, from arrays sized from the text and grown when the processor asks.
  SCRIPT_CONTROL control{};
  SCRIPT_STATE state{};
  state.uBidiLevel = rtl ? 1 : 0;
  std::vector<SCRIPT_ITEM> items(static_cast<std::size_t>(length) + 2);
  int itemCount = 0;
  HRESULT hr;
  while ((hr = ScriptItemize(chars, length, static_cast<int>(items.size()) - 1, &control, &state,
                             items.data(), &itemCount)) == E_OUTOFMEMORY)
    items.resize(items.size() * 2);
  if (FAILED(hr)) throw ShapingError(SourceFont, text, "ScriptItemize", hr);

  std::vector<BYTE> levels(static_cast<std::size_t>(itemCount));
  for (int i = 0; i < itemCount; ++i) levels[static_cast<std::size_t>(i)] = static_cast<BYTE>(items[static_cast<std::size_t>(i)].a.s.uBidiLevel);
  std::vector<int> visualToLogical(static_cast<std::size_t>(itemCount));
  hr = ScriptLayout(itemCount, levels.data(), visualToLogical.data(), nullptr);
  if (FAILED(hr)) throw ShapingError(SourceFont, text, "ScriptLayout", hr);

  for (int v = 0; v < itemCount; ++v) {
    const SCRIPT_ITEM& item = items[static_cast<std::size_t>(visualToLogical[static_cast<std::size_t>(v)])];
    const int start = item.iCharPos;
    const int end = items[static_cast<std::size_t>(visualToLogical[static_cast<std::size_t>(v)]) + 1].iCharPos;
    const int runLength = end - start;
    SCRIPT_ANALYSIS analysis = item.a;
    std::vector<WORD> glyphs(static_cast<std::size_t>(runLength) * 3 / 2 + 16);
    std::vector<WORD> clusters(static_cast<std::size_t>(runLength));
    std::vector<SCRIPT_VISATTR> visAttr(glyphs.size());
    int glyphCount = 0;
    for (;;) {
      hr = ScriptShape(FShaper->DC, &FShaper->Cache, chars + start, runLength,
                       static_cast<int>(glyphs.size()), &analysis, glyphs.data(), clusters.data(),
                       visAttr.data(), &glyphCount);
      if (hr == E_OUTOFMEMORY) {
        glyphs.resize(glyphs.size() * 2);
        visAttr.resize(glyphs.size());
      } else if (hr == USP_E_SCRIPT_NOT_IN_FONT && analysis.eScript != SCRIPT_UNDEFINED) {
        // The font's own glyphs, without the script's shaping.
        analysis.eScript = SCRIPT_UNDEFINED;
      } else {
        break;
      }
    }
    if (FAILED(hr)) throw ShapingError(SourceFont, text, "ScriptShape", hr);
    std::vector<int> advances(static_cast<std::size_t>(glyphCount));
    std::vector<GOFFSET> offsets(static_cast<std::size_t>(glyphCount));
    ABC abc{};
    hr = ScriptPlace(FShaper->DC, &FShaper->Cache, glyphs.data(), glyphCount, visAttr.data(),
                     &analysis, advances.data(), offsets.data(), &abc);
    if (FAILED(hr)) throw ShapingError(SourceFont, text, "ScriptPlace", hr);

    // A cluster's characters go to its first glyph (the one the cluster map names); its other
    // glyphs stand for no character of their own.
    std::vector<String> glyphChars(static_cast<std::size_t>(glyphCount));
    std::vector<bool> space(static_cast<std::size_t>(glyphCount));
    // A right-to-left run is written in visual order, and readers turn the whole run around,
    // the characters of a ligature included: its characters are listed in that order too.
    const bool rtlRun = analysis.fRTL != 0;
    for (int c = 0; c < runLength; ++c) {
      std::size_t g = clusters[static_cast<std::size_t>(c)];
      if (g >= glyphChars.size()) continue;
      Char ch = text[static_cast<std::size_t>(start + c)];
      if (rtlRun) {
        glyphChars[g].insert(glyphChars[g].begin(), ch);
      } else {
        glyphChars[g] += ch;
      }
      if (ch == u' ') {
        space[g] = true;
        ++LastRemappedStrSpacesCount;
      }
    }
    for (int g = 0; g < glyphCount; ++g) {
      const auto gi = static_cast<std::size_t>(g);
      LastRemappedStrWidth += advances[gi];
      result.Codes.push_back(AddGlyph(glyphs[gi], advances[gi], glyphChars[gi]));
      result.Glyphs.push_back(glyphs[gi]);
      result.SpaceAfter.push_back(space[gi]);
    }
  }
  GetFontFile();
  return result;
}
