// The XML document: escaping, attribute access, reading, writing and partial loading.
#include "report/frxXML.h"

#include <gtest/gtest.h>

#include "base/datetime.h"
#include "base/formatsettings.h"
#include "base/scratch_dir.h"
#include "report/report_fixtures.h"
#include "test_util.h"

TEST(XMLEscaping, EncodesEachSpecialCharacterAsDecimalReference) {
  struct Case {
    String text, encoded;
  } cases[] = {
      {u"plain 'text' \u00E9\u20AC", u"plain 'text' \u00E9\u20AC"},
      {u"a\"b", u"a&#34;b"},
      {u"x<y>z", u"x&#60;y&#62;z"},
      {u"line1\r\nline2", u"line1&#13;&#10;line2"},
      {u"R&D", u"R&#38;D"},
      // Entities already in the text are text too: they must read back unchanged.
      {u"&quot;", u"&#38;quot;"},
      {u"&#65;", u"&#38;#65;"},
      {String(u"a\0b", 3), u"a&#0;b"},
      {String(u"a 40-character text with a NUL here:\0 end", 41),
       u"a 40-character text with a NUL here:&#0; end"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeXMLText(c.text), c.encoded) << StringToUtf8(c.text);
    EXPECT_EQ(DecodeXMLText(c.encoded), c.text) << StringToUtf8(c.encoded);
  }
}

TEST(XMLEscaping, EachSpecialCharacterIsFoundAtEveryPlaceOfALongText) {
  // Long texts are searched several characters at a time: a special character is found
  // wherever it stands, and characters that only share a byte with one are none.
  const String base = u"\u013C\u0126\u0A0D\u3E3E\t=?\u2022abcdefghijklmn";
  EXPECT_EQ(EncodeXMLText(base), base);
  for (const Char special : {u'\0', u'\n', u'\r', u'"', u'&', u'<', u'>'})
    for (size_t at = 0; at < base.size(); ++at) {
      String text = base;
      text[at] = special;
      const String expected = base.substr(0, at) + u"&#" +
                              IntToStr(static_cast<int>(special)) + u";" + base.substr(at + 1);
      EXPECT_EQ(EncodeXMLText(text), expected) << at << " " << static_cast<int>(special);
    }
  String references;
  for (int i = 0; i < 19; ++i) references += u"&#60;";
  EXPECT_EQ(EncodeXMLText(String(19, u'<')), references);
}

TEST(XMLEscaping, DecodesNamedEntitiesAndReferencesOfEveryPlane) {
  struct Case {
    String encoded, text;
  } cases[] = {
      {u"&quot;&amp;&lt;&gt;", u"\"&<>"},
      {u"&#65;&#x42;&#X43;", u"ABC"},
      {u"&#233;&#0065;", u"\u00E9A"},
      {u"&#128238;", u"\U0001F4EE"},
      {u"&#x10FFFF;", u"\U0010FFFF"},
      // Ampersands that start no reference stay as they are.
      {u"a & b &apos; &amp &#65 &", u"a & b &apos; &amp &#65 &"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeXMLText(c.encoded), c.text) << StringToUtf8(c.encoded);
}

TEST(XMLEscaping, VariantsAsAttributeText) {
  TFormatSettings settings = UsFormatSettings();
  settings.DecimalSeparator = ',';
  settings.ShortDateFormat = u"dd.MM.yyyy";
  settings.DateSeparator = '.';
  TFormatSettingsScope scope(settings);
  struct Case {
    Variant value;
    String text;
  } cases[] = {
      {Variant(std::int16_t(-12)), u"-12"},
      {Variant(123456), u"123456"},
      {Variant(std::uint8_t(200)), u"200"},
      {Variant(std::int64_t(5000000000)), u"5000000000"},
      {Variant(2.5), u"2,5"},
      {Variant(0.25f), u"0,25"},
      {Variant(Currency{123450}), u"12,345"},
      {VarFromDateTime(EncodeDate(2024, 3, 9) + 0.75), u"09.03.2024"},
      {Variant(u"a\"<b>&"), u"a&#34;&#60;b&#62;&#38;"},
      {Variant(true), u"1"},
      {Variant(false), u"0"},
      {Null(), u""},
      {Unassigned(), u""},
      {VarArrayOf({Variant(1)}), u""},
  };
  for (const Case& c : cases) EXPECT_EQ(VariantToXMLText(c.value), c.text) << StringToUtf8(c.text);
}

TEST(XMLEscaping, BadReferencesRaise) {
  EXPECT_THROW(DecodeXMLText(u"&#12a;"), EConvertError);
  EXPECT_THROW(DecodeXMLText(u"&#;"), EConvertError);
  EXPECT_THROW(DecodeXMLText(u"&#x;"), EConvertError);
  EXPECT_EQ(MessageOf<TfrxInvalidXMLException>([] { DecodeXMLText(u"&#1114112;"); }), u"Invalid file format");
  EXPECT_THROW(DecodeXMLText(u"&#99999999999999999999999;"), TfrxInvalidXMLException);
}

namespace {

std::string ToUtf8(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

Bytes Saved(TfrxXMLDocument& doc) {
  TBytesStream out;
  doc.SaveToStream(out);
  return out.GetBytes();
}

std::unique_ptr<TStream> StreamOf(std::string_view text) {
  return std::make_unique<TBytesStream>(Bytes(text.begin(), text.end()));
}

void LoadText(TfrxXMLDocument& doc, std::string_view text) {
  TBytesStream stream(Bytes(text.begin(), text.end()));
  doc.LoadFromStream(stream);
}

// Name, attribute text, value and children, recursively, as one comparable text.
std::string Dump(const TfrxXMLItem& item) {
  std::string out = StringToUtf8(item.Name()) + "[" + StringToUtf8(item.Text()) + "]" + StringToUtf8(item.Value()) + "{";
  for (int i = 0; i < item.Count(); ++i) out += Dump(*item.Items(i));
  return out + "}";
}

constexpr char kHeader[] = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>";

}  // namespace

TEST(XMLItem, AttributesAreFoundByWholeNameIgnoringCase) {
  TfrxXMLItem item(u"TfrxMemoView");
  item.SetText(u"Left=\"10\"");
  item.SetProp(u"Name", u"a<b");
  EXPECT_EQ(item.Text(), u"Left=\"10\" Name=\"a&#60;b\"");
  EXPECT_EQ(item.Prop(u"name"), u"a<b");
  EXPECT_EQ(item.Prop(u"LEFT"), u"10");
  EXPECT_EQ(item.Prop(u"eft"), u"");  // only whole names
  EXPECT_FALSE(item.PropExists(u"Top"));

  item.SetProp(u"left", u"12.5");  // replaced where it stands
  EXPECT_EQ(item.Text(), u"left=\"12.5\" Name=\"a&#60;b\"");
  item.DeleteProp(u"Left");
  EXPECT_EQ(item.Text(), u"Name=\"a&#60;b\"");
  item.SetProp(u"Top", u"");
  EXPECT_TRUE(item.PropExists(u"Top"));
  EXPECT_EQ(item.Text(), u"Name=\"a&#60;b\" Top=\"\"");

  item.SetOffset(5LL << 32 | 7);  // beyond 4 GiB
  EXPECT_EQ(item.Offset(), 5LL << 32 | 7);
}

TEST(XMLItem, ChildrenMoveBetweenParentsAndLeaveWhenDeleted) {
  TfrxXMLItem root(u"root");
  TfrxXMLItem* a = root.Add(u"a");
  TfrxXMLItem* b = root.Add(u"B");
  TfrxXMLItem* c = a->Add(u"c");
  EXPECT_EQ(root.Find(u"b"), 1);
  EXPECT_EQ(root.Find(u"c"), -1);
  EXPECT_EQ(root.FindItem(u"A"), a);
  EXPECT_EQ(c->Root(), &root);

  root.AddItem(c);  // from a to the end of root
  EXPECT_EQ(a->Count(), 0);
  EXPECT_EQ(root.IndexOf(c), 2);
  EXPECT_EQ(c->Parent(), &root);
  root.AddItem(a);  // within root: to the end
  EXPECT_EQ(root.IndexOf(a), 2);
  root.InsertItem(0, a);
  EXPECT_EQ(root.IndexOf(a), 0);
  EXPECT_EQ(root.IndexOf(b), 1);

  TfrxXMLItem* d = root.FindItem(u"d");
  EXPECT_EQ(root.Count(), 4);
  delete b;
  EXPECT_EQ(root.Count(), 3);
  EXPECT_EQ(root.Items(2), d);
  EXPECT_THROW(root.Items(3), EListError);
  root.Clear();
  EXPECT_EQ(root.Count(), 0);
  EXPECT_TRUE(root.Loaded());
}

TEST(XMLItem, PackedChildrenReadAndWriteAsItemsDo) {
  const String band1 = u" l=\"0\" t=\"5\"";
  // A long ASCII run before the first other letter: narrowed at once, the rest encoded.
  const String run(300, u'x');
  const String memo1 = u" u=\"" + run + u"\u00E9t\u00E9 &#60;1&#62;\"";
  const String band2 = u"t=\"9\"";
  auto pack = [&](TfrxXMLItem& page) {
    page.OpenPacked(u"b1", band1);
    page.OpenPacked(u"m1", memo1);
    page.ClosePacked(u"m1");
    page.OpenPacked(u"m2", u"");
    page.ClosePacked(u"m2");
    page.AddPacked(u"m3", memo1);
    page.AddPacked(u"m4", u"");
    page.ClosePacked(u"b1");
    page.OpenPacked(u"b2", band2);
    page.ClosePacked(u"b2");
    page.AddPacked(u"b3", band2);
  };
  TScratchDir dir;  // outlives the document, which holds its swap file there
  TfrxXMLDocument packedDoc, itemDoc;
  packedDoc.Root().SetName(u"preparedreport");
  itemDoc.Root().SetName(u"preparedreport");
  TfrxXMLItem* page = packedDoc.Root().Add(u"page0");
  pack(*page);
  TfrxXMLItem* items = itemDoc.Root().Add(u"page0");
  TfrxXMLItem* band = items->Add(u"b1");
  band->SetText(band1);
  band->Add(u"m1")->SetText(memo1);
  band->Add(u"m2");
  band->Add(u"m3")->SetText(memo1);
  band->Add(u"m4");
  items->Add(u"b2")->SetText(band2);
  items->Add(u"b3")->SetText(band2);
  EXPECT_EQ(page->Count(), 3);
  EXPECT_EQ(page->ChildName(1), u"b2");
  EXPECT_EQ(page->ChildName(2), u"b3");
  EXPECT_THROW(page->ChildName(3), EListError);
  const std::string expected = ToUtf8(Saved(itemDoc));
  EXPECT_NE(expected.find("<m2/><m3 u=\""), std::string::npos);
  EXPECT_NE(expected.find("<m4/></b1><b2 t=\"9\"/><b3 t=\"9\"/>"), std::string::npos);
  EXPECT_EQ(ToUtf8(Saved(packedDoc)), expected);

  // Swapped out and read back, the children come back as items.
  packedDoc.SetTempDir(dir.Path());
  page->SetUnloadable(true);
  packedDoc.UnloadItem(*page);
  EXPECT_EQ(page->Count(), 0);
  packedDoc.LoadItem(*page);
  page->SetUnloadable(false);
  EXPECT_EQ(ToUtf8(Saved(packedDoc)), expected);

  // Reaching a child turns the packed children into items, with their texts decoded alike.
  TfrxXMLItem unpacked(u"page0");
  pack(unpacked);
  band = unpacked.Items(0);
  EXPECT_EQ(unpacked.Count(), 3);
  EXPECT_EQ(band->Prop(u"t"), u"5");
  ASSERT_EQ(band->Count(), 4);
  EXPECT_EQ(band->Items(0)->Prop(u"u"), run + u"\u00E9t\u00E9 <1>");
  EXPECT_EQ(band->Items(2)->Prop(u"u"), run + u"\u00E9t\u00E9 <1>");
  EXPECT_EQ(unpacked.ChildName(1), u"b2");
  EXPECT_TRUE(unpacked.PackedText().empty());
  EXPECT_THROW(unpacked.OpenPacked(u"b3", u""), EInvalidOperation);
}

TEST(XMLItem, PackedTextsOfEveryLengthAroundABlockMatchTheirItems) {
  // Letters are narrowed eight at a time, and the last few of a longer text as its last eight
  // again: lengths around those blocks, with a letter beyond ASCII nowhere, last, or just before
  // the last eight.
  for (size_t length = 1; length <= 24; ++length)
    for (size_t other : {length, length - 1, length >= 9 ? length - 9 : length}) {
      String text(length, u'x');
      if (other < length) text[other] = u'\u00E9';
      TfrxXMLDocument packedDoc, itemDoc;
      packedDoc.Root().Add(u"page0")->AddPacked(u"m1", text);
      itemDoc.Root().Add(u"page0")->Add(u"m1")->SetText(text);
      EXPECT_EQ(ToUtf8(Saved(packedDoc)), ToUtf8(Saved(itemDoc))) << length << " " << other;
    }
}

TEST(XMLItem, AChildIsToldByNameAlikePackedOrNot) {
  TfrxXMLItem packed(u"page0"), items(u"page0");
  for (const char16_t* name : {u"b1", u"b12", u"b\u00E9"}) {
    packed.OpenPacked(name, u"t=\"1\"");
    packed.OpenPacked(u"m1", u"");
    packed.ClosePacked(u"m1");
    packed.ClosePacked(name);
    items.Add(name)->Add(u"m1");
  }
  const struct {
    int index;
    const char16_t* name;
    bool is;
  } cases[] = {{0, u"b1", true},  {0, u"B1", true},  {0, u"b", false}, {0, u"b12", false},
               {1, u"b12", true}, {1, u"b1", false}, {0, u"m1", false}, {2, u"b", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(packed.ChildNameIs(c.index, c.name), c.is) << c.index << StringToUtf8(c.name);
    EXPECT_EQ(items.ChildNameIs(c.index, c.name), c.is) << c.index << StringToUtf8(c.name);
  }
  // A name beyond ASCII is the name ChildName reads.
  EXPECT_TRUE(packed.ChildNameIs(2, packed.ChildName(2)));
  EXPECT_TRUE(items.ChildNameIs(2, u"b\u00E9"));
  EXPECT_FALSE(packed.PackedText().empty()) << "asked where the names lie, not unpacked";
  EXPECT_THROW(packed.ChildNameIs(3, u"b1"), EListError);
  // Its tags are written whole in UTF-8.
  const std::string_view text = packed.PackedText();
  const std::string_view last = "<b\xC3\xA9 t=\"1\"><m1/></b\xC3\xA9>";
  EXPECT_EQ(text.substr(text.size() - std::min(text.size(), last.size())), last);
}

TEST(XMLItem, PackedTextsKeepEveryLetterWhereverTheFirstOtherLetterStands) {
  // Letters whose low byte is ASCII must not pass as ASCII.
  for (Char letter : {u'\u00E9', u'\u0141', u'\u4E2D', u'\uFF41'})
    for (size_t at = 0; at < 18; ++at) {
      String value(20, u'a');
      value[at] = letter;
      TfrxXMLItem page(u"page0");
      page.OpenPacked(u"m1", u" u=\"" + value + u"\"");
      page.ClosePacked(u"m1");
      ASSERT_EQ(page.Count(), 1);
      EXPECT_EQ(page.Items(0)->Prop(u"u"), value) << at;
    }
}

TEST(XMLItem, PackedRoomsGoEmptyToLaterItemsWithinTheirBound) {
  auto pack = [](TfrxXMLItem& page, const String& text) {
    page.OpenPacked(u"b1", u"t=\"5\"");
    page.OpenPacked(u"m1", u" u=\"" + text + u"\"");
    page.ClosePacked(u"m1");
    page.ClosePacked(u"b1");
  };
  TfrxXMLItem pages(u"previewpages");
  for (int i = 0; i < 3; ++i) pack(*pages.Add(u"page0"), u"old page " + IntToStr(i));
  TfrxPackedRooms rooms;
  rooms.TakeChildRooms(pages);
  EXPECT_GT(rooms.KeptBytes(), 0u);
  EXPECT_EQ(pages.Items(0)->Count(), 0);
  for (int i = 0; i < 4; ++i) {  // three kept rooms, then none
    TfrxXMLItem page(u"page0"), fresh(u"page0");
    rooms.Lend(page);
    EXPECT_EQ(page.Count(), 0);
    pack(page, u"new");
    pack(fresh, u"new");
    EXPECT_EQ(page.PackedText(), fresh.PackedText());
  }
  EXPECT_EQ(rooms.KeptBytes(), 0u);
  TfrxXMLItem withChild(u"page0");
  withChild.Add(u"b1");
  EXPECT_THROW(withChild.GivePackedRoom(std::make_unique<TfrxPackedChildren>()),
               EInvalidOperation);

  // Pages larger than the bound together: only what fits is kept.
  TfrxXMLItem large(u"previewpages");
  for (int i = 0; i < 6; ++i) pack(*large.Add(u"page0"), String(1000000, u'x'));
  rooms.TakeChildRooms(large);
  EXPECT_GT(rooms.KeptBytes(), 0u);
  EXPECT_LE(rooms.KeptBytes(), TfrxPackedRooms::kMostKept);
}

TEST(XMLDocument, RoundTripKeepsCommentsOutAndEscapesEverything) {
  // The committed expectation was checked with xmllint and ElementTree by the fixture script.
  TfrxXMLDocument doc;
  doc.LoadFromStream(std::make_unique<TBytesStream>(ReadReportFixture("roundtrip.xml")), false);
  EXPECT_FALSE(doc.OldVersion());
  TfrxXMLItem& root = doc.Root();
  EXPECT_EQ(root.Name(), u"TfrxReport");
  EXPECT_EQ(root.Prop(u"Name"), u"Report & list");
  ASSERT_EQ(root.Count(), 3);
  EXPECT_EQ(root[1]->Count(), 0);  // <Variables></Variables>
  TfrxXMLItem* page = root[2];
  EXPECT_EQ(page->Prop(u"Title"), u"\"Q\" <1> \u00E9t\u00E9 \U0001F4EE");
  ASSERT_EQ(page->Count(), 3);
  EXPECT_EQ(page->Items(0)->Prop(u"Text"), u"Livr\u00E9 \u00E0 Z\u00FCrich\r\nligne 2");

  const String escapes = u"quote\" amp& lt< gt> cr\r lf\n apos' \u00E9\u20AC \U0001F4EE";
  const String entities = u"&quot; &#65; &amp;";
  page->Items(1)->SetProp(u"Escapes", escapes);
  page->Items(1)->SetProp(u"Entities", entities);
  page->Add(u"Added")->SetValue(u"plain");
  doc.SetAutoIndent(true);
  const Bytes saved = Saved(doc);
  EXPECT_EQ(ToUtf8(saved), ToUtf8(ReadReportFixture("roundtrip.expected.xml")));

  TfrxXMLDocument again;
  TBytesStream stream(saved);
  again.LoadFromStream(stream);
  TfrxXMLItem* memo2 = again.Root()[2]->Items(1);
  EXPECT_EQ(memo2->Prop(u"Escapes"), escapes);
  EXPECT_EQ(memo2->Prop(u"Entities"), entities);
  EXPECT_EQ(stream.Position(), stream.Size() - 2);  // right after the last tag
}

TEST(XMLDocument, NulIsAReferenceInShortAndLongTexts) {
  const String shortText(u"a\0b", 3);
  const String longText = String(u"a text of more than thirty-two characters \0 end", 47);
  TfrxXMLDocument doc;
  doc.Root().SetName(u"r");
  doc.Root().SetProp(u"s", shortText);
  doc.Root().SetProp(u"l", longText);
  const std::string saved = ToUtf8(Saved(doc));
  EXPECT_NE(saved.find("s=\"a&#0;b\""), std::string::npos);
  EXPECT_NE(saved.find("characters &#0; end\""), std::string::npos);
  TfrxXMLDocument again;
  LoadText(again, saved);
  EXPECT_EQ(again.Root().Prop(u"s"), shortText);
  EXPECT_EQ(again.Root().Prop(u"l"), longText);
}

TEST(XMLDocument, ElementsAndCommentsInEveryForm) {
  struct Case {
    const char* body;
    const char* tree;
  } cases[] = {
      {"<a/>", "a[]{}"},
      {"<a x=\"1\"/>", "a[x=\"1\"]{}"},
      {"<a x=\"1\" />", "a[x=\"1\" ]{}"},
      {"<a></a>", "a[]{}"},
      {"<a><!-- c --><b/></a>", "a[]{b[]{}}"},
      {"<a><!-- <x> - -> --- --><b/><!----></a>", "a[]{b[]{}}"},
      {"<A>text is skipped<b></B>\r\n</a> trailing", "A[]{b[]{}}"},
      {"", "[]{}"},
  };
  for (const Case& c : cases) {
    TfrxXMLDocument doc;
    LoadText(doc, std::string(kHeader) + c.body);
    EXPECT_EQ(Dump(doc.Root()), c.tree) << c.body;
  }
}

TEST(XMLDocument, MalformedFilesAreInvalid) {
  const char* bodies[] = {
      "<a><b></c></a>",     // end tag of another element
      "<a <b/></a>",        // "<" inside a tag
      "<a x=\"1\"",         // end of file inside a tag
      "<a><!-- open",       // ... inside a comment
      "<a><b/>",            // ... inside open elements
      "<a><b><c/></b>",     // ... one level further out
      "</a>",               // an end tag with nothing open
      "<a><></a>",          // a tag without a name
  };
  for (const char* body : bodies) {
    TfrxXMLDocument doc;
    EXPECT_EQ(MessageOf<TfrxInvalidXMLException>([&] { LoadText(doc, std::string(kHeader) + body); }),
              u"Invalid file format")
        << body;
  }
  TfrxXMLDocument doc;
  EXPECT_THROW(LoadText(doc, "<a/>"), TfrxInvalidXMLException);  // no header
  EXPECT_THROW(LoadText(doc, ""), TfrxInvalidXMLException);
  EXPECT_EQ(MessageOf<TfrxInvalidXMLException>([&] { LoadText(doc, "<?xml version=><a/>"); }),
            u"Invalid file format");
}

TEST(XMLDocument, OldHeaderMeansAnsiText) {
  TfrxXMLDocument doc;
  LoadText(doc, "<?xml version=\"1.0\"?><a t=\"caf\xE9\"/>");
  EXPECT_TRUE(doc.OldVersion());
  EXPECT_EQ(doc.Root().Prop(u"t"), u"caf\u00E9");
  LoadText(doc, std::string(kHeader) + "<a t=\"caf\xC3\xA9\"/>");
  EXPECT_FALSE(doc.OldVersion());
  EXPECT_EQ(doc.Root().Prop(u"t"), u"caf\u00E9");
}

TEST(XMLDocument, OldFormatTextSurvivesPartialLoading) {
  const std::string file = "<?xml version=\"1.0\"?><r><p ld=\"0\"><m t=\"caf\xE9\"/></p></r>";
  TfrxXMLDocument doc;
  doc.LoadFromStream(StreamOf(file), true);
  ASSERT_FALSE(doc.Root()[0]->Loaded());
  const Bytes saved = Saved(doc);  // reads the page back from the source to write it
  doc.LoadItem(*doc.Root()[0]);
  EXPECT_EQ(doc.Root()[0]->Items(0)->Prop(u"t"), u"caf\u00E9");
  TfrxXMLDocument reread;
  LoadText(reread, ToUtf8(saved));
  EXPECT_EQ(reread.Root()[0]->Items(0)->Prop(u"t"), u"caf\u00E9");
}

namespace {

// A prepared report of five pages marked for partial loading, each with enough objects that the
// pages cross the reader's 4 KiB blocks.
std::string FivePages() {
  TfrxXMLDocument doc;
  doc.SetAutoIndent(true);
  TfrxXMLItem& root = doc.Root();
  root.SetName(u"preparedreport");
  root.Add(u"outline")->SetProp(u"text", u"first");
  for (int p = 1; p <= 5; ++p) {
    TfrxXMLItem* page = root.Add(u"page" + AsciiToString(std::to_string(p)));
    page->SetUnloadable(true);
    if (p % 2 == 0) page->SetProp(u"Width", u"794");
    for (int i = 0; i < 40; ++i) {
      TfrxXMLItem* memo = page->Add(u"TfrxMemoView");
      memo->SetProp(u"Name", u"Memo" + AsciiToString(std::to_string(i)));
      memo->SetProp(u"Text", u"page " + AsciiToString(std::to_string(p)) + u" line\r\n\"" + AsciiToString(std::to_string(i)));
    }
  }
  return ToUtf8(Saved(doc));
}

}  // namespace

TEST(XMLDocument, PartialLoadKeepsMarkedBodiesInTheSource) {
  const std::string file = FivePages();
  EXPECT_NE(file.find("<page1 ld=\"0\">"), std::string::npos);
  EXPECT_NE(file.find("<page2 Width=\"794\" ld=\"0\">"), std::string::npos);
  TfrxXMLDocument full;
  LoadText(full, file);
  EXPECT_EQ(full.Root()[1]->Count(), 40);

  TfrxXMLDocument doc;
  doc.SetAutoIndent(true);
  doc.LoadFromStream(StreamOf(file), true);
  TfrxXMLItem& root = doc.Root();
  ASSERT_EQ(root.Count(), 6);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(root[i]->Count(), 0) << i;
    EXPECT_FALSE(root[i]->Loaded()) << i;
    EXPECT_TRUE(root[i]->Unloadable()) << i;
  }
  EXPECT_EQ(root[2]->Text(), u"Width=\"794\"");
  EXPECT_EQ(root[0]->Prop(u"text"), u"first");

  doc.LoadItem(*root[4]);
  EXPECT_EQ(Dump(*root[4]), Dump(*full.Root()[4]));
  doc.LoadItem(*root[1]);
  doc.UnloadItem(*root[1]);  // now in the swap file while the others stay in the source
  EXPECT_EQ(root[1]->Count(), 0);
  doc.LoadItem(*root[5]);
  EXPECT_EQ(Dump(*root[5]), Dump(*full.Root()[5]));

  // Saving reads back what is in the source and in the swap file: the file is written again
  // byte for byte, and a full load of it gives the full tree.
  const Bytes saved = Saved(doc);
  EXPECT_EQ(ToUtf8(saved), file);
  TfrxXMLDocument reread;
  LoadText(reread, ToUtf8(saved));
  EXPECT_EQ(Dump(reread.Root()), Dump(full.Root()));
  EXPECT_EQ(root[1]->Count(), 0);  // the items read back for saving are freed again

  doc.LoadItem(*root[1]);
  doc.LoadItem(*root[2]);
  EXPECT_EQ(Dump(*root[1]), Dump(*full.Root()[1]));
  EXPECT_EQ(Dump(*root[2]), Dump(*full.Root()[2]));
}

TEST(XMLDocument, SwappedItemsComeBackWhole) {
  TScratchDir dir;
  TfrxXMLDocument doc;
  doc.SetTempDir(dir.Path());
  doc.LoadFromStream(StreamOf(FivePages()), false);
  TfrxXMLItem& root = doc.Root();
  const std::string before = Dump(*root[3]);
  EXPECT_FALSE(root[3]->Unloadable());  // a full load drops the marks
  root[3]->SetUnloadable(true);
  root[4]->SetUnloadable(true);
  doc.UnloadItem(*root[3]);
  doc.UnloadItem(*root[4]);
  EXPECT_EQ(root[3]->Count(), 0);
  const auto swapFiles = ListDirectory(dir.Path(), u"fr*");
  EXPECT_EQ(swapFiles.size(), 1u);
  doc.LoadItem(*root[3]);
  EXPECT_EQ(Dump(*root[3]), before);
  doc.UnloadItem(*root[3]);  // a second time, after the other item in the same swap file
  doc.LoadItem(*root[3]);
  EXPECT_EQ(Dump(*root[3]), before);
  doc.Clear();
  EXPECT_TRUE(ListDirectory(dir.Path(), u"*").empty());
}

namespace {

std::string StoredText(const String& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
  std::string text(static_cast<size_t>(file.Size()), '\0');
  file.ReadBuffer(text.data(), file.Size());
  return text;
}

void StoreText(const String& fileName, std::string_view text) {
  TFileStream file(fileName, fmCreate);
  file.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

}  // namespace

// Again and again: the file the document goes on from after a save is the next save's target.
TEST(XMLDocument, SavingOverItsOwnSourceReplacesTheFileEveryTime) {
  TScratchDir dir;
  const String fileName = dir / u"report.fp3";
  const std::string pages = FivePages();
  StoreText(fileName, pages);
  TfrxXMLDocument doc;
  doc.SetAutoIndent(true);
  doc.LoadFromFile(fileName);
  for (const std::string text : {"second", "third", "fourth"}) {
    SCOPED_TRACE(text);
    doc.Root()[0]->SetProp(u"text", Utf8ToString(text));
    doc.SaveToFile(fileName);
    std::string expected = pages;
    expected.replace(expected.find("\"first\""), 7, '"' + text + '"');
    EXPECT_EQ(StoredText(fileName), expected);
  }
  EXPECT_EQ(ListDirectory(dir.Path(), u"*"), std::vector<String>{u"report.fp3"});
  // The saved file is the source now.
  EXPECT_FALSE(doc.Root()[3]->Loaded());
  doc.LoadItem(*doc.Root()[3]);
  EXPECT_EQ(doc.Root()[3]->Count(), 40);
}

TEST(XMLDocument, AFailedSaveLeavesTheOldFileWhole) {
  TScratchDir dir;
  const String fileName = dir / u"report.fp3";
  StoreText(fileName, "old contents");
  TfrxXMLDocument doc;
  doc.LoadFromStream(StreamOf(FivePages()), true);
  doc.Root()[2]->SetOffset(0);  // its body can no longer be read back
  const String invalid = u"Cannot create file \"" + fileName + u"\". Invalid file format";
  EXPECT_EQ(MessageOf<TfrxInvalidXMLException>([&] { doc.SaveToFile(fileName); }), invalid);
  EXPECT_EQ(StoredText(fileName), "old contents");
  EXPECT_EQ(ListDirectory(dir.Path(), u"*"), std::vector<String>{u"report.fp3"});

  // A damaged element whose text ends in "/" once its tag's last space is gone, and which holds
  // a child: written as read, it would read back as an empty element and its child astray.
  TfrxXMLDocument damaged;
  damaged.LoadFromStream(StreamOf("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>"
                                  "<page0><b1 t=\"0\"/  ><m1/></b1></page0>"),
                         false);
  EXPECT_EQ(MessageOf<TfrxInvalidXMLException>([&] { damaged.SaveToFile(fileName); }), invalid);
  EXPECT_EQ(StoredText(fileName), "old contents");
  EXPECT_EQ(ListDirectory(dir.Path(), u"*"), std::vector<String>{u"report.fp3"});

  doc.Root()[2]->SetOffset(static_cast<std::int64_t>(FivePages().size()) - 3);  // past the last tag
  EXPECT_THROW(doc.LoadItem(*doc.Root()[2]), TfrxInvalidXMLException);
  // A folder that does not exist: the error names the file asked for, not a temporary one.
  const String missing = dir / u"missing" + String(1, PathDelim) + u"x.fp3";
  EXPECT_TRUE(NamesTheFileAndSaysWhy(MessageOf<EFCreateError>([&] { doc.SaveToFile(missing); }),
                                     u"Cannot create file \"" + missing + u"\". "));
}
