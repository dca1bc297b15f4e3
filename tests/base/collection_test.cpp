/*
 * Checks TCollection items as they are added, inserted, deleted and moved: indexes stay contiguous
 * while IDs stay with their items. A subclass logs each Update and Notify call, so the tests can
 * check their order, their batching between BeginUpdate and EndUpdate, and that every item they
 * see is whole. Further tests cover Assign and name paths. The helpers Titles and AddColumn assume
 * every item is a TTestColumn.
 */
#include "base/collection.h"

#include <gtest/gtest.h>

#include "base/numbers.h"
#include "stream_fixtures.h"

namespace {

// Logs what a collection tells its descendants.
class TTestColumns : public TCollection {
  VELMORA_CLASS(TTestColumns, TCollection)

 public:
  // Passing the item class is what makes Add and Insert create TTestColumn items.
  TTestColumns() : TCollection(TTestColumn::StaticClass()) {}
  std::vector<String> Log;

 protected:
  // A null item stands for the whole collection, and the log writes it as "update all".
  void Update(TCollectionItem* item) override {
    Log.push_back(item == nullptr ? u"update all" : u"update " + IntToStr(item->Index()));
  }
  void Notify(TCollectionItem* item, TCollectionNotification action) override {
    // The array is indexed by the notification value, so its order must follow the enumeration's.
    static const char16_t* names[] = {u"added", u"extracting", u"deleting"};
    // The ID is logged rather than the index, because the ID stays fixed while the item moves or
    // leaves.
    Log.push_back(String(names[action]) + u" " + IntToStr(item->ID()));
  }
};

std::vector<String> Titles(const TCollection& c) {
  std::vector<String> titles;
  for (int i = 0; i < c.Count(); ++i)
    titles.push_back(static_cast<TTestColumn*>(c.Items(i))->Title);
  return titles;
}

TTestColumn* AddColumn(TCollection& c, const String& title) {
  // Add appends a new item of the collection's item class.
  auto column = static_cast<TTestColumn*>(c.Add());
  column->Title = title;
  return column;
}

}  // namespace

TEST(Collection, IndexesShiftAsItemsComeAndGo) {
  TCollection columns(TTestColumn::StaticClass());
  // The ID of "a" is kept so the test can check it is not found once "a" is deleted.
  int deletedId = AddColumn(columns, u"a")->ID();
  AddColumn(columns, u"b");
  TTestColumn* c = AddColumn(columns, u"c");
  // Inserting at 0 shifts every other item up one, so c moves from index 2 to index 3.
  static_cast<TTestColumn*>(columns.Insert(0))->Title = u"first";
  EXPECT_EQ(Titles(columns), (std::vector<String>{u"first", u"a", u"b", u"c"}));
  EXPECT_EQ(c->Index(), 3);

  columns.Delete(1);
  EXPECT_EQ(Titles(columns), (std::vector<String>{u"first", u"b", u"c"}));
  // SetIndex(0) takes c to the front, and Move(0, 2) then takes it back to the end.
  c->SetIndex(0);
  EXPECT_EQ(Titles(columns), (std::vector<String>{u"c", u"first", u"b"}));
  columns.Move(0, 2);
  EXPECT_EQ(Titles(columns), (std::vector<String>{u"first", u"b", u"c"}));

  // IDs stay with their items and are never reused.
  EXPECT_EQ(c->ID(), 2);
  EXPECT_EQ(columns.FindItemID(2), c);
  EXPECT_EQ(columns.FindItemID(deletedId), nullptr);
  // IDs 0 to 3 went to a, b, c and first, so d gets 4 even though a's 0 is free again.
  EXPECT_EQ(AddColumn(columns, u"d")->ID(), 4);

  delete c;  // an item freed directly leaves its collection
  EXPECT_EQ(Titles(columns), (std::vector<String>{u"first", u"b", u"d"}));
  // Three items remain, so index 3 is out of range, and so are an insert at 5 and a move to 3.
  EXPECT_THROW(columns.Items(3), EListError);
  EXPECT_THROW(columns.Insert(5), EListError);
  EXPECT_THROW(columns.Move(0, 3), EListError);
}

// Each Add logs its notification first and then a whole-collection update.
TEST(Collection, UpdatesAndNotifications) {
  TTestColumns columns;
  columns.Add();
  columns.Add();
  EXPECT_EQ(columns.Log,
            (std::vector<String>{u"added 0", u"update all", u"added 1", u"update all"}));

  columns.Log.clear();
  // Within the batch a deletion logs "deleting" before "extracting", and SetIndex logs nothing.
  columns.BeginUpdate();
  columns.Add();
  columns.Delete(0);
  columns.Items(0)->SetIndex(1);
  EXPECT_EQ(columns.Log, (std::vector<String>{u"added 2", u"deleting 0", u"extracting 0"}));
  columns.EndUpdate();  // one update for the batch
  EXPECT_EQ(columns.Log.back(), u"update all");
  EXPECT_EQ(columns.Log.size(), 4u);

  columns.Log.clear();
  // Clear logs deleting and then extracting for each of the remaining IDs 1 and 2, then one
  // update.
  columns.Clear();
  EXPECT_EQ(columns.Log, (std::vector<String>{u"deleting 1", u"extracting 1", u"deleting 2",
                                              u"extracting 2", u"update all"}));
}

// A grid's columns lay out every column on each change: an item must be whole from the moment
// its collection first hears of it until it has left.
TEST(Collection, NotificationsAndUpdatesSeeOnlyWholeItems) {
  // Both overrides read the class name of every item they can reach, which is how the test shows
  // that no item is seen only partly built or partly torn down.
  struct TInspecting : TTestColumns {
    std::vector<String> Seen;
    void Update(TCollectionItem* item) override {
      for (int i = 0; i < Count(); ++i) Seen.push_back(Items(i)->ClassName());
      TTestColumns::Update(item);
    }
    void Notify(TCollectionItem* item, TCollectionNotification action) override {
      Seen.push_back(item->ClassName());
      TTestColumns::Notify(item, action);
    }
  } columns;
  columns.Add();
  columns.Insert(0);
  TTestColumn::StaticClass()->CreateInstance(&columns);  // as a script's Create does
  columns.Delete(1);
  EXPECT_EQ(columns.Count(), 2);
  // The total is 13. Add gives one notification plus an update over 1 item (2), Insert gives 1 + 2
  // (3), CreateInstance gives 1 + 3 (4), and Delete gives deleting, extracting and an update over
  // 2 items (4).
  EXPECT_EQ(columns.Seen.size(), 13u);
  for (const String& seen : columns.Seen) EXPECT_EQ(seen, u"TTestColumn");
}

TEST(Collection, AssignCopiesItemsAndRefusesOthers) {
  TCollection source(TTestColumn::StaticClass()), target(TTestColumn::StaticClass());
  AddColumn(source, u"x")->Width = 10;
  AddColumn(source, u"y");
  AddColumn(target, u"old");
  // Assign replaces the target's items, so "old" is gone, and it copies both Title and Width.
  target.Assign(&source);
  EXPECT_EQ(Titles(target), (std::vector<String>{u"x", u"y"}));
  EXPECT_EQ(static_cast<TTestColumn*>(target.Items(0))->Width, 10);
  TTestFont font;
  // Assigning from an object that is not a collection throws EConvertError. Building a collection
  // over TTestFont's class throws EInvalidOperation.
  EXPECT_THROW(target.Assign(&font), EConvertError);
  EXPECT_THROW(TCollection{TTestFont::StaticClass()}, EInvalidOperation);
}

TEST(Collection, NamePathsFollowTheOwner) {
  TTestForm form(nullptr);
  auto grid = new TTestGrid(&form);
  grid->SetName(u"Grid1");
  AddColumn(*grid->Columns(), u"a");
  AddColumn(*grid->Columns(), u"b");
  // The path is the owner's name followed by the property name, and an item adds its index in
  // brackets. A collection without an owner gives only its class name.
  EXPECT_EQ(grid->Columns()->GetNamePath(), u"Grid1.Columns");
  EXPECT_EQ(grid->Columns()->Items(1)->GetNamePath(), u"Grid1.Columns[1]");
  TCollection loose(TTestColumn::StaticClass());
  EXPECT_EQ(loose.GetNamePath(), u"TCollection");
}
