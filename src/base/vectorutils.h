// Small operations on std::vector that the class library's lists share.
#pragma once

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <vector>

// Removes the last occurrence of `value`, if any, looking from the end: children, owned
// components and registrations mostly go newest first (a tree is freed in the reverse of the
// order it was built), and then each removal finds its entry at once instead of after all the
// others, which made freeing many of them one by one cost the square of their number.
template <class T>
void EraseLast(std::vector<T>& list, const std::type_identity_t<T>& value) {
  auto found = std::find(list.rbegin(), list.rend(), value);
  if (found != list.rend()) list.erase(std::next(found).base());
}
