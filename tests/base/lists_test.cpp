/*
 * Tests TList, a list of untyped pointers, and TObjectListOf, which can own and delete its
 * objects. Items are addresses inside gItems, so Contents turns a list back into indexes for order
 * checks. Bad indexes must raise EListError naming the value and leave the list as it was; an
 * owning list deletes whatever Delete, Remove, SetItems, SetCount, Clear or its destructor drops,
 * but not what Extract returns.
 */
#include "base/lists.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

int gItems[6];
void* P(int i) { return &gItems[i]; }

// Which of gItems the list holds, in order; -1 for nullptr.
std::vector<int> Contents(const TList& list) {
  std::vector<int> out;
  for (int i = 0; i < list.Count(); ++i) {
    // The pointer difference from gItems gives the item's index.
    out.push_back(list[i] == nullptr ? -1 : static_cast<int>(static_cast<int*>(list[i]) - gItems));
  }
  return out;
}

TList& Filled(TList& list, int n) {
  for (int i = 0; i < n; ++i) list.Add(P(i));
  return list;
}

}  // namespace

TEST(List, AddInsertRemoveExtractKeepOrderAndReportIndexes) {
  TList list;
  EXPECT_EQ(list.Add(P(0)), 0);
  EXPECT_EQ(list.Add(P(1)), 1);
  list.Insert(1, P(2));
  list.Insert(3, P(3));  // Count is a valid insertion point
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 2, 1, 3}));
  EXPECT_EQ(list.IndexOf(P(1)), 2);
  // Remove returns the index the item had, or -1 when absent; Extract returns the item, or
  // nullptr.
  EXPECT_EQ(list.Remove(P(2)), 1);
  EXPECT_EQ(list.Remove(P(5)), -1);
  EXPECT_EQ(list.Extract(P(0)), P(0));
  EXPECT_EQ(list.Extract(P(5)), nullptr);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 3}));
  EXPECT_EQ(list.First(), P(1));
  EXPECT_EQ(list.Last(), P(3));
}

TEST(List, MoveExchangeSortPack) {
  TList list;
  // Move takes the item out and puts it at the new index: moving 0 to 3 gives 1, 2, 3, 0, 4.
  Filled(list, 5).Move(0, 3);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3, 0, 4}));
  list.Move(4, 0);
  EXPECT_EQ(Contents(list), (std::vector<int>{4, 1, 2, 3, 0}));
  list.Exchange(0, 4);
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2, 3, 4}));

  // Returning b - a orders items by falling address, so the list comes out reversed.
  list.Sort([](void* a, void* b) { return static_cast<int>(static_cast<int*>(b) - static_cast<int*>(a)); });
  EXPECT_EQ(Contents(list), (std::vector<int>{4, 3, 2, 1, 0}));

  list.SetItems(1, nullptr);
  list.SetCount(7);  // grows with nullptr
  EXPECT_EQ(Contents(list), (std::vector<int>{4, -1, 2, 1, 0, -1, -1}));
  // Pack drops every nullptr and keeps the others in order.
  list.Pack();
  EXPECT_EQ(Contents(list), (std::vector<int>{4, 2, 1, 0}));
  list.SetCount(2);
  EXPECT_EQ(Contents(list), (std::vector<int>{4, 2}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// Each call runs on a fresh three-item list; Move to Count fails although Insert at Count is
// allowed.
TEST(List, BadIndexesRaiseListErrorNamingTheIndex) {
  struct Case {
    const char* what;
    std::function<void(TList&)> call;
    String message;
  } cases[] = {
      {"Items(-1)", [](TList& l) { l.Items(-1); }, u"List index out of bounds (-1)"},
      {"Items(Count)", [](TList& l) { l.Items(3); }, u"List index out of bounds (3)"},
      {"Insert past Count", [](TList& l) { l.Insert(4, nullptr); }, u"List index out of bounds (4)"},
      {"Delete(Count)", [](TList& l) { l.Delete(3); }, u"List index out of bounds (3)"},
      {"SetItems", [](TList& l) { l.SetItems(-2, nullptr); }, u"List index out of bounds (-2)"},
      {"Exchange", [](TList& l) { l.Exchange(0, 9); }, u"List index out of bounds (9)"},
      {"Move to Count", [](TList& l) { l.Move(0, 3); }, u"List index out of bounds (3)"},
      {"SetCount(-1)", [](TList& l) { l.SetCount(-1); }, u"List count out of bounds (-1)"},
      {"SetCapacity below Count", [](TList& l) { l.SetCapacity(2); },
       u"List capacity out of bounds (2)"},
  };
  for (const auto& c : cases) {
    TList list;
    Filled(list, 3);
    try {
      c.call(list);
      ADD_FAILURE() << c.what << " did not raise";
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), c.message) << c.what;
    }
    // A refused call leaves the count unchanged.
    EXPECT_EQ(list.Count(), 3) << c.what;
  }
  TList empty;
  EXPECT_THROW(empty.First(), EListError);
  EXPECT_THROW(empty.Last(), EListError);
}

namespace {

// Counts its destructions and checks that it has already left its list when it dies.
struct Tracked {
  Tracked(int& deaths, const TObjectListOf<Tracked>* list) : FDeaths(deaths), FList(list) {}
  // Checking IndexOf here proves the list takes an item out before deleting it.
  virtual ~Tracked() {
    ++FDeaths;
    if (FList != nullptr) {
      EXPECT_EQ(FList->IndexOf(this), -1);
    }
  }
  int& FDeaths;
  const TObjectListOf<Tracked>* FList;
};

struct Derived : Tracked {
  using Tracked::Tracked;
  ~Derived() override { ++FDerivedDeaths; }
  static inline int FDerivedDeaths = 0;
};

}  // namespace

TEST(ObjectList, OwningListFreesWhatLeavesItExceptExtracted) {
  int deaths = 0;
  Tracked* kept = nullptr;
  {
    TObjectListOf<Tracked> list;
    // Six items; the death count after each step shows which calls free: Delete, Remove, replacing
    // by SetItems and shrinking by SetCount do, Extract does not.
    for (int i = 0; i < 6; ++i) list.Add(new Tracked(deaths, &list));
    list.Delete(0);
    EXPECT_EQ(deaths, 1);
    list.Remove(list[0]);
    EXPECT_EQ(deaths, 2);
    list.SetItems(0, new Tracked(deaths, &list));  // replaces and frees the old item
    EXPECT_EQ(deaths, 3);
    kept = list.Extract(list.Last());
    EXPECT_EQ(deaths, 3);
    // Three items remain after the extract, so shrinking to two frees one.
    list.SetCount(2);
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(list.Count(), 2);
  }
  EXPECT_EQ(deaths, 6);  // the destructor freed the last two
  kept->FList = nullptr;  // its list is gone
  delete kept;
  EXPECT_EQ(deaths, 7);
}

TEST(ObjectList, FreesThroughVirtualDestructorAndOnlyWhileOwning) {
  int deaths = 0;
  Derived::FDerivedDeaths = 0;
  Tracked alive(deaths, nullptr);
  {
    TObjectListOf<Tracked> list;
    list.Add(new Derived(deaths, &list));
    // Clear deletes through the base pointer, and the derived destructor still runs.
    list.Clear();
    EXPECT_EQ(Derived::FDerivedDeaths, 1);
    list.SetOwnsObjects(false);
    list.Add(&alive);
    list.Delete(0);
    list.Add(&alive);
  }
  // The one death is the Derived item's; once ownership was off, neither Delete nor the destructor
  // freed alive.
  EXPECT_EQ(deaths, 1);
  // Ownership can also be turned off through the constructor.
  TObjectListOf<Tracked> notOwning(false);
  EXPECT_FALSE(notOwning.OwnsObjects());
}
