// Byte counts, copies and joins of item identifier lists.
#include "skin/windows/pidl.h"

#include <cstdint>
#include <cstring>

namespace {
// Copies the leading two bytes instead of casting, so an item at an odd address is read without
// assuming alignment.
std::uint16_t PidlItemCount(const void* item) {
  std::uint16_t count;
  std::memcpy(&count, item, sizeof(count));
  return count;
}
}  // namespace

const void* PidlNextItem(const void* list) {
  return static_cast<const std::uint8_t*>(list) + PidlItemCount(list);
}

std::size_t PidlByteSize(const void* list) {
  if (list == nullptr) return 0;
  // Starts with the terminator's 2 bytes; items of 10 and 6 bytes give 2 + 10 + 6 = 18.
  std::size_t size = 2;
  for (const void* item = list; PidlItemCount(item) != 0; item = PidlNextItem(item))
    size += PidlItemCount(item);
  return size;
}

void* PidlDuplicateWith(const void* list, const TPidlAllocator& allocate) {
  return PidlJoinWith(nullptr, list, allocate);
}

void* PidlJoinWith(const void* first, const void* second, const TPidlAllocator& allocate) {
  // Only the first list's items are kept and its terminator is dropped: a first list of 18 bytes
  // and a second of 8 ask the allocator for 16 + 8 = 24.
  const std::size_t firstItems = first != nullptr ? PidlByteSize(first) - 2 : 0;
  const std::size_t secondSize = second != nullptr ? PidlByteSize(second) : 2;
  auto* joined = static_cast<std::uint8_t*>(allocate(firstItems + secondSize));
  if (joined == nullptr) return nullptr;
  if (firstItems != 0) std::memcpy(joined, first, firstItems);
  // The second list brings its own terminator; without a second list, two zero bytes close the
  // join.
  if (second != nullptr)
    std::memcpy(joined + firstItems, second, secondSize);
  else
    std::memset(joined + firstItems, 0, 2);
  return joined;
}
