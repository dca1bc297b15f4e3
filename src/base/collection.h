// TCollection and TCollectionItem: an owned, ordered list of persistent items of one item class,
// with indexes that shift as items come and go, update batching and change notification. The
// filer streams a collection property as its items.
#pragma once

#include <vector>

#include "base/persistent.h"

class TCollection;

VELMORA_ENUM(TCollectionNotification, cnAdded, cnExtracting, cnDeleting);

class TCollectionItem : public TPersistent {
  VELMORA_CLASS(TCollectionItem, TPersistent)

 public:
  // What the class factory passes to the constructor of every item class.
  using TConstructorArg = TCollection*;

  // Joins `collection` (when given) at its end once the item is whole: in AfterConstruction,
  // which the class factory calls (TCollection::Add, the reader, scripts), so that the
  // collection's Notify and Update never see a half-built item.
  explicit TCollectionItem(TCollection* collection);
  // Leaves the collection.
  ~TCollectionItem() override;
  void AfterConstruction() override;

  TCollection* Collection() const { return FCollection; }
  // Moves the item to the end of another collection (or out of any, with nullptr).
  void SetCollection(TCollection* value);
  // Unique within the collection for its whole life; never reused.
  int ID() const { return FID; }
  // Position in the collection; -1 outside any.
  int Index() const;
  // Moves the item; the items between shift by one.
  virtual void SetIndex(int value);
  virtual String DisplayName() const { return ClassName(); }
  // The collection's path with the index: "Grid1.Columns[2]".
  String GetNamePath() const override;
  TPersistent* GetOwner() const override;

 protected:
  // Tells the collection that this item (or, with `allItems`, every item) changed.
  void Changed(bool allItems);

 private:
  TCollection* FCollection = nullptr;
  TCollection* FJoining;  // until AfterConstruction
  int FID = 0;

  friend class TCollection;
};

class TCollection : public TPersistent {
  VELMORA_CLASS(TCollection, TPersistent)

 public:
  // `itemClass` must descend from TCollectionItem; `owner` is the object whose property holds
  // the collection (for name paths).
  explicit TCollection(TClass itemClass, TPersistent* owner = nullptr);
  ~TCollection() override;

  TClass ItemClass() const { return FItemClass; }
  TPersistent* GetOwner() const override { return FOwner; }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raise EListError for an index out of range. Inline: a report asks its memos' formats for
  // every value it prints.
  TCollectionItem* Items(int index) const {
    if (index < 0 || index >= Count()) RaiseIndexError(index);
    return FItems[index];
  }
  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Move(int curIndex, int newIndex);
  void Clear();
  TCollectionItem* FindItemID(int id) const;

  // Changes between BeginUpdate and the matching EndUpdate give one Update at the end.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // Copies the items of another collection: as many items, each assigned from its counterpart.
  void Assign(const TPersistent* source) override;
  // The owner's path and the property holding the collection: "Grid1.Columns".
  String GetNamePath() const override;

 protected:
  // After a change of `item`, or of the whole collection when nullptr; not while updating.
  virtual void Update(TCollectionItem* item);
  // When an item joins, leaves (extracting) or is about to be freed (deleting). An item made
  // by Add or Insert is announced once constructed; one constructed on the collection directly
  // is announced from the base constructor, before its own class is built.
  virtual void Notify(TCollectionItem* item, TCollectionNotification action);
  void Changed();

 private:
  void CheckIndex(int index) const;
  [[noreturn]] void RaiseIndexError(int index) const;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);

  TClass FItemClass;
  TPersistent* FOwner;
  std::vector<TCollectionItem*> FItems;
  int FNextID = 0;
  int FUpdateCount = 0;
  int FAdding = 0;

  friend class TCollectionItem;
};
