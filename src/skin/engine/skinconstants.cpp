// The portable decisions behind the library's start-up values: the version level rule and the
// table of captions with their sources, added texts and fallbacks.
#include "skin/engine/skinconstants.h"

std::int32_t VersionLevelOf(std::uint32_t major, std::uint32_t minor) {
  if (major > 6 || (major == 6 && minor == 2)) return 8;
  return static_cast<std::int32_t>(major);
}

TRect BuildRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  return {left, top, right, bottom};
}

namespace {

// One caption: from a system library's string table (empty library: from the program alone),
// the text added to a string found there, and the fallback: the program's own string, or with
// FallbackIsText the text itself.
struct TCaptionRow {
  StringView Library;
  std::uint32_t Number;
  StringView Added;
  StringView Text;  // the program's own string, or the fallback text
  bool FallbackIsText;
};

constexpr TCaptionRow CaptionRows[SkinCaptionCount] = {
    {u"user32.dll", 800, u"", u"OK", false},
    {u"user32.dll", 801, u"", u"Cancel", false},
    {u"user32.dll", 808, u"", u"&Help", false},
    {u"user32.dll", 905, u"", u"Close", false},
    {u"colorui.dll", 1810, u"", u"Add to custom colors set", false},
    {u"shell32.dll", 4151, u"", u"Define colors", false},
    {u"shell32.dll", 31153, u":", u"Additional colors :", false},
    {u"shell32.dll", 16514, u" - ", u"Decimal - ", false},
    {u"shell32.dll", 33015, u":", u"Root:", true},
    {u"shell32.dll", 4151, u"", u"Create", false},
    {u"comctl32.dll", 33056, u"", u"Restore", false},
    {u"comctl32.dll", 32768, u"", u"Size", false},
    {u"comctl32.dll", 32784, u"", u"Move", false},
    {u"comctl32.dll", 32816, u"", u"Maximize", false},
    {u"comctl32.dll", 32800, u"", u"Minimize", false},
    {u"", 0, u"", u"Calculator", true},
    {u"comdlg32.dll", 436, u"", u"File open", false},
    {u"comdlg32.dll", 439, u"", u"Select directory", false},
    {u"comdlg32.dll", 1049, u":", u"Red :", false},
    {u"comdlg32.dll", 1042, u":", u"Green :", false},
    {u"comdlg32.dll", 1052, u":", u"Blue :", false},
    {u"compstui.dll", 64744, u"", u"Color", false},
    {u"", 0, u"", u"Hex - ", false},
    {u"inetres.dll", 1175, u"", u"Font", false},
    {u"inetres.dll", 5273, u":", u"Font color:", true},
    {u"", 0, u"", u"Invalid date", false},
    {u"", 0, u"", u"Available styles", false},
    {u"", 0, u"", u"(internal)", false},
    {u"", 0, u"", u"Directory with skins:", false},
    {u"", 0, u"", u"Select skin", false},
    {u"", 0, u"", u"Skin preview", false},
    {u"", 0, u"", u"TsFrameAdapter adapter must be placed on the handled frame", false},
};

}  // namespace

StringView OwnCaptionText(int caption) {
  if (caption < 1 || caption > SkinCaptionCount) return {};
  return CaptionRows[caption - 1].FallbackIsText ? StringView() : CaptionRows[caption - 1].Text;
}

void LoadSkinCaptions(TCaptionStrings& strings) {
  auto fallback = [&](int n) {
    const TCaptionRow& row = CaptionRows[n - 1];
    return row.FallbackIsText ? String(row.Text) : strings.OwnString(n);
  };
  std::uintptr_t library = 0;
  StringView loaded;
  for (int n = 1; n <= SkinCaptionCount; ++n) {
    const TCaptionRow& row = CaptionRows[n - 1];
    // Each library serves its group of consecutive rows and is freed after it.
    if (row.Library != loaded) {
      if (library != 0) strings.FreeLibrary(library);
      library = row.Library.empty() ? 0 : strings.LoadLibrary(row.Library);
      loaded = row.Library;
    }
    if (row.Library.empty()) {
      String own = fallback(n);
      // The invalid-date caption keeps its text even when the program's table lacks it.
      SkinCaptions[n] = own.empty() && n == 26 ? String(row.Text) : own;
      continue;
    }
    if (library == 0) continue;  // the library did not load: the caption stays empty
    String text = strings.LoadString(library, row.Number);
    SkinCaptions[n] = text.empty() ? fallback(n) : text + String(row.Added);
  }
  if (library != 0) strings.FreeLibrary(library);
}
