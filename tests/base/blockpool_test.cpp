// The block pool: blocks that never overlap, empty slabs kept within a bound and
// the rest handed back, and several threads at once.
#include "base/blockpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

struct TBlock {
  unsigned char* Data;
  size_t Size;
  unsigned char Fill;
};

// Fills each block with its own byte, so that overlapping blocks show as a wrong byte.
TBlock Take(TBlockPool& pool, size_t size, unsigned char fill) {
  auto data = static_cast<unsigned char*>(pool.Allocate(size));
  std::memset(data, fill, size);
  return {data, size, fill};
}

bool Intact(const TBlock& block) {
  for (size_t i = 0; i < block.Size; ++i)
    if (block.Data[i] != block.Fill) return false;
  return true;
}

// Blocks of one size until the pool holds the given number of slabs.
std::vector<void*> FillSlabs(TBlockPool& pool, size_t size, size_t slabs) {
  std::vector<void*> blocks;
  while (pool.SlabCount() < slabs || pool.KeptSlabCount() > 0)
    blocks.push_back(pool.Allocate(size));
  return blocks;
}

}  // namespace

TEST(BlockPool, BlocksOfEverySizeAreAlignedAndApart) {
  TBlockPool pool;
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

TEST(BlockPool, EmptySlabsAreKeptForAnySizeUpToABound) {
  const size_t most = TBlockPool::kMostKept;
  TBlockPool pool;
  // A report's worth of objects freed while a smaller one lives, from both ends: the empty slabs
  // kept never pass the bound.
  std::vector<void*> live = FillSlabs(pool, 100, 10);
  std::vector<void*> large = FillSlabs(pool, 512, 10 + 4 * most);
  for (size_t i = 0; i < large.size(); ++i) {
    pool.Release(large[i % 2 == 0 ? i / 2 : large.size() - 1 - i / 2]);
    ASSERT_LE(pool.KeptSlabCount(), most) << i;
  }
  EXPECT_LE(pool.SlabCount(), 10 + most);
  // Once nothing is in use, what the pool holds is all kept.
  for (void* block : live) pool.Release(block);
  const size_t held = pool.SlabCount();
  EXPECT_GT(held, 0u);
  EXPECT_LE(held, most);
  EXPECT_EQ(pool.KeptSlabCount(), held);

  // Kept slabs serve blocks of another size before the heap is asked for one.
  std::vector<void*> other;
  while (pool.KeptSlabCount() > 0) other.push_back(pool.Allocate(1000));
  EXPECT_EQ(pool.SlabCount(), held);
  for (void* block : other) pool.Release(block);

  // Making and freeing one block at a time takes no slab, and large blocks take none.
  for (int i = 0; i < 100; ++i) pool.Release(pool.Allocate(512));
  pool.Release(pool.Allocate(TBlockPool::kLargestPooled + 1));
  EXPECT_EQ(pool.SlabCount(), held);
}

TEST(BlockPool, TheEmptySlabsKeptAreTheHighest) {
  const size_t most = TBlockPool::kMostKept;
  TBlockPool pool;
  // A report's objects, and the first block of each slab they fill.
  std::vector<void*> blocks;
  std::vector<std::uintptr_t> firsts;
  while (pool.SlabCount() < 3 * most) {
    const size_t slabs = pool.SlabCount();
    blocks.push_back(pool.Allocate(512));
    if (pool.SlabCount() > slabs) firsts.push_back(reinterpret_cast<std::uintptr_t>(blocks.back()));
  }
  // Freed last-made first, as a report is, through several sweeps.
  for (size_t i = blocks.size(); i-- > 0;) pool.Release(blocks[i]);
  // A kept slab carved again for the same size hands out its first block where it did before.
  std::set<std::uintptr_t> again;
  blocks.clear();
  while (pool.KeptSlabCount() > 0) {
    blocks.push_back(pool.Allocate(512));
    again.insert(reinterpret_cast<std::uintptr_t>(blocks.back()));
  }
  std::sort(firsts.rbegin(), firsts.rend());
  for (size_t i = 0; i < most / 2; ++i) EXPECT_EQ(again.count(firsts[i]), 1u) << i;
  for (void* block : blocks) pool.Release(block);
}

TEST(BlockPool, ThreadsAllocatingAndFreeingAtOnceKeepTheirBlocks) {
  TBlockPool pool;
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
  EXPECT_EQ(pool.SlabCount(), pool.KeptSlabCount());
  EXPECT_LE(pool.SlabCount(), TBlockPool::kMostKept);
}
