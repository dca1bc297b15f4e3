// Item identifier lists: sizes, copies and joins, a missing list on either side of a join.
#include "skin/windows/pidl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using TList = std::vector<std::uint8_t>;

// Items of the given byte counts (count included), filled with their index, and the terminator.
TList Items(std::initializer_list<std::uint8_t> counts) {
  // Each item begins with its byte count as a low byte and a zero high byte, so counts run from 2
  // to 255; Items({10, 6}) gives 10 + 6 + 2 terminator bytes = 18.
  TList list;
  std::uint8_t index = 1;
  for (std::uint8_t count : counts) {
    list.push_back(count);
    list.push_back(0);
    list.insert(list.end(), count - 2, index++);
  }
  list.push_back(0);
  list.push_back(0);
  return list;
}

// Lists come from calloc through Allocate, so std::free releases them.
struct TFreeList {
  void operator()(void* p) const { std::free(p); }
};
using TOwned = std::unique_ptr<void, TFreeList>;

// Copies the list's bytes up to and including its terminator.
TList PidlBytes(const TOwned& list) {
  const auto* p = static_cast<const std::uint8_t*>(list.get());
  return TList(p, p + PidlByteSize(p));
}

const TPidlAllocator Allocate = [](std::size_t size) { return std::calloc(size, 1); };

}  // namespace

TEST(Pidl, ByteSizeCountsTheItemsAndTheTerminator) {
  const TList empty = Items({}), two = Items({10, 6});
  EXPECT_EQ(PidlByteSize(nullptr), 0u);
  EXPECT_EQ(PidlByteSize(empty.data()), 2u);
  EXPECT_EQ(PidlByteSize(two.data()), 18u);
  // The next item starts one count past the first: 10 bytes in.
  EXPECT_EQ(PidlNextItem(two.data()), two.data() + 10);
}

// A join holds the first list without its two-byte terminator, then the second whole: 10 + 6 + 4 +
// 2 = 22 bytes.
TEST(Pidl, JoinsKeepBothListsItemsWithOneTerminator) {
  const TList first = Items({10, 6}), second = Items({4}), empty = Items({});
  const TList duplicate = PidlBytes(TOwned(PidlDuplicateWith(second.data(), Allocate)));
  EXPECT_EQ(duplicate, second);
  EXPECT_EQ(PidlBytes(TOwned(PidlJoinWith(nullptr, second.data(), Allocate))), duplicate);
  EXPECT_EQ(PidlBytes(TOwned(PidlJoinWith(empty.data(), second.data(), Allocate))), duplicate);
  TList both(first.begin(), first.end() - 2);
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(PidlBytes(TOwned(PidlJoinWith(first.data(), second.data(), Allocate))), both);
}

TEST(Pidl, AMissingSecondListJoinsAsTheEmptyList) {
  const TList first = Items({10, 6});
  EXPECT_EQ(PidlBytes(TOwned(PidlJoinWith(first.data(), nullptr, Allocate))), first);
  EXPECT_EQ(PidlBytes(TOwned(PidlJoinWith(nullptr, nullptr, Allocate))), Items({}));
}

// When the allocator returns nullptr the join returns nullptr too.
TEST(Pidl, AnAllocatorWithNothingGivesNothing) {
  const TList first = Items({10});
  EXPECT_EQ(PidlJoinWith(first.data(), first.data(), [](std::size_t) { return nullptr; }),
            nullptr);
}
