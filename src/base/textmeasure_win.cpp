// Win side of text measuring: GDI on a memory context compatible with the screen, one per thread
// and kept, since measuring is frequent and contexts are not shared between threads.
#include <windows.h>

#include <algorithm>
#include <unordered_map>

#include "base/text_shaping_win.h"
#include "base/textmeasure.h"
#include "base/win_text.h"

namespace {

class TMeasuringContext {
 public:
  TMeasuringContext() : FDC(::CreateCompatibleDC(nullptr)) {
    if (FDC == nullptr) throw EOutOfResources(u"Out of system resources");
  }
  ~TMeasuringContext() { ::DeleteDC(FDC); }
  TMeasuringContext(const TMeasuringContext&) = delete;
  TMeasuringContext& operator=(const TMeasuringContext&) = delete;

  HDC DC() const { return FDC; }

 private:
  HDC FDC;
};

TMeasuringContext& Context() {
  thread_local TMeasuringContext context;
  return context;
}

// Shaped widths of each character, summed up; false when the shaper cannot shape the text.
bool MeasureShaped(HDC dc, StringView text, std::vector<std::int32_t>& extents) {
  TShapedText shaped;
  if (!ShapeText(dc, text, false, shaped)) return false;
  std::vector<int> widths;
  ShapedCharacterWidths(shaped, text.size(), widths);
  std::int32_t total = 0;
  for (size_t i = 0; i < text.size(); ++i) extents[i] = total += widths[i];
  return true;
}

}  // namespace

TSize MeasureText(TFont& font, StringView text) {
  TMeasuringContext& context = Context();
  HGDIOBJ old = ::SelectObject(context.DC(), font.Handle());
  SIZE size{};
  BOOL ok = ::GetTextExtentPoint32W(context.DC(), reinterpret_cast<const wchar_t*>(text.data()),
                                    static_cast<int>(text.size()), &size);
  ::SelectObject(context.DC(), old);
  if (!ok) throw EOutOfResources(u"Out of system resources");
  return {size.cx, size.cy};
}

void MeasureTextExtents(TFont& font, StringView text, std::vector<std::int32_t>& extents) {
  extents.resize(text.size());
  if (text.empty()) return;
  TMeasuringContext& context = Context();
  HGDIOBJ old = ::SelectObject(context.DC(), font.Handle());
  if (TextNeedsShaping(text) && MeasureShaped(context.DC(), text, extents)) {
    ::SelectObject(context.DC(), old);
    return;
  }
  SIZE size{};
  static_assert(sizeof(std::int32_t) == sizeof(INT));
  BOOL ok = ::GetTextExtentExPointW(context.DC(), reinterpret_cast<const wchar_t*>(text.data()),
                                    static_cast<int>(text.size()), 0, nullptr,
                                    reinterpret_cast<INT*>(extents.data()), &size);
  ::SelectObject(context.DC(), old);
  if (!ok) throw EOutOfResources(u"Out of system resources");
}

namespace {

bool CoveredIn(TFont& font, StringView text) {
  HDC dc = Context().DC();
  HGDIOBJ old = ::SelectObject(dc, font.Handle());
  const bool covered = FontCoversText(dc, text);
  ::SelectObject(dc, old);
  return covered;
}

// The faces linked to a font's name, or to the face standing in for it.
const std::vector<String>& LinksOf(const String& name) {
  const std::vector<String>& faces = LinkedFaces(name);
  return faces.empty() ? LinkedFaces(RealFaceName(name)) : faces;
}

String ChooseFace(TFont& font, StringView text) {
  if (CoveredIn(font, text)) return font.Name();
  // A bold or italic face reaches the faces linked to its family as the regular one does: the
  // system's own linking does not always follow the style.
  for (const String& face : LinksOf(font.Name())) {
    TFont probe;
    probe.Assign(&font);
    probe.SetName(face);
    if (CoveredIn(probe, text)) return face;
  }
  return font.Name();
}

}  // namespace

// Chosen once for each font and set of characters: the layout asks at every SetText of a memo, and
// probing a face selects it and looks up every character of the text in it.
String TextFace(TFont& font, StringView text) {
  if (std::all_of(text.begin(), text.end(), [](Char c) { return c < 0x300; })) return font.Name();
  String key = font.Name();
  key += u'\0';
  key += static_cast<Char>(font.Style().Mask());
  key += static_cast<Char>(font.Charset());
  const size_t characters = key.size();
  key.append(text.begin(), text.end());
  std::sort(key.begin() + static_cast<std::ptrdiff_t>(characters), key.end());
  key.erase(std::unique(key.begin() + static_cast<std::ptrdiff_t>(characters), key.end()), key.end());
  thread_local std::unordered_map<String, String> chosen;
  auto found = chosen.find(key);
  if (found != chosen.end()) return found->second;
  // Past this many the memory starts again: a long report's names cannot grow it without end.
  if (chosen.size() >= 4096) chosen.clear();
  return chosen.emplace(std::move(key), ChooseFace(font, text)).first->second;
}
