// Memo strings and the character-set routines.
#include "report/frxUnicodeUtils.h"

#include <gtest/gtest.h>

#include "base/codepages.h"
#include "base/filer.h"
#include "base/textform.h"
#include "base/text_fixtures.h"
#include "test_util.h"

namespace {

// Turns a small integer into a distinct object pointer, which these tests only compare and never
// dereference.
TObject* Tag(std::uintptr_t n) { return reinterpret_cast<TObject*>(n); }

// A component whose description holds memo lines.
class TMemoHolder : public TComponent {
  VELMORA_CLASS(TMemoHolder, TComponent)

 public:
  explicit TMemoHolder(TComponent* owner) : TComponent(owner) {}

  TfrxWideStrings* Lines() const { return FLines.get(); }
  // SetLines copies into the holder's own list with Assign, so FLines stays owned by the holder.
  void SetLines(TfrxWideStrings* value) { FLines->Assign(value); }

  // Publishing Lines makes the writer and reader handle the list as property "Lines". Its stored
  // forms then appear as "Lines.UTF8W", "Lines.UTF8" or "Lines.Strings".
  static void Published(TPublished<TMemoHolder>& p) {
    p.Property(u"Lines", &TMemoHolder::Lines, &TMemoHolder::SetLines);
  }

 private:
  std::unique_ptr<TfrxWideStrings> FLines = std::make_unique<TfrxWideStrings>();
};

// Writes the binary description. When an ancestor is given, Lines is left out if the ancestor
// holds the same lines.
Bytes Describe(TMemoHolder& holder, TMemoHolder* ancestor = nullptr) {
  TBytesStream stream;
  TWriter writer(stream);
  writer.WriteDescendent(&holder, ancestor);
  return stream.GetBytes();
}

// Reading into an existing holder replaces its lines, as the "replaced" line in the later test
// shows.
void ReadInto(TMemoHolder& holder, const Bytes& description) {
  TBytesStream stream(description);
  TReader reader(stream);
  reader.ReadRootComponent(&holder);
}

String BinaryToText(const Bytes& description) {
  TBytesStream input(description);
  TStringStream output;
  ObjectBinaryToText(input, output);
  return output.DataString();
}

Bytes TextToBinary(const String& text) {
  TStringStream input(text);
  TBytesStream output;
  ObjectTextToBinary(input, output);
  return output.GetBytes();
}

// A description whose lines are stored as `property`, with values written by `values`.
Bytes OlderDescription(const String& property, const std::function<void(TWriter&)>& values) {
  TBytesStream stream;
  TWriter writer(stream);
  // Builds the binary description by hand: signature, class name, component name, then one list
  // property "Lines.<property>". Three list ends close the values, the property list and the child
  // list.
  writer.WriteSignature();
  writer.WriteStr(u"TMemoHolder");
  writer.WriteStr(u"Holder");
  writer.WriteStr(u"Lines." + property);
  writer.WriteListBegin();
  values(writer);
  writer.WriteListEnd();
  writer.WriteListEnd();  // properties
  writer.WriteListEnd();  // children
  return stream.GetBytes();
}

// An 8-bit string value holding `bytes` as they are.
void WriteByteString(TWriter& writer, const std::string& bytes) {
  // The value tag, a length and the raw bytes go straight to the stream, so the reader sees the
  // bytes with no conversion by the writer.
  writer.WriteValue(vaString);
  const auto length = static_cast<std::int32_t>(bytes.size());
  writer.Stream().WriteBuffer(&length, sizeof length);
  writer.Stream().WriteBuffer(bytes.data(), length);
}

}  // namespace

// CR LF, LF, CR and U+2028 each end a line, and "\n\r" counts as two breaks. CR LF followed by
// U+2028 gives one break. A NUL ends the whole text. Tab, VT and FF stay in the line, a final
// break adds no empty line, and empty text gives no lines.
TEST(WideStrings, TextSplitsAtEveryKindOfBreak) {
  struct Case {
    String text;
    std::vector<String> lines;
  } cases[] = {
      {u"a\r\nb\r\n", {u"a", u"b"}},
      {u"a\n\nb", {u"a", u"", u"b"}},
      {u"a\u2028b", {u"a", u"b"}},
      {u"a\rb", {u"a", u"b"}},
      {u"a\n\rb", {u"a", u"", u"b"}},
      {u"a\r\n\u2028b", {u"a", u"b"}},
      {String(u"a\nb\0c\nd", 7), {u"a", u"b"}},
      {String(u"a\r\0b", 4), {u"a"}},
      {u"a\tb\x0B\x0C", {u"a\tb\x0B\x0C"}},
      {u"", {}},
  };
  TfrxWideStrings list;
  for (const Case& c : cases) {
    list.SetText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << StringToUtf8(c.text);
  }
  // Long lines are passed several characters at a time: a break is found wherever it stands,
  // and other control characters stay in their line.
  const String line = u"\u2029\u0A0D\u200D\u0D0Dabcdefghijklmnopqr\x0B\x0C\t";
  // Each stop is placed at every position of the 25-character line. The expected result is the
  // text before it, plus the text after it unless the stop is a NUL. U+2029 and the characters
  // whose low byte is 0x0D are not breaks.
  for (const Char stop : {u'\r', u'\n', u'\u2028', u'\0'})
    for (size_t at = 0; at < line.size(); ++at) {
      String text = line;
      text[at] = stop;
      list.SetText(text);
      std::vector<String> lines{text.substr(0, at)};
      // A break in the last position adds no empty line after it.
      if (stop != 0 && at + 1 < line.size()) lines.push_back(text.substr(at + 1));
      // A NUL in the first position leaves no line at all, not even an empty one.
      if (at == 0 && stop == 0) lines.clear();
      EXPECT_EQ(Lines(list), lines) << at << " " << static_cast<int>(stop);
    }
  list.SetText(u"a\r\nb");
  // Text() ends every line with CR LF, the last one included.
  EXPECT_EQ(list.Text(), u"a\r\nb\r\n");
  list.Clear();
  EXPECT_EQ(list.Text(), u"");
}

// TextEquals holds only for exactly the text Text() would give, here "ab\r\nc\r\n". Extra or
// missing final breaks, LF in place of CR LF and a lone CR all fail, and an empty list equals only
// "".
TEST(WideStrings, TextEqualsComparesWithTheTextTheLinesMake) {
  TfrxWideStrings list;
  list.SetText(u"ab\r\nc");
  for (StringView other : {u"ab\r\nc", u"ab\r\nc\r\n\r\n", u"ab\nc\r\n", u"ab\r\n", u"abc\r\n",
                           u"", u"ab\r\nc\r"})
    EXPECT_FALSE(list.TextEquals(other)) << StringToUtf8(String(other));
  EXPECT_TRUE(list.TextEquals(u"ab\r\nc\r\n"));
  list.Clear();
  EXPECT_TRUE(list.TextEquals(u""));
  EXPECT_FALSE(list.TextEquals(u"\r\n"));
}

// Insert below Count replaces the string and keeps its object ("one" becomes "first" with Tag(1));
// at Count it appends, as SetStrings does. Reads past either end give an empty string or null, and
// IndexOf matches letter case exactly.
TEST(WideStrings, InsertAndPutReplaceBelowCountAndAppendAtIt) {
  TfrxWideStrings list;
  list.AddObject(u"one", Tag(1));
  list.Insert(0, u"first");
  EXPECT_EQ(Lines(list), std::vector<String>{u"first"});
  EXPECT_EQ(list.Objects(0), Tag(1));
  list.Insert(1, u"second");
  list.SetStrings(2, u"third");
  EXPECT_EQ(Lines(list), (std::vector<String>{u"first", u"second", u"third"}));
  // With Count 3, both -1 and 4 raise "Wide String Out of Bounds" and leave the count unchanged.
  for (int bad : {-1, 4}) EXPECT_EQ(MessageOf([&] { list.Insert(bad, u"x"); }), u"Wide String Out of Bounds") << bad;
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list[7], u"");
  EXPECT_EQ(list.Objects(-1), nullptr);
  list.SetObjects(9, Tag(2));
  EXPECT_EQ(list.IndexOf(u"SECOND"), -1);
  EXPECT_EQ(list.IndexOf(u"second"), 1);
  EXPECT_THROW(list.Delete(3), EListError);
  list.Delete(0);
  EXPECT_EQ(list[0], u"second");

  TStringList plain;
  plain.AddObject(u"p", Tag(3));
  // Assign from a plain TStringList copies the objects as well as the strings.
  list.Assign(plain);
  EXPECT_EQ(Lines(list), std::vector<String>{u"p"});
  EXPECT_EQ(list.Objects(0), Tag(3));
}

// The stream is UTF-16 LE with no byte-order mark. The 14 code units of text (the emoji is a
// surrogate pair) plus the final CR LF make 16 units, or 32 bytes.
TEST(WideStrings, StreamsAreUtf16WithoutMarkWhenSaved) {
  TfrxWideStrings list;
  list.SetText(u"Livr\u00E9\r\n\u0628\u0631\u064A\u062F \U0001F4EE");
  TMemoryStream stream;
  list.SaveToStream(stream);
  EXPECT_EQ(stream.Size(), 2 * 16);
  EXPECT_EQ(stream.Memory()[0], 'L');
  EXPECT_EQ(stream.Memory()[1], 0);

  TfrxWideStrings loaded;
  stream.SetPosition(0);
  loaded.LoadFromWStream(stream);
  EXPECT_EQ(Lines(loaded), Lines(list));

  // With the mark LoadFromStream reads UTF-16; without it the bytes are 8-bit text, all of them.
  TBytesStream marked(Bytes{0xFF, 0xFE, 'h', 0, 'i', 0, '\n', 0, 0xE9, 0});
  loaded.LoadFromStream(marked);
  EXPECT_EQ(Lines(loaded), (std::vector<String>{u"hi", u"\u00E9"}));
  // Valid UTF-8 without a mark is decoded as UTF-8, so C3 A9 becomes é.
  TBytesStream utf8(Bytes{'c', 'a', 'f', 0xC3, 0xA9, '\r', '\n', 'x', 'y', 'z'});
  loaded.LoadFromStream(utf8);
  EXPECT_EQ(Lines(loaded), (std::vector<String>{u"caf\u00E9", u"xyz"}));
  // A lone 0xE9 is not valid UTF-8, so these bytes are read as 8-bit text, giving é here.
  TBytesStream ansi(Bytes{'c', 'a', 'f', 0xE9, '\n', 'o', 'd', 'd'});
  loaded.LoadFromStream(ansi);
  EXPECT_EQ(Lines(loaded), (std::vector<String>{u"caf\u00E9", u"odd"}));
  // A two-byte stream without a mark is read as the text "ab", not as one UTF-16 character.
  TBytesStream tiny(Bytes{'a', 'b'});
  loaded.LoadFromStream(tiny);
  EXPECT_EQ(Lines(loaded), std::vector<String>{u"ab"});
}

// The lines, including an empty one and a surrogate pair, survive the binary form and the text
// form. The text form stores them as Lines.UTF8W, never as Lines.Strings.
TEST(WideStrings, LinesTravelAsUTF8WThroughBothStoredForms) {
  const std::vector<String> lines = {u"\u0645\u0631\u062D\u0628\u0627", u"", u"Cr\u00E8me br\u00FBl\u00E9e",
                                     u"plain", u"\U0001F4EE post"};
  TMemoHolder holder(nullptr);
  holder.SetName(u"Holder");
  for (const String& line : lines) holder.Lines()->Add(line);

  const Bytes binary = Describe(holder);
  TMemoHolder fromBinary(nullptr);
  ReadInto(fromBinary, binary);
  EXPECT_EQ(Lines(*fromBinary.Lines()), lines);

  const String text = BinaryToText(binary);
  EXPECT_NE(text.find(u"Lines.UTF8W = ("), String::npos) << StringToUtf8(text);
  EXPECT_EQ(text.find(u"Lines.Strings"), String::npos);
  TMemoHolder fromText(nullptr);
  fromText.Lines()->Add(u"replaced");
  ReadInto(fromText, TextToBinary(text));
  EXPECT_EQ(Lines(*fromText.Lines()), lines);

  // Nothing is written without lines, nor against an ancestor with the same lines.
  TMemoHolder empty(nullptr);
  EXPECT_EQ(BinaryToText(Describe(empty)).find(u"Lines"), String::npos);
  TMemoHolder ancestor(nullptr);
  ancestor.Lines()->Assign(holder.Lines());
  EXPECT_EQ(BinaryToText(Describe(holder, &ancestor)).find(u"Lines"), String::npos);
  // With its last line deleted the ancestor differs, so Lines.UTF8W is written again.
  ancestor.Lines()->Delete(4);
  EXPECT_NE(BinaryToText(Describe(holder, &ancestor)).find(u"Lines.UTF8W"), String::npos);
}

// The older UTF8 form holds byte strings decoded as UTF-8, so the four-byte sequence becomes
// U+1F4EE.
TEST(WideStrings, OlderStoredFormsAreStillRead) {
  TMemoHolder holder(nullptr);
  ReadInto(holder, OlderDescription(u"UTF8", [](TWriter& writer) {
             WriteByteString(writer, "caf\xC3\xA9");
             WriteByteString(writer, "\xD9\x85\xF0\x9F\x93\xAE");
           }));
  EXPECT_EQ(Lines(*holder.Lines()), (std::vector<String>{u"caf\u00E9", u"\u0645\U0001F4EE"}));

  // 8-bit values of the oldest form are in the system's ANSI code page; wide ones stay as
  // they are.
  ReadInto(holder, OlderDescription(u"Strings", [](TWriter& writer) {
             WriteByteString(writer, "caf\xE9");
             writer.WriteString(u"\u0645\u0631");
           }));
  EXPECT_EQ(Lines(*holder.Lines()),
            (std::vector<String>{AnsiToString("caf\xE9", SystemAnsiCodePage()), u"\u0645\u0631"}));
  EXPECT_EQ(holder.Lines()->Strings(0), u"caf\u00E9");  // 1252 on both builds
}

// Charsets 204, 238 and 0 map to code pages 1251, 1250 and 1252. Charset 1 follows the system ANSI
// code page, 77 and 255 map to 2 and 1, and an unknown charset such as 100 raises EOSError.
TEST(CharSets, CodePagesAndLocales) {
  EXPECT_EQ(CharSetToCodePage(204), 1251u);
  EXPECT_EQ(CharSetToCodePage(238), 1250u);
  EXPECT_EQ(CharSetToCodePage(0), 1252u);
  EXPECT_EQ(CharSetToCodePage(1), SystemAnsiCodePage());
  EXPECT_EQ(CharSetToCodePage(77), 2u);
  EXPECT_EQ(CharSetToCodePage(255), 1u);
  EXPECT_THROW(CharSetToCodePage(100), EOSError);

  EXPECT_EQ(CharSetToLocale(204), 1049u);
  EXPECT_EQ(CharSetToLocale(178), 13313u);
  // Charset 0 takes the thread locale, not a fixed one.
  EXPECT_EQ(CharSetToLocale(0), ThreadLocale());

  EXPECT_EQ(AnsiToUnicodeText("\xCF\xF0\xE8", 204), u"\u041F\u0440\u0438");
  EXPECT_EQ(AnsiToUnicodeText("\xE9", 204, 1252), u"\u00E9");  // the code page wins
  EXPECT_EQ(UnicodeToAnsiText(u"\u0628\u0631", 178), "\xC8\xD1");
  // Empty input gives empty output without error for a known charset.
  EXPECT_EQ(AnsiToUnicodeText("", 204), u"");
  EXPECT_THROW(AnsiToUnicodeText("x", 100), EOSError);
}
