// The report objects' block pool: blocks that never overlap, slabs handed back once empty, and
// several threads at once.
#include "report/frxBlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct TBlock {
  unsigned char* Data;
  size_t Size;
  unsigned char Fill;
};

// Fills each block with its own byte, so that overlapping blocks show as a wrong byte.
TBlock Take(TfrxBlockPool& pool, size_t size, unsigned char fill) {
  auto data = static_cast<unsigned char*>(pool.Allocate(size));
  std::memset(data, fill, size);
  return {data, size, fill};
}

bool Intact(const TBlock& block) {
  for (size_t i = 0; i < block.Size; ++i)
    if (block.Data[i] != block.Fill) return false;
  return true;
}

}  // namespace

TEST(BlockPool, BlocksOfEverySizeAreAlignedAndApart) {
  TfrxBlockPool pool;
  std::vector<TBlock> blocks;
  // Sizes around the granule, the largest pooled size and beyond it, many of each so that every
  // size fills more than one slab.
  const size_t sizes[] = {1,    8,    15,   16,   17,   100,  512,
                          1000, 1024, 4095, 4096, 4097, 10000};
  for (int round = 0; round < 40; ++round)
    for (size_t size : sizes)
      blocks.push_back(Take(pool, size, static_cast<unsigned char>(blocks.size())));
  for (const TBlock& block : blocks) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.Data) % alignof(std::max_align_t), 0u);
    EXPECT_TRUE(Intact(block)) << block.Size;
  }
  // Every other block back, then the freed blocks handed out again must not hit the rest.
  for (size_t i = 0; i < blocks.size(); i += 2) pool.Release(blocks[i].Data);
  for (size_t i = 0; i < blocks.size(); i += 2)
    blocks[i] = Take(pool, blocks[i].Size, static_cast<unsigned char>(~blocks[i].Fill));
  for (const TBlock& block : blocks) EXPECT_TRUE(Intact(block)) << block.Size;
  for (const TBlock& block : blocks) pool.Release(block.Data);
  pool.Release(nullptr);
}

TEST(BlockPool, EmptySlabsGoBackToTheHeapButOneOfEachSize) {
  TfrxBlockPool pool;
  std::vector<void*> blocks;
  // Five slabs of one size; freed last made first and then first made first.
  const size_t perSlab = TfrxBlockPool::kSlabSize / 528;
  for (size_t i = 0; i < 5 * perSlab; ++i) blocks.push_back(pool.Allocate(512));
  EXPECT_GE(pool.SlabCount(), 5u);
  for (size_t i = blocks.size(); i-- > 0;) pool.Release(blocks[i]);
  EXPECT_EQ(pool.SlabCount(), 1u);

  blocks.clear();
  for (size_t i = 0; i < 5 * perSlab; ++i) blocks.push_back(pool.Allocate(512));
  for (void* block : blocks) pool.Release(block);
  EXPECT_EQ(pool.SlabCount(), 1u);

  // Making and freeing one block at a time keeps using the kept slab.
  for (int i = 0; i < 100; ++i) pool.Release(pool.Allocate(512));
  EXPECT_EQ(pool.SlabCount(), 1u);
  // Blocks too large for a slab take none.
  pool.Release(pool.Allocate(TfrxBlockPool::kLargestPooled + 1));
  EXPECT_EQ(pool.SlabCount(), 1u);
}

TEST(BlockPool, ThreadsAllocatingAndFreeingAtOnceKeepTheirBlocks) {
  TfrxBlockPool pool;
  std::vector<std::thread> threads;
  std::vector<int> damaged(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&pool, &damaged, t] {
      std::vector<TBlock> blocks;
      for (int i = 0; i < 8000; ++i) {
        const auto fill = static_cast<unsigned char>(t * 50 + i % 50);
        blocks.push_back(Take(pool, 64 + (i % 7) * 100, fill));
        // Free some of the older blocks as the thread goes, from the middle of its list.
        if (i % 3 == 2) {
          const size_t at = blocks.size() / 2;
          if (!Intact(blocks[at])) ++damaged[t];
          pool.Release(blocks[at].Data);
          blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(at));
        }
      }
      for (const TBlock& block : blocks) {
        if (!Intact(block)) ++damaged[t];
        pool.Release(block.Data);
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(damaged, std::vector<int>(4, 0));
  // Seven sizes were used: at most one slab of each is kept.
  EXPECT_LE(pool.SlabCount(), 7u);
}
