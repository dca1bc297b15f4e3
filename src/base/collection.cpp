// Collections: item membership, index shifting, update batching and assignment.
#include "base/collection.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/filer.h"
#include "base/numbers.h"

// TCollectionItem

TCollectionItem::TCollectionItem(TCollection* collection) : FJoining(collection) {}

// FJoining holds the collection from the constructor until the object is fully built; exchange
// clears it, so the item joins only once, with its final class.
void TCollectionItem::AfterConstruction() {
  TCollection* collection = std::exchange(FJoining, nullptr);
  SetCollection(collection);
}

TCollectionItem::~TCollectionItem() {
  // Leaves the list first so the collection never keeps a pointer to a destroyed item.
  if (FCollection != nullptr) FCollection->RemoveItem(this);
  RemoveFixupReferences(this);  // a reference to another root may still wait for it
}

// FCollection itself is set by InsertItem and cleared by RemoveItem, not here.
void TCollectionItem::SetCollection(TCollection* value) {
  if (FCollection == value) return;
  if (FCollection != nullptr) FCollection->RemoveItem(this);
  if (value != nullptr) value->InsertItem(this);
}

// This is the position in the list, found by a linear search, not FID; a detached item gives -1.
int TCollectionItem::Index() const {
  if (FCollection == nullptr) return -1;
  auto& items = FCollection->FItems;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int value) {
  int current = Index();
  if (current < 0 || current == value) return;
  // No range check here; Move checks both indices.
  FCollection->Move(current, value);
}

String TCollectionItem::GetNamePath() const {
  if (FCollection == nullptr) return ClassName();
  // For example, "Owner.Items[2]".
  return FCollection->GetNamePath() + u"[" + IntToStr(Index()) + u"]";
}

void TCollectionItem::Changed(bool allItems) {
  // Changes are dropped while an update is open; the final EndUpdate sends a single
  // Update(nullptr) instead.
  if (FCollection != nullptr && FCollection->FUpdateCount == 0)
    FCollection->Update(allItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

// TCollection

TCollection::TCollection(TClass itemClass, TPersistent* owner)
    : FItemClass(itemClass), FOwner(owner) {
  if (!itemClass->InheritsFrom(TCollectionItem::StaticClass()))
    throw EInvalidOperation(itemClass->ClassName() + u" is not a collection item class");
}

TCollection::~TCollection() {
  // The count stays above zero through Clear's own Begin/EndUpdate, so destruction sends no
  // Update.
  FUpdateCount = 1;  // no updates while going away
  Clear();
}

void TCollection::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) RaiseIndexError(index);
}

void TCollection::RaiseIndexError(int index) const {
  throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
}

TCollectionItem* TCollection::Add() {
  // The item joins from its constructor, before its own class is built; descendants hear of it
  // once it is whole.
  TCollectionItem* item;
  // While FAdding is positive, InsertItem does not announce the item; on failure the count is
  // restored before rethrowing.
  ++FAdding;
  try {
    item = static_cast<TCollectionItem*>(FItemClass->CreateInstance(this));
  } catch (...) {
    --FAdding;
    throw;
  }
  --FAdding;
  Notify(item, cnAdded);
  Changed();
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  // index == Count() is allowed and appends.
  if (index < 0 || index > Count())
    throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  // Batching merges Add's change and Move's change into one Update at EndUpdate.
  BeginUpdate();
  TCollectionItem* item;
  try {
    item = Add();
    // Add placed the item last; SetIndex moves it into place.
    item->SetIndex(index);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return item;
}

void TCollection::Delete(int index) {
  TCollectionItem* item = Items(index);
  Notify(item, cnDeleting);
  std::unique_ptr<TCollectionItem> doomed(item);
  // RemoveItem clears FCollection, so the destructor run by doomed at scope exit does not remove
  // the item again.
  RemoveItem(item);  // while the item is whole: Notify and Update may look at it
}

void TCollection::Move(int curIndex, int newIndex) {
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  if (curIndex == newIndex) return;
  TCollectionItem* item = FItems[curIndex];
  // Erasing then inserting shifts the items between the two positions: moving 0 to 2 turns [A,B,C]
  // into [B,C,A].
  FItems.erase(FItems.begin() + curIndex);
  FItems.insert(FItems.begin() + newIndex, item);
  Changed();
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  while (!FItems.empty()) Delete(Count() - 1);
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const {
  // IDs come from FNextID and are never reused, so an ID stays stable when items move or are
  // deleted.
  for (TCollectionItem* item : FItems)
    if (item->FID == id) return item;
  return nullptr;
}

void TCollection::EndUpdate() {
  // Each BeginUpdate needs its own EndUpdate; only the outermost one reports the change.
  if (--FUpdateCount == 0) Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::InsertItem(TCollectionItem* item) {
  FItems.push_back(item);
  item->FCollection = this;
  item->FID = FNextID++;
  if (FAdding > 0) return;  // Add announces it
  Notify(item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  // The handler is called while the item is still in the list and still points to this collection.
  Notify(item, cnExtracting);
  std::erase(FItems, item);
  item->FCollection = nullptr;
  Changed();
}

void TCollection::Assign(const TPersistent* source) {
  auto other = dynamic_cast<const TCollection*>(source);
  if (other == nullptr) {
    inherited::Assign(source);
    return;
  }
  // Clear and every Add are batched into one Update; the catch balances the count if an item's
  // Assign throws.
  BeginUpdate();
  try {
    Clear();
    for (TCollectionItem* item : other->FItems) Add()->Assign(item);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

String TCollection::GetNamePath() const {
  if (FOwner == nullptr) return ClassName();
  String ownerPath = FOwner->GetNamePath();
  if (ownerPath.empty()) return ClassName();
  // The owner's class-typed properties are searched for the one holding this collection, which
  // yields a path such as "Owner.Items"; if none holds it, the owner's path alone is returned.
  for (const TPropInfo* prop : FOwner->ClassType()->Properties())
    if (prop->Kind() == tkClass && prop->GetObject(FOwner) == this)
      return ownerPath + u"." + prop->Name();
  return ownerPath;
}
