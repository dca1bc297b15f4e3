// The untyped pointer list: bounds checks with the list's own messages and the notification order
// that owning lists rely on (the item has left the list before it is announced as deleted).
#include "base/lists.h"

#include <algorithm>
#include <string>

namespace {

[[noreturn]] void ListError(const char* text, int value) {
  throw EListError(AsciiToString(text) + u" (" + AsciiToString(std::to_string(value)) + u")");
}

}  // namespace

TList::~TList() { Clear(); }

int TList::Add(void* item) {
  FList.push_back(item);
  if (item != nullptr) Notify(item, lnAdded);
  return Count() - 1;
}

void TList::Insert(int index, void* item) {
  CheckIndex(index, Count() + 1);
  FList.insert(FList.begin() + index, item);
  if (item != nullptr) Notify(item, lnAdded);
}

void TList::Delete(int index) {
  CheckIndex(index, Count());
  void* item = FList[index];
  FList.erase(FList.begin() + index);
  if (item != nullptr) Notify(item, lnDeleted);
}

int TList::Remove(void* item) {
  int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

void* TList::Extract(void* item) {
  int index = IndexOf(item);
  if (index < 0) return nullptr;
  FList.erase(FList.begin() + index);
  if (item != nullptr) Notify(item, lnExtracted);
  return item;
}

int TList::IndexOf(const void* item) const {
  auto it = std::find(FList.begin(), FList.end(), item);
  return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

void TList::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  CheckIndex(index2, Count());
  std::swap(FList[index1], FList[index2]);
}

void TList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(curIndex, Count());
  CheckIndex(newIndex, Count());
  void* item = FList[curIndex];
  FList.erase(FList.begin() + curIndex);
  FList.insert(FList.begin() + newIndex, item);
}

void TList::Clear() {
  SetCount(0);
  FList.shrink_to_fit();
}

void TList::Pack() { std::erase(FList, nullptr); }

void TList::Sort(const TListSortCompare& compare) {
  // A merge sort stays inside the array even when the comparison is inconsistent.
  std::stable_sort(FList.begin(), FList.end(),
                   [&compare](void* a, void* b) { return compare(a, b) < 0; });
}

void* TList::Items(int index) const {
  CheckIndex(index, Count());
  return FList[index];
}

void TList::SetItems(int index, void* item) {
  CheckIndex(index, Count());
  void* old = FList[index];
  if (old == item) return;
  FList[index] = item;
  if (old != nullptr) Notify(old, lnDeleted);
  if (item != nullptr) Notify(item, lnAdded);
}

void TList::SetCount(int newCount) {
  if (newCount < 0) ListError("List count out of bounds", newCount);
  if (newCount >= Count()) {
    FList.resize(newCount, nullptr);
    return;
  }
  // From the end, one at a time, so a notified item never sees a half-shrunk list.
  while (Count() > newCount) Delete(Count() - 1);
}

void TList::SetCapacity(int newCapacity) {
  if (newCapacity < Count()) ListError("List capacity out of bounds", newCapacity);
  if (newCapacity > Capacity()) {
    FList.reserve(newCapacity);
  } else {
    std::vector<void*> trimmed;
    trimmed.reserve(newCapacity);
    trimmed.assign(FList.begin(), FList.end());
    FList.swap(trimmed);
  }
}

void TList::Notify(void*, TListNotification) {}

void TList::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) ListError("List index out of bounds", index);
}
