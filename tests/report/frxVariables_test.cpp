// Report variables: categories, lookup, the variables file and a save that fails, and the
// scripts' associative array.
#include "report/frxVariables.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/scratch_dir.h"
#include "base/text_fixtures.h"
#include "test_util.h"

namespace {

// Header of category one, A, header of category two, B.
struct TCategories {
  // Names beginning with a space are category headers; a category's variables are the run of items
  // up to the next header.
  TfrxVariables Variables;
  TCategories() {
    // Headers hold Null, so they carry no value.
    Variables.Set(u" One", Null());
    Variables.Set(u"A", 1);
    Variables.Set(u" Two", Null());
    Variables.Set(u"B", 2);
  }
  std::vector<String> Names() const {
    std::vector<String> names;
    for (int i = 0; i < Variables.Count(); ++i) names.push_back(Variables.Items(i)->Name());
    return names;
  }
};

TEST(ReportVariables, CategoriesAreRunsAfterTheirHeaders) {
  TCategories c;
  // The category name matches " One" without its leading space and regardless of case; C goes at
  // the end of the One run, before " Two".
  c.Variables.AddVariable(u"one", u"C", 3);
  EXPECT_EQ(c.Names(), (std::vector<String>{u" One", u"A", u"C", u" Two", u"B"}));
  c.Variables.AddVariable(u"Two", u"D", 4);  // the last category: appended
  c.Variables.AddVariable(u"Three", u"E", 5);  // no such header: nothing
  c.Variables.AddVariable(u"Two", u"a", 10);   // exists elsewhere: only its value changes
  EXPECT_EQ(c.Names(), (std::vector<String>{u" One", u"A", u"C", u" Two", u"B", u"D"}));
  // The case-insensitive match of "a" reached A, which now holds 10.
  EXPECT_EQ(c.Variables.Get(u"A").AsInteger(), 10);
  // A name never added reads as Null rather than raising.
  EXPECT_TRUE(VarIsNull(c.Variables.Get(u"E")));

  TStringList list;
  // Lists the run after the header, without the header; the list is emptied first, so an unknown
  // or empty category leaves it empty.
  c.Variables.GetVariablesList(u"Two", list);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"B", u"D"}));
  c.Variables.GetVariablesList(u"", list);
  EXPECT_TRUE(Lines(list).empty());
  // Headers are listed without their leading space.
  c.Variables.GetCategoriesList(list);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"One", u"Two"}));

  // Removes the header together with its run.
  c.Variables.DeleteCategory(u"One");
  EXPECT_EQ(c.Names(), (std::vector<String>{u" Two", u"B", u"D"}));
  // Names match regardless of case here too.
  c.Variables.DeleteVariable(u"d");
  EXPECT_EQ(c.Names(), (std::vector<String>{u" Two", u"B"}));
}

TEST(ReportVariables, TheFileHoldsOneItemPerVariable) {
  TCategories c;
  TMemoryStream stream;
  // Items are written in order, headers included, indented by two spaces with CRLF line ends; a
  // Null value leaves the Value attribute out.
  c.Variables.SaveToStream(stream);
  std::string xml(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  EXPECT_NE(xml.find("<variables>\r\n  <item Name=\" One\"/>\r\n  <item Name=\"A\" Value=\"1\"/>"),
            std::string::npos)
      << xml;

  TfrxVariables loaded;
  stream.SetPosition(0);
  loaded.LoadFromStream(stream);
  // The two headers count as items too.
  ASSERT_EQ(loaded.Count(), 4);
  EXPECT_EQ(loaded.Get(u"b").AsString(), u"2");  // values come back as text

  // A root element other than variables loads nothing, and the four items loaded before are gone.
  const std::string other = "<?xml version=\"1.0\"?><vars><item Name=\"A\"/></vars>";
  TMemoryStream otherStream;
  otherStream.WriteBuffer(other.data(), static_cast<std::int64_t>(other.size()));
  otherStream.SetPosition(0);
  loaded.LoadFromStream(otherStream);
  EXPECT_EQ(loaded.Count(), 0);
}

TEST(ReportVariables, AFailedSaveLeavesTheOldFile) {
  TScratchDir dir;
  const String fileName = dir / u"vars.xml";
  TCategories c;
  // A good file is written first so there is something a failing save could destroy.
  c.Variables.SaveToFile(fileName);
  TfrxVariables broken;
  broken.Set(u"List", VarArrayOf({Variant(1), Variant(2)}));  // has no text form
  // Made before the file is touched: a naive save would have emptied the file by now.
  EXPECT_EQ(ErrorOf([&] { broken.SaveToFile(fileName); }),
            u"EVariantTypeCastError: Could not convert variant of type (Array Variant) into type "
            u"(UnicodeString)");
  TfrxVariables loaded;
  loaded.LoadFromFile(fileName);
  // The old file still loads all four items, and the directory holds no other file.
  EXPECT_EQ(loaded.Count(), 4);
  EXPECT_EQ(ListDirectory(dir.Path(), u"*"), std::vector<String>{u"vars.xml"});
}

TEST(ReportVariables, ArrayKeysCompareAsText) {
  TfrxArray array;
  // The integer key 5 and the text "5" are the same key, and lookups ignore case.
  array.Set(5, u"five");
  array.Set(u"Key", 1);
  EXPECT_EQ(array.Count(), 2);
  EXPECT_EQ(array.IndexOf(u"5"), 0);
  EXPECT_EQ(array.Get(u"5").AsString(), u"five");
  EXPECT_EQ(array.Get(u"key").AsInteger(), 1);
  // A missing key gives Null.
  EXPECT_TRUE(VarIsNull(array.Get(7)));
  // Setting an existing key replaces its value without adding an item.
  array.Set(u"5", u"again");
  EXPECT_EQ(array.Count(), 2);
}

}  // namespace
