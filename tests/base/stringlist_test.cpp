// String lists: text forms, name=value pairs, sorting and duplicates, index errors, change
// notification, and saving and loading in each encoding with and without a byte-order mark.
#include "base/stringlist.h"

#include <gtest/gtest.h>

#include "scratch_dir.h"
#include "text_fixtures.h"

namespace {

// Clearing first makes each call replace the list's contents; on a sorted list, Add puts each line
// in its place.
void Fill(TStrings& list, const std::vector<String>& lines) {
  list.Clear();
  for (const String& s : lines) list.Add(s);
}

// Takes the whole written memory, whatever the stream's current position.
Bytes StreamBytes(TMemoryStream& s) { return Bytes(s.Memory(), static_cast<size_t>(s.Size())); }

// Stand-ins for objects: the list only stores and compares the pointers.
TObject* Obj(std::uintptr_t n) { return reinterpret_cast<TObject*>(n * 16); }

}  // namespace

TEST(StringListText, JoinsWithCrLfAndSplitsAtEveryLineBreak) {
  TStringList list;
  Fill(list, {u"a", u"", u"b"});
  // Every line, the last and empty ones included, ends in CR LF, so three lines give three breaks.
  EXPECT_EQ(list.Text(), u"a\r\n\r\nb\r\n");

  struct Case {
    String text;
    std::vector<String> lines;
  } cases[] = {
      {u"a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}},
      {u"a\r\n", {u"a"}},              // a final break adds no line
      {u"a", {u"a"}},
      {u"", {}},
      {u"\r\n", {u""}},
      {u"a\r\n\r\nb", {u"a", u"", u"b"}},
      {u"a\n\rb", {u"a", u"", u"b"}},  // LF then CR is two breaks
      {u"a\r\rb\n\n", {u"a", u"", u"b", u""}},
      {String(u"a\0b", 3), {String(u"a\0b", 3)}},
  };
  // One list serves every case: SetText replaces the previous lines, as the empty text leaving no
  // lines shows. Worked example: "a\r\rb\n\n" breaks at CR, CR, LF and LF, giving "a", "", "b" and
  // ""; the last LF ends the empty line and adds none.
  for (const auto& c : cases) {
    list.SetText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << StringToUtf8(c.text);
  }
}

TEST(StringListText, CommaTextQuotesWhatNeedsIt) {
  struct Case {
    std::vector<String> lines;
    String text;
  } cases[] = {
      {{u"a", u"b c", u"d,e", u"f\"g", u""}, u"a,\"b c\",\"d,e\",\"f\"\"g\","},
      {{u""}, u"\"\""},  // a lone empty line survives the round trip
      {{}, u""},
      {{u"tab\there"}, u"\"tab\there\""},
      {{String(u"a\0b", 3)}, String(u"\"a\0b\"", 5)},
  };
  TStringList list, back;
  // The empty-line case quotes the empty line, because an empty comma text reads back as no lines
  // at all.
  for (const auto& c : cases) {
    Fill(list, c.lines);
    EXPECT_EQ(list.CommaText(), c.text);
    back.SetCommaText(c.text);
    EXPECT_EQ(Lines(back), c.lines) << StringToUtf8(c.text);
  }
}

TEST(StringListText, ReadingDelimitedText) {
  struct Case {
    String text;
    Char delimiter;
    bool strict;
    std::vector<String> lines;
  } cases[] = {
      {u" a , b ,c ", u',', false, {u"a", u"b", u"c"}},
      {u"a b", u',', false, {u"a", u"b"}},  // blanks separate unless strict
      {u"a,,b", u',', false, {u"a", u"", u"b"}},
      {u"a,", u',', false, {u"a", u""}},
      {u"\"x y\"z,w", u',', false, {u"x y", u"z", u"w"}},
      {u"\"open", u',', false, {u"open"}},
      {u"a b; c;", u';', true, {u"a b", u" c", u""}},
      {u"\"a;b\";c", u';', true, {u"a;b", u"c"}},
  };
  TStringList list;
  // Without strict mode, blanks around items are dropped and a blank also separates; text right
  // after a closing quote starts a new item, as "\"x y\"z" giving "x y" and "z" shows.
  for (const auto& c : cases) {
    list.SetDelimiter(c.delimiter);
    list.SetStrictDelimiter(c.strict);
    list.SetDelimitedText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << StringToUtf8(c.text);
  }
  Fill(list, {u"a b", u"c;d"});
  // The last case left ';' as delimiter with strict mode on, so the blank in "a b" needs no
  // quotes.
  EXPECT_EQ(list.DelimitedText(), u"a b;\"c;d\"");  // strict: only delimiter and quote force quotes
  list.SetQuoteChar(u'\'');
  list.SetStrictDelimiter(false);
  // With strict mode off, a blank forces quotes as well, now in the new quote character.
  EXPECT_EQ(list.DelimitedText(), u"'a b';'c;d'");
}

TEST(StringListValues, NamesAndValues) {
  TStringList list;
  Fill(list, {u"Server=main", u"plain", u"Path=C:\\x=y", u"Empty="});
  EXPECT_EQ(list.Names(0), u"Server");
  EXPECT_EQ(list.Names(1), u"");
  EXPECT_EQ(list.ValueFromIndex(1), u"");  // no separator, no value
  // Only the first separator splits a line; a line without one, like "plain", has no name and no
  // value.
  EXPECT_EQ(list.Values(u"path"), u"C:\\x=y");  // names ignore case; the value keeps its "="
  EXPECT_EQ(list.IndexOfName(u"EMPTY"), 3);
  EXPECT_EQ(list.Values(u"Empty"), u"");
  EXPECT_EQ(list.Values(u"missing"), u"");
  EXPECT_EQ(list.IndexOfName(u"plain"), -1);

  // The line takes the name as written in this call, so "Server" becomes "server".
  list.SetValues(u"server", u"backup");  // existing name: replaced in place
  EXPECT_EQ(list[0], u"server=backup");
  list.SetValues(u"New", u"1");
  EXPECT_EQ(list[4], u"New=1");
  // Removing "Path" takes the count from 5 to 4.
  list.SetValues(u"Path", u"");  // empty value removes the line
  EXPECT_EQ(list.IndexOfName(u"Path"), -1);
  EXPECT_EQ(list.Count(), 4);
  list.SetValueFromIndex(0, u"other");
  EXPECT_EQ(list[0], u"server=other");

  list.SetNameValueSeparator(u':');
  // SetText replaces every line; the value is everything after ':', its leading blank included.
  list.SetText(u"key: value\r\n");
  EXPECT_EQ(list.Values(u"key"), u" value");
}

TEST(StringListSorted, AddsInOrderAndFindsByBisection) {
  TStringList list;
  list.SetSorted(true);
  for (const char16_t* s : {u"pear", u"Apple", u"\u00E9clair", u"fig", u"eclair", u"zebu",
                            u"z\u00E8bre"}) {
    list.Add(s);
  }
  // The order ignores case and ranks accented letters with their base letter, so "zèbre" precedes
  // "zebu": 'b' before 'u' decides it.
  EXPECT_EQ(Lines(list), (std::vector<String>{u"Apple", u"eclair", u"\u00E9clair", u"fig", u"pear",
                                              u"z\u00E8bre", u"zebu"}));
  int index = -1;
  EXPECT_TRUE(list.Find(u"FIG", index));
  EXPECT_EQ(index, 3);
  EXPECT_FALSE(list.Find(u"grape", index));
  // When not found, the index is where the line would be inserted: after "fig" at 3, before
  // "pear".
  EXPECT_EQ(index, 4);  // where it would go
  EXPECT_EQ(list.IndexOf(u"PEAR"), 4);
  EXPECT_EQ(list.IndexOf(u"grape"), -1);
  // Add returns the index where the line landed, right after "Apple".
  EXPECT_EQ(list.Add(u"banana"), 1);
}

TEST(StringListSorted, DuplicatesModes) {
  struct Case {
    TDuplicates mode;
    int count;
    int indexOfSecondAdd;
  } cases[] = {{dupIgnore, 2, 1}, {dupAccept, 3, 1}};
  for (const auto& c : cases) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.mode);
    list.Add(u"a");
    list.Add(u"b");
    // With dupIgnore, Add returns the index of the "b" already there and adds nothing; with
    // dupAccept, "B" goes in before "b", also at 1.
    EXPECT_EQ(list.Add(u"B"), c.indexOfSecondAdd) << c.mode;  // equal ignoring case
    EXPECT_EQ(list.Count(), c.count) << c.mode;
  }
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(dupError);
  list.Add(u"a");
  try {
    list.Add(u"A");
    FAIL() << "accepted a duplicate";
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), u"String list does not allow duplicates");
  }
  // Once case counts, "A" differs from "a", and the expected order puts the lowercase line first.
  list.SetCaseSensitive(true);
  list.Add(u"A");  // no longer a duplicate
  EXPECT_EQ(Lines(list), (std::vector<String>{u"a", u"A"}));
}

TEST(StringListSorted, PlacingAtAnIndexIsRefused) {
  TStringList list;
  Fill(list, {u"b", u"a", u"c"});
  // Turning sorting on sorts the lines already present.
  list.SetSorted(true);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"a", u"b", u"c"}));
  auto refused = [&](const std::function<void()>& operation) {
    try {
      operation();
      return false;
    } catch (const EStringListError& e) {
      return e.Message() == u"Operation not allowed on sorted list";
    }
  };
  // Each call must raise the sorted-list error, which the lambda turns into true.
  EXPECT_TRUE(refused([&] { list.Insert(0, u"z"); }));
  EXPECT_TRUE(refused([&] { list.SetStrings(0, u"z"); }));
  EXPECT_TRUE(refused([&] { list.Exchange(0, 2); }));
  EXPECT_TRUE(refused([&] { list.Move(0, 2); }));
  EXPECT_EQ(Lines(list), (std::vector<String>{u"a", u"b", u"c"}));  // nothing lost
}

TEST(StringListSorted, CaseSensitivityReordersASortedList) {
  TStringList list;
  Fill(list, {u"b", u"B", u"a", u"A"});
  list.SetSorted(true);
  list.SetCaseSensitive(true);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"a", u"A", u"b", u"B"}));
  EXPECT_EQ(list.IndexOf(u"B"), 3);
  EXPECT_EQ(list.IndexOf(u"c"), -1);
}

TEST(StringListSort, SortAndCustomSortKeepEqualLinesInOrder) {
  TStringList list;
  Fill(list, {u"b2", u"a", u"B1", u"ccc", u"dd"});
  // The comparator returns negative, zero or positive by line length; "b2" and "B1" are equal by
  // length and keep their order.
  list.CustomSort([](TStringList& l, int i, int j) {
    return static_cast<int>(l[i].size()) - static_cast<int>(l[j].size());
  });
  EXPECT_EQ(Lines(list), (std::vector<String>{u"a", u"b2", u"B1", u"dd", u"ccc"}));
  Fill(list, {u"x", u"B", u"b", u"a"});
  list.Sort();
  // Sort ignores case and keeps "B" before "b" as they came, and it does not set Sorted.
  EXPECT_EQ(Lines(list), (std::vector<String>{u"a", u"B", u"b", u"x"}));
  EXPECT_FALSE(list.Sorted());
}

TEST(StringListEdit, InsertDeleteMoveExchangeKeepObjects) {
  TStringList list;
  list.AddObject(u"zero", Obj(1));
  list.AddObject(u"one", Obj(2));
  list.Add(u"two");
  list.InsertObject(1, u"half", Obj(3));
  EXPECT_EQ(Lines(list), (std::vector<String>{u"zero", u"half", u"one", u"two"}));
  // Move takes "zero" out and reinserts it at 3, and its object goes with it.
  list.Move(0, 3);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"half", u"one", u"two", u"zero"}));
  EXPECT_EQ(list.Objects(3), Obj(1));
  list.Move(3, 1);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"half", u"zero", u"one", u"two"}));
  // Exchanging 0 and 3 swaps "half" and "two", so Obj(3), which belonged to "half", is now at 3.
  list.Exchange(0, 3);
  EXPECT_EQ(list[0], u"two");
  EXPECT_EQ(list.Objects(3), Obj(3));
  EXPECT_EQ(list.IndexOfObject(Obj(2)), 2);
  EXPECT_EQ(list.IndexOfObject(Obj(9)), -1);
  // Deleting index 1 removes "zero".
  list.Delete(1);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"two", u"one", u"half"}));
  list.SetStrings(1, u"ONE");
  EXPECT_EQ(list.Objects(1), Obj(2));  // replacing the text keeps the object
  list.SetObjects(1, nullptr);
  // IndexOf ignores case, so it finds "ONE", whose object was just cleared.
  EXPECT_EQ(list.IndexOf(u"one"), 1);
}

TEST(StringListEdit, IndexErrorsNameTheIndex) {
  TStringList list;
  Fill(list, {u"a", u"b"});
  struct Case {
    const char* what;
    std::function<void()> operation;
    int index;
  } cases[] = {
      {"get", [&] { list.Strings(2); }, 2},
      {"get negative", [&] { list.Strings(-1); }, -1},
      {"set", [&] { list.SetStrings(5, u"x"); }, 5},
      {"object", [&] { list.Objects(2); }, 2},
      {"insert", [&] { list.Insert(3, u"x"); }, 3},
      {"delete", [&] { list.Delete(2); }, 2},
      {"exchange", [&] { list.Exchange(0, 7); }, 7},
      {"move", [&] { list.Move(4, 0); }, 4},
  };
  // The message names the index that is out of range: 7 for Exchange(0, 7), and 4, the source, for
  // Move(4, 0).
  for (const auto& c : cases) {
    try {
      c.operation();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(),
                u"List index out of bounds (" + AsciiToString(std::to_string(c.index)) + u")")
          << c.what;
    }
  }
  // Insert accepts Count itself, appending at the end.
  list.Insert(2, u"c");  // one past the end is a valid place to insert
  EXPECT_EQ(list.Count(), 3);
}

TEST(StringListEvents, UpdatesGroupNotifications) {
  TStringList list;
  std::string log;
  list.SetOnChanging([&](TStrings& sender) {
    EXPECT_EQ(&sender, &list);
    log += '[';
  });
  list.SetOnChange([&](TStrings&) { log += ']'; });
  list.Add(u"a");
  list.Add(u"b");
  // Each change outside an update fires OnChanging then OnChange.
  EXPECT_EQ(log, "[][]");

  log.clear();
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add(u"c");
  list.Delete(0);
  list.EndUpdate();
  // Inside nested updates, the first change fires OnChanging once, and OnChange waits for the
  // outermost EndUpdate.
  EXPECT_EQ(log, "[");
  list.EndUpdate();
  EXPECT_EQ(log, "[]");

  log.clear();
  list.SetText(u"x\ny\nz");
  list.SetCommaText(u"p,q");
  // SetText and SetCommaText each count as one change however many lines they set.
  EXPECT_EQ(log, "[][]");
  log.clear();
  list.Clear();
  list.Clear();  // nothing to clear: no notification
  EXPECT_EQ(log, "[]");
}

TEST(StringListEdit, AssignAndAddStrings) {
  TStringList source;
  source.AddObject(u"b", Obj(1));
  source.Add(u"a");
  source.SetDelimiter(u';');
  TStringList target;
  target.Add(u"old");
  // Assign drops "old" and copies lines, objects and the delimiter.
  target.Assign(source);
  EXPECT_EQ(Lines(target), (std::vector<String>{u"b", u"a"}));
  EXPECT_EQ(target.Objects(0), Obj(1));
  EXPECT_EQ(target.Delimiter(), u';');
  TStringList sorted;
  sorted.SetSorted(true);
  sorted.Add(u"c");
  // AddStrings into a sorted list puts each added line in its place around "c".
  sorted.AddStrings(source);
  EXPECT_EQ(Lines(sorted), (std::vector<String>{u"a", u"b", u"c"}));
}

TEST(StringListFiles, RoundTripsInEveryEncodingWithAndWithoutMark) {
  const std::vector<String> lines = {u"Livr\u00E9e", u"\u0628\u0631\u064A\u062F", u"", u"end"};
  struct Case {
    const char* name;
    const TEncoding* encoding;
    bool writeBOM;
    bool detectedOnLoad;  // false: the encoding must be named when loading
  } cases[] = {
      {"UTF-8 with mark", TEncoding::UTF8(), true, true},
      {"UTF-8 without mark", TEncoding::UTF8(), false, true},
      {"UTF-16LE with mark", TEncoding::Unicode(), true, true},
      {"UTF-16LE without mark", TEncoding::Unicode(), false, false},
      {"UTF-16BE with mark", TEncoding::BigEndianUnicode(), true, true},
      {"UTF-16BE without mark", TEncoding::BigEndianUnicode(), false, false},
  };
  for (const auto& c : cases) {
    TStringList list;
    Fill(list, lines);
    list.SetWriteBOM(c.writeBOM);
    TMemoryStream stream;
    list.SaveToStream(stream, c.encoding);
    // Expected bytes: the encoding's preamble when a mark is written, then the encoded text with
    // its CR LF breaks.
    Bytes expected = (c.writeBOM ? c.encoding->GetPreamble() : Bytes()) +
                     c.encoding->GetBytes(list.Text());
    EXPECT_EQ(StreamBytes(stream), expected) << c.name;

    TStringList back;
    stream.SetPosition(0);
    // A null encoding means it is detected on load; UTF-16 without a mark must be named.
    back.LoadFromStream(stream, c.detectedOnLoad ? nullptr : c.encoding);
    EXPECT_EQ(Lines(back), lines) << c.name;
    // The encoding used on load is reported back, detected or named.
    EXPECT_EQ(back.Encoding(), c.encoding) << c.name;
  }
}

TEST(StringListFiles, LoadingWithoutMarkTakesUtf8WhenValidElseAnsi) {
  TStringList list;
  // C3 A9 is a valid UTF-8 sequence, so the bytes load as UTF-8.
  TBytesStream utf8(B("caf\xC3\xA9\r\nx"));
  list.LoadFromStream(utf8);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"caf\u00E9", u"x"}));
  EXPECT_EQ(list.Encoding(), TEncoding::UTF8());

  // A lone E9 before CR is not valid UTF-8, so the loader falls back to ANSI.
  TBytesStream ansi(B("caf\xE9\r\n"));
  list.LoadFromStream(ansi);
  EXPECT_EQ(list[0], u"caf" + AnsiToString("\xE9"));
  EXPECT_EQ(list.Encoding(), TEncoding::ANSI());
  // Saving again keeps the encoding the text came in, without a mark for ANSI.
  TMemoryStream saved;
  list.SaveToStream(saved);
  EXPECT_EQ(StreamBytes(saved), B("caf\xE9\r\n"));
}

TEST(StringListFiles, SavesUtf8WithMarkByDefaultAndLoadsFromThePosition) {
  TStringList list;
  list.Add(u"\u0628");
  TMemoryStream stream;
  stream.WriteBuffer("head", 4);
  list.SaveToStream(stream);
  // The text is written at the current position after "head": the UTF-8 mark EF BB BF, the text,
  // then CR LF.
  EXPECT_EQ(StreamBytes(stream), B("head\xEF\xBB\xBF\xD8\xA8\r\n"));
  stream.SetPosition(4);
  TStringList back;
  // Loading starts at position 4, so "head" is not read.
  back.LoadFromStream(stream);
  EXPECT_EQ(Lines(back), (std::vector<String>{u"\u0628"}));
}

TEST(StringListFiles, FilesRoundTripAndMissingFilesRaise) {
  TScratchDir dir;
  String path = dir / u"lines.txt";
  TStringList list;
  Fill(list, {u"un", u"\u0627\u062B\u0646\u0627\u0646"});
  list.SaveToFile(path, TEncoding::Unicode());
  TStringList back;
  back.LoadFromFile(path);
  EXPECT_EQ(Lines(back), Lines(list));
  EXPECT_EQ(back.Encoding(), TEncoding::Unicode());
  // A missing file raises EFOpenError.
  EXPECT_THROW(back.LoadFromFile(dir / u"missing.txt"), EFOpenError);
}
