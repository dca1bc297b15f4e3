// The shaper over the system's script processor (itemize, bidirectional layout, shape, place), and
// the system's font links.
#include "base/text_shaping_win.h"

#include <algorithm>
#include <cwchar>

#include "base/win_text.h"

int TShapedText::Width() const {
  int width = 0;
  for (const TShapedRun& run : Runs)
    for (int advance : run.Advances) width += advance;
  return width;
}

namespace {

bool Invisible(Char c) {
  return c < 0x20 || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || c == 0xFEFF;
}

bool Surrogate(Char c) { return c >= 0xD800 && c <= 0xDFFF; }

// Shapes one item into `run` and places it when asked; the arrays start at sizes the processor's
// documentation suggests and grow when it asks.
bool ShapeItem(HDC dc, SCRIPT_CACHE& cache, const wchar_t* chars, TShapedRun& run, bool place,
               TShapingFailure& failure) {
  const auto length = static_cast<size_t>(run.Length);
  run.Glyphs.resize(length * 3 / 2 + 16);
  run.Clusters.resize(length);
  std::vector<SCRIPT_VISATTR> visAttr(run.Glyphs.size());
  int glyphCount = 0;
  HRESULT hr;
  for (;;) {
    hr = ScriptShape(dc, &cache, chars + run.Start, run.Length, static_cast<int>(run.Glyphs.size()),
                     &run.Analysis, run.Glyphs.data(), run.Clusters.data(), visAttr.data(), &glyphCount);
    if (hr == E_OUTOFMEMORY) {
      run.Glyphs.resize(run.Glyphs.size() * 2);
      visAttr.resize(run.Glyphs.size());
    } else if (hr == USP_E_SCRIPT_NOT_IN_FONT && run.Analysis.eScript != SCRIPT_UNDEFINED) {
      // The font's own glyphs, without the script's shaping.
      run.Analysis.eScript = SCRIPT_UNDEFINED;
    } else {
      break;
    }
  }
  if (FAILED(hr)) {
    failure = {"ScriptShape", hr};
    return false;
  }
  run.Glyphs.resize(static_cast<size_t>(glyphCount));
  run.RightToLeft = run.Analysis.fRTL != 0;
  if (!place) {
    run.Advances.clear();
    run.Offsets.clear();
    return true;
  }
  run.Advances.resize(static_cast<size_t>(glyphCount));
  run.Offsets.resize(static_cast<size_t>(glyphCount));
  ABC abc{};
  hr = ScriptPlace(dc, &cache, run.Glyphs.data(), glyphCount, visAttr.data(), &run.Analysis,
                   run.Advances.data(), run.Offsets.data(), &abc);
  if (FAILED(hr)) {
    failure = {"ScriptPlace", hr};
    return false;
  }
  return true;
}

}  // namespace

bool TextNeedsShaping(StringView text) {
  if (std::all_of(text.begin(), text.end(), [](Char c) { return c < 0x300; })) return false;
  if (std::any_of(text.begin(), text.end(), Surrogate)) return true;
  return ScriptIsComplex(reinterpret_cast<const WCHAR*>(text.data()), static_cast<int>(text.size()),
                         SIC_COMPLEX) == S_OK;
}

bool ShapeText(HDC dc, SCRIPT_CACHE& cache, StringView text, bool rightToLeft, TShapedText& shaped,
               TShapingFailure& failure, bool place) {
  shaped.Runs.clear();
  if (text.empty()) return true;
  const auto length = static_cast<int>(text.size());
  const auto* chars = reinterpret_cast<const wchar_t*>(text.data());
  SCRIPT_CONTROL control{};
  SCRIPT_STATE state{};
  state.uBidiLevel = rightToLeft ? 1 : 0;
  std::vector<SCRIPT_ITEM> items(static_cast<size_t>(length) + 2);
  int itemCount = 0;
  HRESULT hr;
  while ((hr = ScriptItemize(chars, length, static_cast<int>(items.size()) - 1, &control, &state,
                             items.data(), &itemCount)) == E_OUTOFMEMORY)
    items.resize(items.size() * 2);
  if (FAILED(hr)) {
    failure = {"ScriptItemize", hr};
    return false;
  }
  std::vector<BYTE> levels(static_cast<size_t>(itemCount));
  for (size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<BYTE>(items[i].a.s.uBidiLevel);
  std::vector<int> visualToLogical(static_cast<size_t>(itemCount));
  hr = ScriptLayout(itemCount, levels.data(), visualToLogical.data(), nullptr);
  if (FAILED(hr)) {
    failure = {"ScriptLayout", hr};
    return false;
  }
  shaped.Runs.resize(static_cast<size_t>(itemCount));
  for (size_t v = 0; v < shaped.Runs.size(); ++v) {
    const auto logical = static_cast<size_t>(visualToLogical[v]);
    TShapedRun& run = shaped.Runs[v];
    run.Start = items[logical].iCharPos;
    run.Length = items[logical + 1].iCharPos - run.Start;
    run.Analysis = items[logical].a;
    if (!ShapeItem(dc, cache, chars, run, place, failure)) return false;
  }
  return true;
}

bool ShapeText(HDC dc, StringView text, bool rightToLeft, TShapedText& shaped) {
  SCRIPT_CACHE cache = nullptr;
  TShapingFailure failure;
  const bool ok = ShapeText(dc, cache, text, rightToLeft, shaped, failure);
  if (cache != nullptr) ScriptFreeCache(&cache);
  return ok;
}

void ShapedCharacterWidths(const TShapedText& shaped, size_t length, std::vector<int>& widths) {
  widths.assign(length, 0);
  for (const TShapedRun& run : shaped.Runs) {
    // A cluster owns the glyphs from its first one up to the next cluster's first, in either
    // direction: the starts, in ascending order, cut the glyph array into the clusters.
    std::vector<WORD> starts(run.Clusters.begin(), run.Clusters.end());
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const auto glyphCount = static_cast<WORD>(run.Glyphs.size());
    std::vector<bool> given(starts.size());
    for (int c = 0; c < run.Length; ++c) {
      const WORD first = run.Clusters[static_cast<size_t>(c)];
      const auto k = static_cast<size_t>(std::lower_bound(starts.begin(), starts.end(), first) - starts.begin());
      if (given[k]) continue;
      given[k] = true;
      const WORD end = k + 1 < starts.size() ? starts[k + 1] : glyphCount;
      int width = 0;
      for (WORD g = first; g < end && g < glyphCount; ++g) width += run.Advances[g];
      widths[static_cast<size_t>(run.Start + c)] = width;
    }
  }
}

bool FontCoversText(HDC dc, StringView text) {
  std::vector<WORD> glyphs(text.size());
  if (GetGlyphIndicesW(dc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()),
                       glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
    return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (glyphs[i] == 0xFFFF && !Invisible(text[i]) && !Surrogate(text[i])) return false;
  return true;
}

std::vector<String> LinkedFaces(const String& name) {
  std::vector<String> faces;
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink",
                    0, KEY_READ, &key) != ERROR_SUCCESS)
    return faces;
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, Wide(name), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_MULTI_SZ) {
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 2);
    if (RegQueryValueExW(key, Wide(name), nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size) == ERROR_SUCCESS) {
      // Each entry is "file,face[,scaling]".
      for (const wchar_t* p = data.data(); *p != 0; p += std::wcslen(p) + 1) {
        const String entry = FromWide(p);
        const size_t comma = entry.find(u',');
        if (comma == String::npos) continue;
        String face = entry.substr(comma + 1, entry.find(u',', comma + 1) - comma - 1);
        if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(std::move(face));
      }
    }
  }
  RegCloseKey(key);
  return faces;
}

String RealFaceName(const String& name) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, Wide(name));
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return FromWide(face);
}
