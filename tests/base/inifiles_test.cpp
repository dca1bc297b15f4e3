/*
 * Tests TMemIniFile, which parses the file once and writes it only on UpdateFile, and TIniFile,
 * whose calls see and change the file on disk at once. Each test seeds a file in a TScratchDir
 * with WriteFileAtomically and reads the bytes back, so layout, BOM and CRLF endings are checked
 * exactly. The cases cover lookup rules, typed values and their fallback to defaults, encodings
 * kept or promoted to UTF-8, refused line breaks, and failed writes that leave the old file whole.
 */
#include "base/inifiles.h"

#include <gtest/gtest.h>

#include "base/datetime.h"
#include "base/files.h"
#include "base/formatsettings.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "scratch_dir.h"
#include "text_fixtures.h"

#ifndef _WIN32
#include "file_size_limit.h"
#endif

namespace {

// Made from a plain char array, the view ends at the first null, so literals with embedded nulls
// go through Raw instead.
Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A literal with embedded nulls, whole.
template <size_t N>
std::string Raw(const char (&text)[N]) {
  // N counts the terminating null, so N - 1 keeps the embedded nulls and drops only that one.
  return std::string(text, N - 1);
}

// Copies the whole file, BOM and line endings included, so files are compared byte for byte.
Bytes ReadBytes(const String& fileName) {
  TMemoryStream stream;
  stream.LoadFromFile(fileName);
  return Bytes(stream.Memory(), stream.Memory() + stream.Size());
}

// CRLF lines with a comment and a key before any section, blanks around "=", a value holding more
// "=", an empty value, a commented-out key, a line without "=", a second key differing from Name
// only in case, and a padded section name.
const char kSample[] =
    "; settings of the counter\r\n"
    "orphan=before any section\r\n"
    "\r\n"
    "[Office]\r\n"
    "Name = Bureau Central\r\n"
    "Query=a=b=c\r\n"
    "Empty=\r\n"
    ";Hidden=1\r\n"
    "not a key\r\n"
    "name=second of the same name\r\n"
    "\r\n"
    "[ Print ]\r\n"
    "Units=2\r\n";

}  // namespace

// Both classes run through the base pointer: reads fall back to their defaults, the stale entry
// shows ReadSections clears its list, and erasing what is absent neither fails nor creates the
// file.
TEST(IniFiles, MissingFileReadsDefaultsAndCreatesNothing) {
  TScratchDir scratch;
  String name = scratch / u"missing.ini";
  TMemIniFile mem(name);
  TIniFile file(name);
  for (TCustomIniFile* ini : {static_cast<TCustomIniFile*>(&mem), static_cast<TCustomIniFile*>(&file)}) {
    EXPECT_EQ(ini->ReadString(u"S", u"K", u"dflt"), u"dflt");
    EXPECT_EQ(ini->ReadInteger(u"S", u"K", 7), 7);
    EXPECT_TRUE(ini->ReadBool(u"S", u"K", true));
    EXPECT_EQ(ini->ReadFloat(u"S", u"K", 2.5), 2.5);
    EXPECT_FALSE(ini->SectionExists(u"S"));
    EXPECT_FALSE(ini->ValueExists(u"S", u"K"));
    TStringList sections;
    sections.Add(u"stale");
    ini->ReadSections(sections);
    EXPECT_EQ(sections.Count(), 0);
    ini->EraseSection(u"S");
    ini->DeleteKey(u"S", u"K");
  }
  EXPECT_FALSE(FileExists(name));
}

TEST(IniFiles, ParsingFindsKeysIgnoringCaseAndKeepsEqualsInValues) {
  TScratchDir scratch;
  WriteFileAtomically(scratch / u"a.ini", BytesOf(kSample));
  TMemIniFile ini(scratch / u"a.ini");
  struct Case {
    StringView section, ident, expected;
  } cases[] = {
      {u"Office", u"Name", u"Bureau Central"},  // blanks around "=" are not part of either
      {u"OFFICE", u"NAME", u"Bureau Central"},  // either case
      {u"office", u"Query", u"a=b=c"},          // the first "=" divides
      {u"Office", u"Empty", u""},               // present but empty: not the default
      {u"Office", u";Hidden", u"(default)"},     // a comment
      {u"Office", u"not a key", u"(default)"},
      {u"Office", u"orphan", u"(default)"},  // lines before the first section belong to none
      {u"Print", u"Units", u"2"},            // blanks inside the brackets are dropped
      {u"Nowhere", u"Units", u"(default)"},
  };
  // The default "(default)" tells a missing key apart from one that is present with an empty
  // value.
  for (const auto& c : cases) {
    EXPECT_EQ(ini.ReadString(String(c.section), String(c.ident), u"(default)"), c.expected)
        << StringToUtf8(c.section) << "/" << StringToUtf8(c.ident);
  }

  TStringList list;
  ini.ReadSections(list);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"Office", u"Print"}));
  // Idents come in file order and both Name and name are listed, so duplicates are not merged; the
  // comment and the line without "=" are not keys.
  ini.ReadSection(u"office", list);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"Name", u"Query", u"Empty", u"name"}));
  ini.ReadSectionValues(u"Print", list);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"Units=2"}));
  EXPECT_TRUE(ini.SectionExists(u"PRINT"));
  // An empty value still exists, while ";Hidden" is a comment and gives no Hidden key.
  EXPECT_TRUE(ini.ValueExists(u"Office", u"empty"));
  EXPECT_FALSE(ini.ValueExists(u"Office", u"Hidden"));
}

TEST(IniFiles, RewriteKeepsCommentsLayoutAndOrder) {
  TScratchDir scratch;
  String name = scratch / u"a.ini";
  WriteFileAtomically(name, BytesOf(kSample));
  TMemIniFile ini(name);
  ini.WriteString(u"OFFICE", u"name", u"Poste 2");  // replaces the first Name, keeps its spelling
  ini.WriteString(u"Office", u"Code", u"16000");     // after the last line, before the blank one
  ini.WriteInteger(u"Added", u"X", 1);               // a new section at the end
  // Deleting Print's only key keeps its header, leaving the section empty.
  ini.DeleteKey(u"Print", u"Units");
  // Untouched lines come back as they were, the missing BOM stays missing, the changed Name line
  // and the Print header lose their blanks, and a blank line parts the new section from the last
  // one.
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(name), BytesOf("; settings of the counter\r\n"
                                     "orphan=before any section\r\n"
                                     "\r\n"
                                     "[Office]\r\n"
                                     "Name=Poste 2\r\n"
                                     "Query=a=b=c\r\n"
                                     "Empty=\r\n"
                                     ";Hidden=1\r\n"
                                     "not a key\r\n"
                                     "name=second of the same name\r\n"
                                     "Code=16000\r\n"
                                     "\r\n"
                                     "[Print]\r\n"
                                     "\r\n"
                                     "[Added]\r\n"
                                     "X=1\r\n"));

  TMemIniFile again(name);
  EXPECT_EQ(again.ReadString(u"office", u"code", {}), u"16000");
  // Erasing removes the header, its keys and one blank line beside them, so a single blank line
  // still parts the orphan line from [Print].
  again.EraseSection(u"office");
  EXPECT_FALSE(again.SectionExists(u"Office"));
  TStringList lines;
  again.GetStrings(lines);
  EXPECT_EQ(Lines(lines), (std::vector<String>{u"; settings of the counter",
                                               u"orphan=before any section", u"", u"[Print]", u"",
                                               u"[Added]", u"X=1"}));
}

// A file written from scratch gets a UTF-8 BOM, CRLF endings and a blank line between sections.
TEST(IniFiles, NewFileIsWrittenWithSectionsApart) {
  TScratchDir scratch;
  String name = scratch / u"new.ini";
  TMemIniFile ini(name);
  ini.WriteString(u"A", u"k", u"1");
  ini.WriteString(u"B", u"k", u"2");
  ini.WriteString(u"A", u"l", u"3");
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(name), BytesOf("\xEF\xBB\xBF[A]\r\nk=1\r\nl=3\r\n\r\n[B]\r\nk=2\r\n"));
}

TEST(IniFiles, TypedValues) {
  // Floats and dates are written and read with the current settings, so the US ones are pinned.
  TFormatSettingsScope pinned(UsFormatSettings());
  TScratchDir scratch;
  WriteFileAtomically(scratch / u"t.ini",
                      BytesOf("[T]\nhex1=$1F\nhex2=0x1f\nbad=12abc\nneg=-5\nyes=yes\nzero=0\n"
                              "two=2\nfloat=1.5\nfloatBad=1,5x\nbin=00ff10zz\n"));
  TMemIniFile ini(scratch / u"t.ini");
  // Both the "$" and the "0x" hexadecimal prefixes are read; digits followed by letters fall back
  // to the default.
  EXPECT_EQ(ini.ReadInteger(u"T", u"hex1", 0), 31);
  EXPECT_EQ(ini.ReadInteger(u"T", u"hex2", 0), 31);
  EXPECT_EQ(ini.ReadInteger(u"T", u"bad", -1), -1);
  EXPECT_EQ(ini.ReadInteger(u"T", u"neg", 0), -5);
  EXPECT_TRUE(ini.ReadBool(u"T", u"yes", true));  // not a number: the default
  EXPECT_FALSE(ini.ReadBool(u"T", u"yes", false));
  // Booleans are read as numbers: 0 gives false and 2 gives true.
  EXPECT_FALSE(ini.ReadBool(u"T", u"zero", true));
  EXPECT_TRUE(ini.ReadBool(u"T", u"two", false));
  EXPECT_EQ(ini.ReadFloat(u"T", u"float", 0), 1.5);
  EXPECT_EQ(ini.ReadFloat(u"T", u"floatBad", -1), -1);

  ini.WriteBool(u"T", u"b", true);
  ini.WriteBool(u"T", u"c", false);
  // 0.1 reads back as the very same double, so the written text keeps enough digits.
  ini.WriteFloat(u"T", u"f", 0.1);
  // The smallest int is spelled -2147483647 - 1 because 2147483648 alone does not fit an int.
  ini.WriteInteger(u"T", u"i", -2147483647 - 1);
  EXPECT_EQ(ini.ReadString(u"T", u"b", {}), u"1");
  EXPECT_EQ(ini.ReadString(u"T", u"c", {}), u"0");
  EXPECT_EQ(ini.ReadFloat(u"T", u"f", 0), 0.1);
  EXPECT_EQ(ini.ReadInteger(u"T", u"i", 0), -2147483647 - 1);

  // A leap day at 13:05:09, so the month, day and hour appear without leading zeros and on a
  // 12-hour clock.
  TDateTime when = EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 0);
  ini.WriteDate(u"T", u"date", when);
  ini.WriteDateTime(u"T", u"stamp", when);
  ini.WriteTime(u"T", u"time", when);
  EXPECT_EQ(ini.ReadString(u"T", u"date", {}), u"2/29/2024");
  EXPECT_EQ(ini.ReadString(u"T", u"stamp", {}), u"2/29/2024 1:05:09 PM");
  EXPECT_EQ(ini.ReadDate(u"T", u"date", 0), EncodeDate(2024, 2, 29));
  EXPECT_NEAR(ini.ReadDateTime(u"T", u"stamp", 0), when, 1e-9);
  EXPECT_NEAR(ini.ReadTime(u"T", u"time", 0), EncodeTime(13, 5, 9, 0), 1e-9);
  EXPECT_EQ(ini.ReadDate(u"T", u"float", -1), -1);  // not a date

  // Binary data: read at the stream's position, which is left at the data's start; hex text
  // ends at the first pair that is not hexadecimal.
  TMemoryStream stream;
  // The stream holds "ab" with its position at 2, so decoded bytes go after them: 00, ff and 10
  // decode, zz ends the data, and 3 is returned.
  stream.WriteBuffer("ab", 2);
  EXPECT_EQ(ini.ReadBinaryStream(u"T", u"bin", stream), 3);
  EXPECT_EQ(stream.Position(), 2);
  EXPECT_EQ(stream.Size(), 5);
  EXPECT_EQ(Bytes(stream.Memory(), stream.Memory() + 5), BytesOf(Raw("ab\x00\xFF\x10")));
  stream.SetPosition(1);
  // From position 1 the bytes are b, 00, FF and 10, written as uppercase hex pairs.
  ini.WriteBinaryStream(u"T", u"copy", stream);  // from the position to the end
  EXPECT_EQ(ini.ReadString(u"T", u"copy", {}), u"6200FF10");
  EXPECT_EQ(ini.ReadBinaryStream(u"T", u"missing", stream), 0);
}

// Each case seeds the same file, reads the old value, writes a new one and compares the saved
// bytes: the encoding and BOM state stay when the new text survives them, otherwise the file
// becomes UTF-8 with a BOM.
TEST(IniFiles, FilesKeepTheirEncodingUnlessItWouldLoseText) {
  TScratchDir scratch;
  struct Case {
    const char* what;
    std::string before;
    const char16_t* readValue;
    const char16_t* writeValue;
    std::string after;
  } cases[] = {
      {"UTF-16LE with BOM", Raw("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x31\x06\r\0\n\0"),
       u"\u0631", u"\u0628",
       Raw("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x28\x06\r\0\n\0")},
      {"UTF-8 without BOM", "[A]\r\nk=\xC3\xA9\r\n", u"\u00E9", u"\u00E8", "[A]\r\nk=\xC3\xA8\r\n"},
      {"ANSI that holds the text", "[A]\r\nk=\xE9\r\n", u"\u00E9", u"\u00E8", "[A]\r\nk=\xE8\r\n"},
      {"ANSI that cannot hold Arabic", "[A]\r\nk=\xE9\r\nj=1\r\n", u"\u00E9", u"\u0628",
       "\xEF\xBB\xBF[A]\r\nk=\xD8\xA8\r\nj=1\r\n"},
      {"ANSI whose bytes would read as UTF-8", "[A]\r\nk=\xE9\r\n", u"\u00E9", u"\u00C3\u00A9",
       "\xEF\xBB\xBF[A]\r\nk=\xC3\x83\xC2\xA9\r\n"},
  };
  for (const auto& c : cases) {
    String name = scratch / u"enc.ini";
    WriteFileAtomically(name, BytesOf(c.before));
    TMemIniFile ini(name);
    EXPECT_EQ(ini.ReadString(u"A", u"k", {}), c.readValue) << c.what;
    ini.WriteString(u"A", u"k", c.writeValue);
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(name), BytesOf(c.after)) << c.what;
    // A fresh object must read back the written text; in the last case ANSI bytes would be taken
    // for UTF-8, which is why that file is promoted.
    EXPECT_EQ(TMemIniFile(name).ReadString(u"A", u"k", {}), c.writeValue) << c.what;
  }
}

// Two TIniFile objects on one file see each other's writes at once.
TEST(IniFiles, IniFileWritesThroughAtOnce) {
  TScratchDir scratch;
  String name = scratch / u"live.ini";
  TIniFile first(name);
  TIniFile second(name);
  first.WriteString(u"S", u"a", u"1");
  EXPECT_EQ(second.ReadString(u"S", u"a", {}), u"1");
  second.WriteString(u"S", u"b", u"2");
  first.WriteString(u"S", u"a", u"3");  // keeps what the other object wrote
  EXPECT_EQ(ReadBytes(name), BytesOf("\xEF\xBB\xBF[S]\r\na=3\r\nb=2\r\n"));

  TMemIniFile snapshot(name);
  first.DeleteKey(u"s", u"A");
  EXPECT_EQ(snapshot.ReadString(u"S", u"a", {}), u"3");  // read when it was made
  EXPECT_FALSE(second.ValueExists(u"S", u"a"));
  first.EraseSection(u"S");
  EXPECT_FALSE(second.SectionExists(u"S"));
  // No temporary or backup file is left beside the ini.
  EXPECT_EQ(ListDirectory(scratch.Path(), u"*"), std::vector<String>{u"live.ini"});
}

// A CR or LF in a value, ident or section would add lines to the file; both classes must raise
// before anything is written.
TEST(IniFiles, ALineBreakIsRefusedAndTheFileStaysAsItWas) {
  TScratchDir scratch;
  String name = scratch / u"breaks.ini";
  TIniFile ini(name);
  ini.WriteString(u"S", u"a", u"1");
  const Bytes before = ReadBytes(name);
  struct {
    const char16_t* Section;
    const char16_t* Ident;
    const char16_t* Value;
  } cases[] = {
      {u"S", u"a", u"2\r\nb=injected"},
      {u"S", u"a", u"2\n"},
      {u"S", u"a\rb", u"2"},
      {u"S]\n[T", u"a", u"2"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(ini.WriteString(c.Section, c.Ident, c.Value), EIniFileException);
    TMemIniFile memory(name);
    EXPECT_THROW(memory.WriteString(c.Section, c.Ident, c.Value), EIniFileException);
  }
  EXPECT_EQ(ReadBytes(name), before);
  EXPECT_EQ(TMemIniFile(name).ReadString(u"S", u"a", {}), u"1");
}

// TIniFile raises at the write itself with the path in its message; TMemIniFile takes the write in
// memory and raises only when UpdateFile creates the file.
TEST(IniFiles, UnwritableFileRaisesAndLeavesTheOldOneWhole) {
  TScratchDir scratch;
  String bad = scratch / u"missing" + String(1, PathDelim) + u"x.ini";
  TIniFile ini(bad);
  try {
    ini.WriteString(u"S", u"k", u"v");
    ADD_FAILURE() << "no error";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), u"Unable to write to " + bad);
  }
  TMemIniFile mem(bad);
  mem.WriteString(u"S", u"k", u"v");
  EXPECT_THROW(mem.UpdateFile(), EFCreateError);

  // The target is a directory: the write fails and nothing is left behind.
  String dir = scratch / u"dir.ini";
  ForceDirectories(dir);
  EXPECT_THROW(TIniFile(dir).WriteString(u"S", u"k", u"v"), EIniFileException);
  EXPECT_EQ(ListDirectory(scratch.Path(), u"*"), std::vector<String>{u"dir.ini"});

#ifndef _WIN32
  // A full disk: the write fails part way.
  const String full = scratch / u"full.ini";
  TIniFile fullIni(full);
  fullIni.WriteString(u"S", u"k", u"v");
  const Bytes before = ReadBytes(full);
  {
    // The limit lives only in this block, so the read and listing after it run unlimited.
    TFileSizeLimit limit(16);
    EXPECT_THROW(fullIni.WriteString(u"S", u"long", String(64, u'x')), EIniFileException);
  }
  EXPECT_EQ(ReadBytes(full), before);
  // Only the directory and full.ini with its old bytes remain, so no partial temporary file is
  // kept.
  EXPECT_EQ(ListDirectory(scratch.Path(), u"*"), (std::vector<String>{u"dir.ini", u"full.ini"}));
#endif
}

// SetStrings parses a list as if it were a file, a new key joins its own section, and Clear
// empties the lines but keeps the file name.
TEST(IniFiles, StringsInAndOut) {
  TScratchDir scratch;
  TMemIniFile ini(scratch / u"s.ini");
  TStringList lines;
  lines.SetText(u"[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
  ini.SetStrings(lines);
  EXPECT_EQ(ini.ReadString(u"B", u"y", {}), u"2");
  ini.WriteString(u"A", u"z", u"3");
  TStringList out;
  ini.GetStrings(out);
  EXPECT_EQ(Lines(out), (std::vector<String>{u"[A]", u"x=1", u"z=3", u"[B]", u"y=2"}));
  ini.Clear();
  ini.GetStrings(out);
  EXPECT_EQ(out.Count(), 0);
  EXPECT_EQ(ini.FileName(), scratch / u"s.ini");
}
