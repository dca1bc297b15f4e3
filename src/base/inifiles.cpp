// INI files: the typed reads and writes shared by every kind, the in-memory model of an INI text
// (kept line by line so that comments and layout survive a rewrite), and the two file classes.
#include "base/inifiles.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/codepages.h"
#include "base/datetime.h"
#include "base/files.h"
#include "base/numbers.h"
#include "base/stringlist.h"
#include "base/strutils.h"

// An INI text: the lines before the first section header, then each section with its lines.
// Key lines are held as name and value (trimmed, as they are read); every other line as written.
class TIniContent {
 public:
  // FSections is never empty: element 0 holds the lines before the first header and has no name,
  // and Clear restores exactly that one element.
  TIniContent() { FSections.push_back({}); }

  // A missing file gives an empty text in no particular encoding.
  void LoadFile(const String& fileName);
  // Raises EFCreateError when the file cannot be written.
  void SaveFile(const String& fileName) const;
  void SetLines(const TStrings& lines);
  void GetLines(TStrings& lines) const;
  // Keeps the encoding, for the file that is to be written.
  void Clear() { FSections.assign(1, {}); }

  // The pointer points into the stored line, so it stays valid only until the content is next
  // changed.
  const String* Find(StringView section, StringView ident) const;
  bool HasSection(StringView section) const { return FindSection(section) != nullptr; }
  void Write(const String& section, const String& ident, const String& value);
  void KeyNames(StringView section, TStrings& strings) const;
  void KeyValues(StringView section, TStrings& strings) const;
  void SectionNames(TStrings& strings) const;
  // Both remove every occurrence; true when something was removed.
  bool EraseSection(StringView section);
  bool DeleteKey(StringView section, StringView ident);

 private:
  // IsKey false means Text is the raw, untrimmed line and Value is empty; GetLines writes such a
  // line back exactly as it was read.
  struct TLine {
    bool IsKey;
    String Text;  // the whole line, or the key's name
    String Value;
  };
  struct TSection {
    String Name;
    std::vector<TLine> Lines;
  };

  const TSection* FindSection(StringView name) const;
  TSection* FindSection(StringView name);

  // Lookups, SectionNames, EraseSection and DeleteKey all start at index 1, so the unnamed leading
  // part is never found, listed or removed.
  std::vector<TSection> FSections;  // [0]: the lines before the first header
  // Null after loading a missing file; SaveFile then writes UTF-8 with a byte-order mark.
  const TEncoding* FEncoding = nullptr;
  // Records whether the loaded file had a byte-order mark, so a rewrite in the same encoding keeps
  // or omits it the same way.
  bool FWithPreamble = true;
};

namespace {

// Clears the list first, so it ends up holding only what `each` adds; EndUpdate runs on both the
// normal and the throwing path before the exception is rethrown.
template <typename Each>
void FillStrings(TStrings& strings, Each each) {
  strings.BeginUpdate();
  try {
    strings.Clear();
    each();
  } catch (...) {
    strings.EndUpdate();
    throw;
  }
  strings.EndUpdate();
}

// The value parsed from the key's text, or the default when it is absent or does not parse.
template <typename Parse>
TDateTime ReadParsed(const String& text, TDateTime defaultValue, Parse parse) {
  // The zero is only a starting value; it is discarded whenever `parse` fails.
  TDateTime value = 0;
  return parse(text, value) ? value : defaultValue;
}

// Accepts either letter case, e.g. 'c' and 'C' both give 12; -1 marks any other character.
int HexDigit(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// A file's text as a load reads it: the encoding its byte-order mark names, else UTF-8 when
// the bytes are valid UTF-8, else ANSI.
String DecodeFile(BytesView bytes, const TEncoding*& encoding, size_t& preamble) {
  // GetBufferEncoding returns the length of the byte-order mark it found, and the decode skips
  // those bytes.
  encoding = nullptr;
  preamble = TEncoding::GetBufferEncoding(bytes, encoding);
  return encoding->GetString(bytes.substr(preamble));
}

}  // namespace

// ---- TIniContent

void TIniContent::LoadFile(const String& fileName) {
  // The state is reset before the existence check, so a missing file leaves an empty text with no
  // encoding rather than the previous file's.
  Clear();
  FEncoding = nullptr;
  FWithPreamble = true;
  if (!FileExists(fileName)) return;
  TMemoryStream stream;
  stream.LoadFromFile(fileName);
  BytesView bytes(stream.Memory(), static_cast<size_t>(stream.Size()));
  const TEncoding* encoding = nullptr;
  size_t preamble = 0;
  TStringList lines;
  // SetText splits the decoded text into lines; SetLines then sorts them into sections and keys.
  lines.SetText(DecodeFile(bytes, encoding, preamble));
  SetLines(lines);
  FEncoding = encoding;
  // preamble holds the length of the byte-order mark found, so zero means the file had none.
  FWithPreamble = preamble > 0;
}

void TIniContent::SaveFile(const String& fileName) const {
  TStringList lines;
  GetLines(lines);
  String text = lines.Text();
  // The byte-order mark bytes, if wanted, followed by the encoded text.
  auto encode = [&text](const TEncoding* encoding, bool withPreamble) {
    Bytes data = withPreamble ? encoding->GetPreamble() : Bytes();
    return data += encoding->GetBytes(text);
  };
  // The file keeps its encoding unless that would lose a character its code page lacks, or
  // the next load would take the bytes for another encoding (ANSI bytes that read as UTF-8).
  Bytes data;
  // With no encoding, data stays empty and the short-circuit below skips the decode, going
  // straight to UTF-8.
  if (FEncoding != nullptr) data = encode(FEncoding, FWithPreamble);
  const TEncoding* loaded = nullptr;
  size_t preamble = 0;
  // Round trip: the bytes are decoded as LoadFile would decode them, and any difference from the
  // text (a character replaced in encoding, or bytes detected as another encoding) switches to
  // UTF-8 with a byte-order mark.
  if (FEncoding == nullptr || DecodeFile(data, loaded, preamble) != text)
    data = encode(TEncoding::UTF8(), true);
  WriteFileAtomically(fileName, data);
}

// The header test comes before the key test, so "[a=b]" is a header. "[ Main ]" gives section
// "Main", and "[]" a section with an empty name. A key needs a header above it, a first character
// other than ';' and an '='. It splits at the first '=', so "  a = b=c " gives name "a" and value
// "b=c".
void TIniContent::SetLines(const TStrings& lines) {
  Clear();
  for (int i = 0; i < lines.Count(); ++i) {
    String line = lines[i];
    String s = Trim(line);
    if (s.size() >= 2 && s.front() == u'[' && s.back() == u']') {
      FSections.push_back({Trim(StringView(s).substr(1, s.size() - 2)), {}});
      continue;
    }
    size_t equals = s.find(u'=');
    if (FSections.size() > 1 && !s.empty() && s[0] != u';' && equals != String::npos) {
      StringView view(s);
      FSections.back().Lines.push_back(
          {true, Trim(view.substr(0, equals)), Trim(view.substr(equals + 1))});
    } else {
      FSections.back().Lines.push_back({false, line, {}});
    }
  }
}

// Headers are rebuilt as "[Name]" and keys as "name=value", so spaces inside brackets or around
// '=' are not kept; other lines come back unchanged.
void TIniContent::GetLines(TStrings& lines) const {
  FillStrings(lines, [&] {
    for (size_t i = 0; i < FSections.size(); ++i) {
      if (i > 0) lines.Add(u"[" + FSections[i].Name + u"]");
      for (const TLine& line : FSections[i].Lines) {
        lines.Add(line.IsKey ? line.Text + u"=" + line.Value : line.Text);
      }
    }
  });
}

// The first section with the name wins, which is why reads see only the first of duplicate
// sections.
const TIniContent::TSection* TIniContent::FindSection(StringView name) const {
  for (size_t i = 1; i < FSections.size(); ++i) {
    if (AnsiSameText(FSections[i].Name, name)) return &FSections[i];
  }
  return nullptr;
}

TIniContent::TSection* TIniContent::FindSection(StringView name) {
  // The non-const overload reuses the const search and casts the result back.
  return const_cast<TSection*>(std::as_const(*this).FindSection(name));
}

const String* TIniContent::Find(StringView section, StringView ident) const {
  const TSection* found = FindSection(section);
  if (found == nullptr) return nullptr;
  for (const TLine& line : found->Lines) {
    if (line.IsKey && AnsiSameText(line.Text, ident)) return &line.Value;
  }
  return nullptr;
}

void TIniContent::Write(const String& section, const String& ident, const String& value) {
  // A line break would end the line early: what follows would read back as other keys.
  for (const String* part : {&section, &ident, &value}) {
    if (part->find_first_of(u"\r\n") != String::npos)
      throw EIniFileException(u"A line break cannot be stored in [" + section + u"] " + ident);
  }
  TSection* target = FindSection(section);
  if (target == nullptr) {
    // A blank line between sections, as a person would write it.
    std::vector<TLine>& last = FSections.back().Lines;
    // hasText is false only for a text with no lines at all; then the new header becomes the first
    // line, with no blank line above it.
    bool hasText = FSections.size() > 1 || !last.empty();
    if (hasText && (last.empty() || last.back().IsKey || !Trim(last.back().Text).empty())) {
      last.push_back({false, {}, {}});
    }
    // A new section always goes at the end of the text.
    FSections.push_back({section, {}});
    target = &FSections.back();
  }
  std::vector<TLine>& lines = target->Lines;
  // An existing key keeps the name it was stored with, so writing "KEY" over a stored "key"
  // changes only the value.
  for (TLine& line : lines) {
    if (line.IsKey && AnsiSameText(line.Text, ident)) {
      line.Value = value;
      return;
    }
  }
  // After the section's last non-blank line, so that the blank line before the next header
  // stays where it is.
  auto at = lines.end();
  while (at != lines.begin() && !(at - 1)->IsKey && Trim((at - 1)->Text).empty()) --at;
  // For lines "a=1", "" the loop stops before the blank line, so the new key lands directly under
  // "a=1".
  lines.insert(at, {true, ident, value});
}

void TIniContent::KeyNames(StringView section, TStrings& strings) const {
  const TSection* found = FindSection(section);
  FillStrings(strings, [&] {
    // A missing section still leaves the list cleared by FillStrings, i.e. empty.
    if (found == nullptr) return;
    for (const TLine& line : found->Lines) {
      if (line.IsKey) strings.Add(line.Text);
    }
  });
}

void TIniContent::KeyValues(StringView section, TStrings& strings) const {
  const TSection* found = FindSection(section);
  FillStrings(strings, [&] {
    if (found == nullptr) return;
    for (const TLine& line : found->Lines) {
      // Written without spaces around '=', whatever the file had.
      if (line.IsKey) strings.Add(line.Text + u"=" + line.Value);
    }
  });
}

void TIniContent::SectionNames(TStrings& strings) const {
  FillStrings(strings, [&] {
    // Every section in file order, duplicates and empty names included.
    for (size_t i = 1; i < FSections.size(); ++i) strings.Add(FSections[i].Name);
  });
}

bool TIniContent::EraseSection(StringView section) {
  auto named = [section](const TSection& s) { return AnsiSameText(s.Name, section); };
  // Starting at begin() + 1 protects the leading unnamed part. Every section with the name goes,
  // along with its comments and blank lines.
  auto end = std::remove_if(FSections.begin() + 1, FSections.end(), named);
  bool removed = end != FSections.end();
  FSections.erase(end, FSections.end());
  return removed;
}

bool TIniContent::DeleteKey(StringView section, StringView ident) {
  bool removed = false;
  for (size_t i = 1; i < FSections.size(); ++i) {
    if (!AnsiSameText(FSections[i].Name, section)) continue;
    // Unlike reads, which see only the first matching section, this removes the key from every
    // section with that name, and every copy within each.
    removed |= std::erase_if(FSections[i].Lines, [&](const TLine& line) {
                 return line.IsKey && AnsiSameText(line.Text, ident);
               }) > 0;
  }
  return removed;
}

// ---- TCustomIniFile

int TCustomIniFile::ReadInteger(const String& section, const String& ident,
                                int defaultValue) const {
  // An absent key reads as empty text, which the conversion turns into the default. "0x1F" is
  // rewritten as "$1F" for StrToIntDef; a bare "0x" is too short to be rewritten.
  String text = ReadString(section, ident, {});
  if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    text = u"$" + text.substr(2);
  }
  return StrToIntDef(text, defaultValue);
}

void TCustomIniFile::WriteInteger(const String& section, const String& ident, int value) {
  WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const String& section, const String& ident,
                              bool defaultValue) const {
  // The default goes in as 1 or 0, so unparsable text keeps it; any other integer, e.g. "2", reads
  // as true.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& section, const String& ident, bool value) {
  WriteString(section, ident, value ? u"1" : u"0");
}

double TCustomIniFile::ReadFloat(const String& section, const String& name,
                                 double defaultValue) const {
  double value = 0;
  // The value is taken only when the whole conversion succeeds.
  return TryStrToFloat(ReadString(section, name, {}), value) ? value : defaultValue;
}

void TCustomIniFile::WriteFloat(const String& section, const String& name, double value) {
  WriteString(section, name, FloatToStr(value));
}

TDateTime TCustomIniFile::ReadDate(const String& section, const String& name,
                                   TDateTime defaultValue) const {
  return ReadParsed(ReadString(section, name, {}), defaultValue, TryStrToDate);
}

TDateTime TCustomIniFile::ReadDateTime(const String& section, const String& name,
                                       TDateTime defaultValue) const {
  return ReadParsed(ReadString(section, name, {}), defaultValue, TryStrToDateTime);
}

TDateTime TCustomIniFile::ReadTime(const String& section, const String& name,
                                   TDateTime defaultValue) const {
  return ReadParsed(ReadString(section, name, {}), defaultValue, TryStrToTime);
}

void TCustomIniFile::WriteDate(const String& section, const String& name, TDateTime value) {
  WriteString(section, name, DateToStr(value));
}

void TCustomIniFile::WriteDateTime(const String& section, const String& name, TDateTime value) {
  WriteString(section, name, DateTimeToStr(value));
}

void TCustomIniFile::WriteTime(const String& section, const String& name, TDateTime value) {
  WriteString(section, name, TimeToStr(value));
}

int TCustomIniFile::ReadBinaryStream(const String& section, const String& name,
                                     TStream& value) const {
  String text = ReadString(section, name, {});
  Bytes bytes;
  // Pairs are decoded until the first pair with a non-hex character, and an odd last character is
  // ignored: "0A1Fz0" gives the two bytes 0x0A and 0x1F.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) break;
    bytes.push_back(static_cast<Byte>(high * 16 + low));
  }
  // Nothing decoded leaves the stream untouched and returns 0.
  if (bytes.empty()) return 0;
  std::int64_t start = value.Position();
  value.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  // The position returns to where the bytes begin, so the caller can read them straight away.
  value.SetPosition(start);
  return static_cast<int>(bytes.size());
}

void TCustomIniFile::WriteBinaryStream(const String& section, const String& name,
                                       TStream& value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Takes only the bytes from the current position to the end; the read leaves the stream at its
  // end.
  Bytes bytes(static_cast<size_t>(value.Size() - value.Position()), 0);
  value.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  String text;
  text.reserve(bytes.size() * 2);
  for (Byte b : bytes) {
    // High nibble first, upper-case digits: byte 0x3C becomes "3C".
    text += static_cast<Char>(kDigits[b >> 4]);
    text += static_cast<Char>(kDigits[b & 15]);
  }
  WriteString(section, name, text);
}

// ---- TMemIniFile

TMemIniFile::TMemIniFile(const String& fileName)
    : TCustomIniFile(fileName), FContent(std::make_unique<TIniContent>()) {
  // The file is read here and not again; later changes on disk are not seen.
  FContent->LoadFile(fileName);
}

TMemIniFile::~TMemIniFile() = default;

String TMemIniFile::ReadString(const String& section, const String& ident,
                               const String& defaultValue) const {
  const String* value = FContent->Find(section, ident);
  return value != nullptr ? *value : defaultValue;
}

void TMemIniFile::WriteString(const String& section, const String& ident, const String& value) {
  FContent->Write(section, ident, value);
}

bool TMemIniFile::SectionExists(const String& section) const {
  return FContent->HasSection(section);
}

bool TMemIniFile::ValueExists(const String& section, const String& ident) const {
  return FContent->Find(section, ident) != nullptr;
}

void TMemIniFile::ReadSection(const String& section, TStrings& strings) const {
  FContent->KeyNames(section, strings);
}

void TMemIniFile::ReadSections(TStrings& strings) const { FContent->SectionNames(strings); }

void TMemIniFile::ReadSectionValues(const String& section, TStrings& strings) const {
  FContent->KeyValues(section, strings);
}

void TMemIniFile::EraseSection(const String& section) { FContent->EraseSection(section); }

void TMemIniFile::DeleteKey(const String& section, const String& ident) {
  FContent->DeleteKey(section, ident);
}

void TMemIniFile::UpdateFile() { FContent->SaveFile(FileName()); }

void TMemIniFile::Clear() { FContent->Clear(); }

void TMemIniFile::GetStrings(TStrings& list) const { FContent->GetLines(list); }

// SetLines replaces the lines through Clear, which keeps the encoding, so UpdateFile still writes
// in the loaded file's encoding.
void TMemIniFile::SetStrings(const TStrings& list) { FContent->SetLines(list); }

// ---- TIniFile

TIniContent TIniFile::Load() const {
  // A fresh model on every call, so each operation sees the file as it is on disk now.
  TIniContent content;
  content.LoadFile(FileName());
  return content;
}

void TIniFile::Save(const TIniContent& content) {
  try {
    // The stream error is replaced by EIniFileException, the error named in the class contract.
    content.SaveFile(FileName());
  } catch (const EStreamError&) {  // the file could not be created, written or moved into place
    throw EIniFileException(u"Unable to write to " + FileName());
  }
}

String TIniFile::ReadString(const String& section, const String& ident,
                            const String& defaultValue) const {
  // The value is copied out while `content`, which owns it, is still alive.
  TIniContent content = Load();
  const String* value = content.Find(section, ident);
  return value != nullptr ? *value : defaultValue;
}

void TIniFile::WriteString(const String& section, const String& ident, const String& value) {
  TIniContent content = Load();
  // The change is applied to the fresh load, and the whole text is then saved.
  content.Write(section, ident, value);
  Save(content);
}

bool TIniFile::SectionExists(const String& section) const { return Load().HasSection(section); }

bool TIniFile::ValueExists(const String& section, const String& ident) const {
  return Load().Find(section, ident) != nullptr;
}

void TIniFile::ReadSection(const String& section, TStrings& strings) const {
  Load().KeyNames(section, strings);
}

void TIniFile::ReadSections(TStrings& strings) const { Load().SectionNames(strings); }

void TIniFile::ReadSectionValues(const String& section, TStrings& strings) const {
  Load().KeyValues(section, strings);
}

void TIniFile::EraseSection(const String& section) {
  TIniContent content = Load();
  // Save runs only when something was removed, so erasing an absent section leaves the file
  // unwritten.
  if (content.EraseSection(section)) Save(content);
}

void TIniFile::DeleteKey(const String& section, const String& ident) {
  TIniContent content = Load();
  // As with EraseSection, an absent key causes no rewrite.
  if (content.DeleteKey(section, ident)) Save(content);
}
