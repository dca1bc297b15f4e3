// Pointer lists: TList (untyped, with a notification hook) and TObjectListOf<T>, which can own
// its items and free them when they leave the list.
#pragma once

#include <functional>
#include <vector>

#include "base/exceptions.h"
#include "base/typinfo.h"

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// Negative when item1 sorts before item2, zero when equal, positive after.
using TListSortCompare = std::function<int(void* item1, void* item2)>;

class TList : public TObject {
  VELMORA_CLASS(TList, TObject)

 public:
  TList() = default;
  ~TList() override;

  int Add(void* item);
  void Insert(int index, void* item);
  void Delete(int index);
  // Removes the first occurrence; the index it had, or -1 when absent.
  int Remove(void* item);
  // Removes the first occurrence without deleting it (lnExtracted); the item, or nullptr.
  void* Extract(void* item);
  int IndexOf(const void* item) const;
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  void Clear();
  // Drops every nullptr item.
  void Pack();
  // Equal items keep their order.
  void Sort(const TListSortCompare& compare);

  void* Items(int index) const;
  void SetItems(int index, void* item);
  void* operator[](int index) const { return Items(index); }
  void* First() const { return Items(0); }
  void* Last() const { return Items(Count() - 1); }

  int Count() const { return static_cast<int>(FList.size()); }
  // Growing adds nullptr items; shrinking deletes items from the end.
  void SetCount(int newCount);
  int Capacity() const { return static_cast<int>(FList.capacity()); }
  void SetCapacity(int newCapacity);

 protected:
  // Called after an item has entered the list or left it; never for nullptr items.
  virtual void Notify(void* item, TListNotification action);

 private:
  void CheckIndex(int index, int limit) const;

  std::vector<void*> FList;
};

// A list of T* that frees its items on Delete, Remove, Clear, SetItems and destruction while
// OwnsObjects is true (the default). Extract hands an item back without freeing it.
// T must be complete wherever a list of it is used.
template <typename T>
class TObjectListOf : public TList {
  VELMORA_CLASS(TObjectListOf, TList)

 public:
  explicit TObjectListOf(bool ownsObjects = true) : FOwnsObjects(ownsObjects) {}
  // Clears here: once ~TList runs, Notify no longer reaches this class.
  ~TObjectListOf() override { Clear(); }

  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }

  int Add(T* item) { return TList::Add(item); }
  void Insert(int index, T* item) { TList::Insert(index, item); }
  int Remove(T* item) { return TList::Remove(item); }
  T* Extract(T* item) { return static_cast<T*>(TList::Extract(item)); }
  int IndexOf(const T* item) const { return TList::IndexOf(item); }

  T* Items(int index) const { return static_cast<T*>(TList::Items(index)); }
  void SetItems(int index, T* item) { TList::SetItems(index, item); }
  T* operator[](int index) const { return Items(index); }
  T* First() const { return Items(0); }
  T* Last() const { return Items(Count() - 1); }

 protected:
  void Notify(void* item, TListNotification action) override {
    static_assert(sizeof(T) > 0, "TObjectListOf needs the complete type to free its items");
    if (FOwnsObjects && action == lnDeleted) delete static_cast<T*>(item);
    TList::Notify(item, action);
  }

 private:
  bool FOwnsObjects;
};

// The root object's list.
using TObjectList = TObjectListOf<TObject>;
