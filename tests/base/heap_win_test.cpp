// `operator new`: small blocks made by any code, the standard library's included, come from the
// block pool, and large ones from the heap beside it. (Host tests run under the address
// sanitizer, which keeps the heap to itself.)
#include "base/blockpool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(Heap, OperatorNewServesFromTheBlockPool) {
  // A linker that took the standard library's definition instead would leave the pool untouched.
  auto slabsInUse = [] { return BlockPool().SlabCount() - BlockPool().KeptSlabCount(); };
  const size_t before = slabsInUse();
  std::vector<std::unique_ptr<std::u16string>> texts;
  for (int i = 0; i < 5000; ++i)
    texts.push_back(std::make_unique<std::u16string>(40, static_cast<char16_t>(u'a' + i % 26)));
  EXPECT_GE(slabsInUse(), before + 5000 * 100 / TBlockPool::kSlabSize);
  for (int i = 0; i < 5000; ++i) EXPECT_EQ((*texts[i])[39], static_cast<char16_t>(u'a' + i % 26));

  // Blocks of no bytes are blocks apart; blocks beyond the pooled sizes work like any other.
  std::unique_ptr<char[]> none1(new char[0]), none2(new char[0]);
  EXPECT_NE(none1.get(), none2.get());
  std::vector<char> large(3 * TBlockPool::kLargestPooled, 'x');
  EXPECT_EQ(large.back(), 'x');
}
