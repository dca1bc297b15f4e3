// Named collections: unique item names, lookup by name, and both stored forms matched against
// an ancestor's items.
#include "report/frxCollections.h"

#include <gtest/gtest.h>

#include "report/frxXML.h"
#include "report_test_objects.h"
#include "test_util.h"

namespace {

class TfrxTestItem : public TfrxCollectionItem {
  VELMORA_CLASS(TfrxTestItem, TfrxCollectionItem)

 public:
  explicit TfrxTestItem(TCollection* collection) : TfrxCollectionItem(collection) {}

  String FCaption;
  int FAmount = 0;
  Variant FNote;

  static void Published(TPublished<TfrxTestItem>& p) {
    p.Property(u"Caption", &TfrxTestItem::FCaption);
    p.Property(u"Amount", &TfrxTestItem::FAmount).Default(0);
    p.Property(u"Note", &TfrxTestItem::FNote);
  }
};

struct TItems : TfrxCollection {
  TItems() : TfrxCollection(TfrxTestItem::StaticClass()) {}
  TfrxTestItem* Add(const String& name, const String& caption) {
    auto item = static_cast<TfrxTestItem*>(TfrxCollection::Add());
    if (!name.empty()) item->SetInheritedName(name);
    item->FCaption = caption;
    return item;
  }
  TfrxTestItem* At(int index) const { return static_cast<TfrxTestItem*>(Items(index)); }
};

TEST(NamedCollections, ItemsAreNamedAfterTheirClassWithTheFirstFreeNumber) {
  TItems items;
  for (int i = 0; i < 3; ++i) items.Add({}, {});
  EXPECT_EQ(items.At(0)->InheritedName(), u"TfrxTestItem1");
  EXPECT_EQ(items.At(2)->InheritedName(), u"TfrxTestItem3");
  items.Delete(1);
  EXPECT_EQ(items.Add({}, {})->InheritedName(), u"TfrxTestItem2");
  EXPECT_EQ(items.FindByName(u"TfrxTestItem3"), items.At(1));
  EXPECT_EQ(items.FindByName(u"tfrxtestitem3"), nullptr);  // exactly
}

TEST(NamedCollections, ReportXMLHoldsOnlyWhatDiffersFromTheAncestorsItem) {
  TItems ancestor;
  ancestor.Add(u"Alpha", u"a");
  ancestor.Add(u"Beta", u"b");
  TItems items;
  items.Add(u"Alpha", u"a");
  items.Add(u"Beta", u"changed")->FAmount = 3;
  items.Add(u"Gamma", u"g");
  TfrxReport report(nullptr);
  TfrxXMLItem parent;
  WriteCollectionToXML(&items, u"Items", &parent, &ancestor, &report);
  ASSERT_EQ(parent.Count(), 1);
  TfrxXMLItem* element = parent[0];
  EXPECT_EQ(element->Name(), u"Items");
  ASSERT_EQ(element->Count(), 3);
  EXPECT_EQ(element->Items(0)->Text(), u" InheritedName=\"Alpha\"");
  EXPECT_EQ(element->Items(1)->Text(), u" InheritedName=\"Beta\" Caption=\"changed\" Amount=\"3\"");
  EXPECT_EQ(element->Items(2)->Text(), u" Caption=\"g\"");

  // Read into an inherited report's copy of the ancestor's list: a named item is updated in
  // place and marked inherited, one of an unknown name skipped, one without a name appended.
  TfrxTestPage owner(&report);
  owner.SetAncestor(true);
  TItems loaded;
  loaded.Add(u"Alpha", u"a");
  loaded.Add(u"Beta", u"b");
  TfrxXMLItem stored(u"Items");
  stored.Add(u"item")->SetText(u" InheritedName=\"Beta\" Caption=\"new\"");
  stored.Add(u"item")->SetText(u" InheritedName=\"Missing\" Caption=\"lost\"");
  stored.Add(u"item")->SetText(u" Caption=\"plain\" Amount=\"x\"");
  ReadCollectionFromXML(&loaded, &stored, &owner, &ancestor);
  ASSERT_EQ(loaded.Count(), 3);
  EXPECT_EQ(loaded.At(1)->FCaption, u"new");
  EXPECT_TRUE(loaded.At(1)->IsInherited());
  EXPECT_FALSE(loaded.At(0)->IsInherited());
  EXPECT_EQ(loaded.At(2)->FCaption, u"plain");  // the bad Amount is collected, not raised
}

TEST(NamedCollections, FormResourcesInBothForms) {
  TfrxReport report(nullptr);
  TfrxTestPage owner(&report);
  TItems items;
  items.Add(u"Alpha", u"one");
  items.Add(u"Beta", u"two")->FAmount = 2;

  // While its owner is written as report XML, each item is its attribute text.
  TMemoryStream listForm;
  {
    TWriter writer(listForm);
    owner.SetIsWriting(true);
    WriteCollectionToStream(&items, writer, &owner);
    owner.SetIsWriting(false);
  }
  listForm.SetPosition(0);
  {
    TReader reader(listForm);
    EXPECT_EQ(reader.ReadValue(), vaList);
    EXPECT_EQ(reader.ReadValue(), vaList);
    EXPECT_EQ(reader.ReadString(), u" Caption=\"one\"");
  }
  listForm.SetPosition(0);
  TItems fromList;
  fromList.Add({}, u"replaced");
  {
    TReader reader(listForm);
    ReadCollectionFromStream(&fromList, reader, &owner);
  }
  ASSERT_EQ(fromList.Count(), 2);
  EXPECT_EQ(fromList.At(1)->FCaption, u"two");
  EXPECT_EQ(fromList.At(1)->FAmount, 2);

  // The standard form; strings with the code-1 pairs come back as the characters 128 higher.
  items.At(0)->FCaption = String(u"\x01") + Char(0x20AC - 128) + u"5";
  items.At(0)->FNote = Variant(String(u"\x01") + Char(0x2116 - 128));
  TMemoryStream standard;
  {
    TWriter writer(standard);
    WriteCollectionToStream(&items, writer, &owner);
  }
  standard.SetPosition(0);
  TItems fromStandard;
  {
    TReader reader(standard);
    ReadCollectionFromStream(&fromStandard, reader, &owner);
  }
  ASSERT_EQ(fromStandard.Count(), 2);
  EXPECT_EQ(fromStandard.At(0)->FCaption, u"\u20AC5");
  EXPECT_EQ(fromStandard.At(0)->FNote.AsString(), u"\u2116");

  // A list that does not follow the markers is a stream error.
  TMemoryStream broken;
  {
    TWriter writer(broken);
    writer.WriteListBegin();
    writer.WriteString(u" Caption=\"x\"");
  }
  broken.SetPosition(0);
  TReader reader(broken);
  EXPECT_EQ(ErrorOf([&] { ReadCollectionFromStream(&fromStandard, reader, &owner); }),
            u"EReadError: Invalid property value");
}

}  // namespace
