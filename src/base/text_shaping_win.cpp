// The shaper over the system's script processor (itemize, bidirectional layout, shape, place), and
// the system's font links.
#include "base/text_shaping_win.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <unordered_map>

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

// Items shaped before, by face, analysis and text. Shaping is the costly step of the text path and
// takes the same items again and again: a memo's text is shaped by the layout, on the screen and by
// the export, and the words of a list come back line after line. The glyphs a face substitutes do
// not depend on its size, so the key leaves the size out; placing, which does, is not kept.
class TShapedItems {
 public:
  struct TItem {
    SCRIPT_ANALYSIS Analysis{};  // as shaping left it (a script the font lacks becomes undefined)
    std::vector<WORD> Glyphs, Clusters;
    std::vector<SCRIPT_VISATTR> VisAttr;
  };

  // What a face gives the characters below U+0100 when it substitutes no glyph: each one's glyph
  // as the shaper gives it (0 for a character to leave to the shaper). Empty for other faces.
  using TPlainGlyphs = std::vector<WORD>;

  // Past this many items the memory starts again, so that a long export cannot grow it without end.
  static constexpr size_t kCapacity = 8192;

  bool Keep = true;

  // The face of the font selected into `dc`: all of its description that chooses the glyphs.
  void SetFace(HDC dc) {
    LOGFONTW font{};
    ::GetObjectW(::GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
    FFace.assign(reinterpret_cast<const Char*>(font.lfFaceName));
    FFace += static_cast<Char>(font.lfWeight);
    FFace += static_cast<Char>(font.lfItalic);
    FFace += static_cast<Char>(font.lfCharSet);
    FFace += static_cast<Char>(font.lfPitchAndFamily);
    FFace += static_cast<Char>(font.lfOutPrecision);
  }

  // The face's plain glyphs, made by `make` at its first use.
  template <class F>
  const TPlainGlyphs& PlainGlyphs(F make) {
    auto found = FFaces.find(FFace);
    if (found == FFaces.end()) found = FFaces.emplace(FFace, make()).first;
    return found->second;
  }

  const TItem* Find(const wchar_t* chars, const TShapedRun& run) {
    MakeKey(chars, run);
    auto found = FItems.find(FKey);
    return found != FItems.end() ? &found->second : nullptr;
  }

  // After a Find that found nothing: kept under the key that Find made.
  const TItem& Add(TItem item) {
    if (FItems.size() >= kCapacity) FItems.clear();
    return FItems.emplace(FKey, std::move(item)).first->second;
  }

 private:
  void MakeKey(const wchar_t* chars, const TShapedRun& run) {
    static_assert(sizeof(SCRIPT_ANALYSIS) == 2 * sizeof(Char));
    FKey = FFace;
    FKey += u'\0';
    Char analysis[2];
    std::memcpy(analysis, &run.Analysis, sizeof analysis);
    FKey.append(analysis, 2);
    FKey.append(reinterpret_cast<const Char*>(chars + run.Start), static_cast<size_t>(run.Length));
  }

  String FFace, FKey;
  std::unordered_map<String, TItem> FItems;
  std::unordered_map<String, TPlainGlyphs> FFaces;
};

TShapedItems& ShapedItems() {
  thread_local TShapedItems items;
  return items;
}

// Shapes one item into `run` with the system's processor; the arrays start at sizes the
// processor's documentation suggests and grow when it asks.
bool ShapeItem(HDC dc, SCRIPT_CACHE& cache, const wchar_t* chars, TShapedRun& run,
               std::vector<SCRIPT_VISATTR>& visAttr, TShapingFailure& failure) {
  const auto length = static_cast<size_t>(run.Length);
  run.Glyphs.resize(length * 3 / 2 + 16);
  run.Clusters.resize(length);
  visAttr.resize(run.Glyphs.size());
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
  visAttr.resize(static_cast<size_t>(glyphCount));
  return true;
}

// The item's glyphs, from the items shaped before when they hold it, placed when asked. Without
// placing the run has no Advances or Offsets.
bool ShapeAndPlaceItem(HDC dc, SCRIPT_CACHE& cache, const wchar_t* chars, TShapedRun& run, bool place,
                       TShapingFailure& failure) {
  TShapedItems& items = ShapedItems();
  const TShapedItems::TItem* known = items.Keep ? items.Find(chars, run) : nullptr;
  TShapedItems::TItem shaped;
  if (known != nullptr) {
    run.Analysis = known->Analysis;
    run.Glyphs = known->Glyphs;
    run.Clusters = known->Clusters;
  } else {
    if (!ShapeItem(dc, cache, chars, run, shaped.VisAttr, failure)) return false;
    if (items.Keep) {
      shaped.Analysis = run.Analysis;
      shaped.Glyphs = run.Glyphs;
      shaped.Clusters = run.Clusters;
      known = &items.Add(std::move(shaped));
    }
  }
  run.RightToLeft = run.Analysis.fRTL != 0;
  if (!place) {
    run.Advances.clear();
    run.Offsets.clear();
    return true;
  }
  const std::vector<SCRIPT_VISATTR>& visAttr = known != nullptr ? known->VisAttr : shaped.VisAttr;
  const auto glyphCount = static_cast<int>(run.Glyphs.size());
  run.Advances.resize(run.Glyphs.size());
  run.Offsets.resize(run.Glyphs.size());
  ABC abc{};
  const HRESULT hr = ScriptPlace(dc, &cache, run.Glyphs.data(), glyphCount, visAttr.data(), &run.Analysis,
                                 run.Advances.data(), run.Offsets.data(), &abc);
  if (FAILED(hr)) {
    failure = {"ScriptPlace", hr};
    return false;
  }
  return true;
}

// The text itemized, ordered and shaped item by item by the system's processor.
bool ShapeBySystem(HDC dc, SCRIPT_CACHE& cache, StringView text, bool rightToLeft, TShapedText& shaped,
                   TShapingFailure& failure, bool place) {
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
    if (!ShapeAndPlaceItem(dc, cache, chars, run, place, failure)) return false;
  }
  return true;
}

// Whether the font selected into `dc` has a glyph substitution table with lookups in it: without
// one, the shaper gives each character the glyph of the font's character map, whatever its
// neighbours.
bool FontSubstitutes(HDC dc) {
  constexpr DWORD kGSUB = 0x42555347;  // "GSUB", as the system reads a table tag
  BYTE header[10];
  if (::GetFontData(dc, kGSUB, 0, header, sizeof header) != sizeof header) return false;
  const DWORD lookupList = (DWORD{header[8]} << 8) | header[9];
  BYTE count[2];
  if (lookupList == 0 || ::GetFontData(dc, kGSUB, lookupList, count, sizeof count) != sizeof count)
    return false;
  return count[0] != 0 || count[1] != 0;
}

// The plain glyphs of the face selected into `dc`, as the system's processor shapes a text of all
// the characters from U+0020 to U+00FF that are no controls: when the face substitutes nothing
// and each of them comes out as one glyph of its own. The soft hyphen is left to the shaper.
TShapedItems::TPlainGlyphs MakePlainGlyphs(HDC dc, SCRIPT_CACHE& cache) {
  TShapedItems::TPlainGlyphs none;
  if (FontSubstitutes(dc)) return none;
  String all;
  for (Char c = 0x20; c < 0x100; ++c)
    if (c < 0x7F || (c >= 0xA0 && c != 0xAD)) all += c;
  TShapedText shaped;
  TShapingFailure failure;
  std::vector<WORD> present(all.size());
  if (!ShapeBySystem(dc, cache, all, false, shaped, failure, false) ||
      ::GetGlyphIndicesW(dc, reinterpret_cast<const wchar_t*>(all.c_str()), static_cast<int>(all.size()),
                         present.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
    return none;
  TShapedItems::TPlainGlyphs glyphs(0x100, 0);
  for (const TShapedRun& run : shaped.Runs) {
    if (run.RightToLeft || run.Glyphs.size() != static_cast<size_t>(run.Length)) return none;
    for (int c = 0; c < run.Length; ++c) {
      if (run.Clusters[static_cast<size_t>(c)] != c) return none;
      const auto i = static_cast<size_t>(run.Start + c);
      if (present[i] != 0xFFFF) glyphs[all[i]] = run.Glyphs[static_cast<size_t>(c)];
    }
  }
  return glyphs;
}

// A left-to-right text of characters below U+0100 in a face that substitutes nothing, as one run
// of the face's plain glyphs: what the system's processor gives it, without itemizing it. False
// when the text or the face is not such.
bool ShapePlain(HDC dc, SCRIPT_CACHE& cache, StringView text, TShapedText& shaped) {
  const TShapedItems::TPlainGlyphs& glyphs =
      ShapedItems().PlainGlyphs([&] { return MakePlainGlyphs(dc, cache); });
  if (glyphs.empty()) return false;
  for (Char c : text)
    if (c >= 0x100 || glyphs[c] == 0) return false;
  shaped.Runs.resize(1);
  TShapedRun& run = shaped.Runs[0];
  run.Start = 0;
  run.Length = static_cast<int>(text.size());
  run.RightToLeft = false;
  run.Analysis = SCRIPT_ANALYSIS{};
  run.Glyphs.resize(text.size());
  run.Clusters.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    run.Glyphs[i] = glyphs[text[i]];
    run.Clusters[i] = static_cast<WORD>(i);
  }
  run.Advances.clear();
  run.Offsets.clear();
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
  if (ShapedItems().Keep) {
    ShapedItems().SetFace(dc);
    // Placed glyphs are kerned item by item: a run of a whole line would kern across the items.
    if (!place && !rightToLeft && ShapePlain(dc, cache, text, shaped)) return true;
  }
  return ShapeBySystem(dc, cache, text, rightToLeft, shaped, failure, place);
}

bool ShapeText(HDC dc, StringView text, bool rightToLeft, TShapedText& shaped) {
  SCRIPT_CACHE cache = nullptr;
  TShapingFailure failure;
  const bool ok = ShapeText(dc, cache, text, rightToLeft, shaped, failure);
  if (cache != nullptr) ScriptFreeCache(&cache);
  return ok;
}

void KeepShapedItems(bool keep) {
  ShapedItems().Keep = keep;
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

namespace {

std::vector<String> ReadLinkedFaces(const String& name) {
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

String ReadRealFaceName(const String& name) {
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

// Each name's answer, asked of the system once: the links and replacements stay as they are while
// the program runs, and every memo whose font lacks characters of its text asks for them.
template <class T>
const T& Remembered(const String& name, T (*read)(const String&)) {
  thread_local std::unordered_map<String, T> known;
  auto found = known.find(name);
  if (found == known.end()) found = known.emplace(name, read(name)).first;
  return found->second;
}

}  // namespace

const std::vector<String>& LinkedFaces(const String& name) { return Remembered(name, ReadLinkedFaces); }

const String& RealFaceName(const String& name) { return Remembered(name, ReadRealFaceName); }
