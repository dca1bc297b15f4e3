// Where a glow window lies around the rectangle it surrounds, and the ids glows are known by.
// Portable, so the rules are checked without windows.
#pragma once

#include <cstdint>
#include <vector>

#include "base/graphtypes.h"

// The glow window's screen bounds around realRect: the glow image's borders (wl, wt, wr, wb)
// lie outside the rectangle and its inner part margin pixels inside it.
TRect GlowWindowBounds(const TRect& realRect, std::int32_t wl, std::int32_t wt, std::int32_t wr,
                       std::int32_t wb, std::int32_t margin);

// The live glows of the process by id. An id is never given twice: emptying the table carries
// the numbering on, so an id kept after a clear finds nothing instead of a newer glow.
template <class T>
class TacGlowSlots {
 public:
  std::int32_t Add(T* item) {
    Slots.push_back(item);
    return FirstID + static_cast<std::int32_t>(Slots.size()) - 1;
  }
  // The glow of id, nil for an unknown id or an empty slot.
  T* At(std::int32_t id) const {
    if (id < FirstID || id - FirstID >= static_cast<std::int32_t>(Slots.size())) return nullptr;
    return Slots[static_cast<std::size_t>(id - FirstID)];
  }
  // Empties the slot of id and gives what it held.
  T* Take(std::int32_t id) {
    T* item = At(id);
    if (item != nullptr) Slots[static_cast<std::size_t>(id - FirstID)] = nullptr;
    return item;
  }
  // Empties the table; the next id follows the last one given.
  std::vector<T*> TakeAll() {
    std::vector<T*> items;
    for (T* item : Slots)
      if (item != nullptr) items.push_back(item);
    FirstID += static_cast<std::int32_t>(Slots.size());
    Slots.clear();
    return items;
  }

 private:
  std::vector<T*> Slots;
  std::int32_t FirstID = 0;
};
