// Memo strings: a UTF-16 string list with its own line splitting and plain UTF-16 files, and the
// mapping of font character sets to code pages and locales for text in other code pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/stringlist.h"

// Lines with an object each (not owned). Reading out of range gives "" or nullptr instead of an
// error; Insert and Put replace the line at an index below Count and append at Count.
// Stored descriptions hold the lines as "UTF8W"; the older "UTF8" (UTF-8 bytes) and "Strings"
// (8-bit values in the system's ANSI code page) forms are still read.
class TfrxWideStrings : public TStrings {
  VELMORA_CLASS(TfrxWideStrings, TStrings)

 public:
  TfrxWideStrings() = default;
  ~TfrxWideStrings() override;

  void DefineProperties(TFiler& filer) override;

  void InsertObject(int index, const String& s, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;
  // Exact, case-sensitive comparison.
  int IndexOf(const String& s) const override;
  // The line at `index` (below Count) without a copy.
  const String& Line(int index) const { return FWideStringList[static_cast<size_t>(index)].FString; }

  // Every line followed by CR LF.
  String Text() const;
  // The same appended to `out`, which keeps its room: memos save their text per record.
  void AppendText(String& out) const;
  // Whether Text() would equal `text`, without making it.
  bool TextEquals(StringView text) const;
  // Lines end at CR LF, CR, LF or U+2028; a NUL ends the text.
  void SetText(const String& text);

  // From the position to the end: UTF-16 after its byte-order mark, else decoded as string lists
  // decode files (UTF-8 when valid, else the ANSI code page).
  void LoadFromStream(TStream& stream);
  // From the position to the end as UTF-16 little-endian without a byte-order mark.
  void LoadFromWStream(TStream& stream);
  void LoadFromFile(const String& fileName);
  // The text as UTF-16 little-endian without a byte-order mark.
  void SaveToStream(TStream& stream) const;
  void SaveToFile(const String& fileName) const;

 protected:
  int GetCount() const override { return static_cast<int>(FWideStringList.size()); }
  String Get(int index) const override;
  void Put(int index, const String& s) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* object) override;

 private:
  struct TWideItem {
    String FString;
    TObject* FObject = nullptr;
  };
  std::vector<TWideItem> FWideStringList;
};

// The ANSI code page of a Windows font character set: the system's for the default set (1),
// 2 (the Macintosh code page) for the Macintosh set (77), 1 (the OEM code page) for the OEM set
// (255). A character set without a code page raises EOSError.
std::uint32_t CharSetToCodePage(std::uint8_t charset);
// A code page of 0 means the character set's.
String AnsiToUnicodeText(std::string_view text, std::uint8_t charset, std::uint32_t codePage = 0);
std::string UnicodeToAnsiText(StringView text, std::uint8_t charset, std::uint32_t codePage = 0);
// The Windows locale identifier of a character set, else the thread's locale.
std::uint32_t CharSetToLocale(std::uint8_t charset);
// The calling thread's locale identifier (1033 on host).
std::uint32_t ThreadLocale();
