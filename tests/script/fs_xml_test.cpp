/*
 * Exercises the script XML document and items. Values needing escapes are saved, compared byte for
 * byte with a committed fixture and loaded back. The tests also check the single-line and indented
 * output forms, the reader skipping comments and stopping at the end of the root, malformed input
 * refused with one message including the nesting limit, attribute text editing, and moving,
 * copying and detaching items in the tree.
 */
#include "script/fs_xml.h"

#include <gtest/gtest.h>

#include "base/numbers.h"
#include "script_fixtures.h"
#include "test_util.h"

namespace {

// Quotes, angle brackets, CR and LF, text that looks like entities, Arabic, a character outside
// the BMP and the empty string: each must load back exactly as set.
const String kAwkwardValues[] = {
    u"say \"hi\"", u"a<b>c", u"line1\nline2", u"cr\rhere", u"&",     u"&quot;",
    u"&#65;",      u"a & b", u"\u0645\u0631\u062D\u0628\u0627",       u"\U0001F4EE", u"",
};

// Loads `text`'s bytes unchanged, with no encoding conversion.
void LoadText(TfsXMLDocument& doc, std::string_view text) {
  TBytesStream stream(TextToBytes(text));
  doc.LoadFromStream(stream);
}

}  // namespace

TEST(ScriptXML, AwkwardValuesSurviveSavingAndLoading) {
  // The committed expectation was checked once with xmllint --noout and Python's ElementTree.
  TfsXMLDocument doc;
  doc.Root()->SetName(u"program");
  TfsXMLItem* item = doc.Root()->Add();
  item->SetName(u"values");
  int n = 0;
  // Attributes are named v0 to v10 in array order; the reading loop below rebuilds the same names.
  for (const String& value : kAwkwardValues) item->SetProp(u"v" + IntToStr(n++), value);
  doc.Root()->Add()->SetName(u"empty");
  const Bytes saved = SavedDocument(doc);
  EXPECT_EQ(BytesToText(saved), BytesToText(ReadScriptFixture("awkward_values.xml")));

  TfsXMLDocument again;
  TBytesStream stream(saved);
  again.LoadFromStream(stream);
  EXPECT_EQ(again.Root()->Name(), u"program");
  // Two children: "values" and the childless "empty".
  ASSERT_EQ(again.Root()->Count(), 2);
  TfsXMLItem* values = again.Root()->Items(0);
  n = 0;
  for (const String& value : kAwkwardValues)
    EXPECT_EQ(values->Prop(u"v" + IntToStr(n++)), value) << n - 1;
  EXPECT_EQ(again.Root()->Items(1)->Name(), u"empty");
}

TEST(ScriptXML, IndentationAndTheSingleLineForm) {
  TfsXMLDocument doc;
  doc.Root()->SetName(u"a");
  TfsXMLItem* b = doc.Root()->Add();
  b->SetName(u"b");
  b->SetProp(u"x", u"1");
  b->Add()->SetName(u"c");
  // Without indentation, everything after the header sits on one line and a childless element is
  // self-closed. With auto-indent each level adds two spaces and every line, the last included,
  // ends in CRLF.
  EXPECT_EQ(BytesToText(SavedDocument(doc)),
            "<?xml version=\"1.0\"?>\r\n<a><b x=\"1\"><c/></b></a>");
  doc.SetAutoIndent(true);
  EXPECT_EQ(BytesToText(SavedDocument(doc)),
            "<?xml version=\"1.0\"?>\r\n<a>\r\n  <b x=\"1\">\r\n    <c/>\r\n  </b>\r\n</a>\r\n");
}

TEST(ScriptXML, ReadingSkipsCommentsAndStopsAfterTheLastTag) {
  TfsXMLDocument doc;
  std::string text =
      "<?xml version=\"1.0\"?><!-- a <b> -- c --><root a=\"1\"><!----><x/>"
      "<y  pos=\"7\" q=\"&quot;&#38;&amp;\" /></root>tail";
  TBytesStream stream(TextToBytes(text));
  doc.LoadFromStream(stream);
  // Reading stops right after "</root>", leaving the 4 bytes of "tail" unread in the stream.
  EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(text.size() - 4));
  TfsXMLItem* root = doc.Root();
  EXPECT_EQ(root->Name(), u"root");
  // Attribute names are matched ignoring case, and "os" is not found as the tail of "pos".
  EXPECT_EQ(root->Prop(u"A"), u"1");
  ASSERT_EQ(root->Count(), 2);
  TfsXMLItem* y = root->Items(1);
  EXPECT_EQ(y->Prop(u"pos"), u"7");
  EXPECT_FALSE(y->PropExists(u"os"));
  EXPECT_EQ(y->Prop(u"os"), u"");
  EXPECT_EQ(y->Prop(u"q"), u"\"&&amp;");
}

TEST(ScriptXML, MalformedDocumentsAreRefused) {
  std::string deep = "<?xml version=\"1.0\"?>";
  // One more than MaxDepth nested opening tags must be refused; exactly MaxDepth, closed again
  // below, loads.
  for (int i = 0; i <= TfsXMLReader::MaxDepth; ++i) deep += "<a>";
  const std::string cases[] = {
      "<root/>",                                     // no header
      "<?xml?><root a=\"<\"/>",                      // "<" inside a tag
      "<?xml?><root><a",                             // end inside a tag
      "<?xml?><root><!-- never closed",              // end inside a comment
      "<?xml?><root><a></b></root>",                 // closing tag of another element
      "<?xml?><root><a><b/></a>",                    // end inside open elements
      "<?xml?>",                                     // no root element
      "<?xml?><root></>",                            // nameless closing tag
      deep,                                          // nesting past the limit
  };
  for (const std::string& text : cases) {
    TfsXMLDocument doc;
    // Every kind of malformed input raises the same message; the first 40 characters label a
    // failure.
    EXPECT_EQ(ErrorOf([&] { LoadText(doc, text); }), u"Exception: Invalid file format")
        << text.substr(0, 40);
  }
  std::string limit = "<?xml version=\"1.0\"?>";
  for (int i = 0; i < TfsXMLReader::MaxDepth; ++i) limit += "<a>";
  for (int i = 0; i < TfsXMLReader::MaxDepth; ++i) limit += "</a>";
  TfsXMLDocument doc;
  LoadText(doc, limit);
  // The outermost "<a>" is the root, so it holds the single next level.
  EXPECT_EQ(doc.Root()->Count(), 1);
}

TEST(ScriptXML, AttributeTextEditing) {
  TfsXMLItem item;
  item.SetProp(u"a", u"1");
  item.SetProp(u"b", u"2");
  item.SetProp(u"A", u"3");
  // Setting "A" after "a" replaces that attribute's value and takes the new spelling of its name,
  // keeping its place before "b".
  EXPECT_EQ(item.Text(), u"A=\"3\" b=\"2\"");
  // SetText replaces all attributes with those parsed from the text; the trailing space is not
  // kept, and a later "<" is written as a character reference.
  item.SetText(u"x=\"1\" ");
  item.SetProp(u"y", u"<");
  EXPECT_EQ(item.Text(), u"x=\"1\" y=\"&#60;\"");
}

TEST(ScriptXML, TreeOperations) {
  TfsXMLItem root;
  TfsXMLItem* a = root.Add();
  TfsXMLItem* b = root.Add();
  a->SetName(u"Alpha");
  b->SetName(u"beta");
  int tag = 0;
  a->SetData(&tag);
  a->Add()->SetName(u"leaf");
  // Find ignores case and gives -1 when nothing matches, whereas FindItem appends a new child of
  // that name, which raises the count to 3.
  EXPECT_EQ(root.Find(u"BETA"), 1);
  EXPECT_EQ(root.Find(u"gamma"), -1);
  TfsXMLItem* gamma = root.FindItem(u"gamma");
  EXPECT_EQ(root.Count(), 3);
  EXPECT_EQ(root.IndexOf(gamma), 2);
  EXPECT_EQ(a->Items(0)->Root(), &root);

  // Adding an item that has a parent takes it out of the old parent's list.
  b->AddItem(a);  // moves the subtree
  EXPECT_EQ(root.Count(), 2);
  EXPECT_EQ(a->Parent(), b);
  b->InsertItem(0, gamma);
  EXPECT_EQ(b->IndexOf(gamma), 0);

  TfsXMLItem copy;
  // Assign copies the children deeply, including each item's Data pointer.
  copy.Assign(b);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Items(1)->Data(), &tag);
  EXPECT_EQ(copy.Items(1)->Items(0)->Name(), u"leaf");

  // Detaching with a null parent removes the item from the list without freeing it, so the test
  // must delete it; deleting `a` also takes it out of b's list.
  gamma->SetParent(nullptr);  // leaves the list without being freed
  EXPECT_EQ(b->Count(), 1);
  delete gamma;
  delete a;
  EXPECT_EQ(b->Count(), 0);
  // An index past the end raises EListError.
  EXPECT_THROW(b->Items(0), EListError);
}
