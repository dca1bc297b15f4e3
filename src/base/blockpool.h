// TBlockPool: small blocks carved in blocks of one size from slabs of 64 KB, so that many
// thousand blocks (a large report's objects and their texts) are freed without the general heap's
// work per block. Every block of `operator new` comes from it outside the address sanitizer
// (heap.cpp).
#pragma once

#include <atomic>
#include <cstddef>

// A general heap frees each block by merging it with free neighbours, and later walks the small
// blocks freed beside it once more: for a report larger than the caches that second walk reads
// the whole report from memory again. Here a freed block only joins its slab's free list.
// A slab none of whose blocks is in use is kept for the next slab of any size, not handed back at
// once: handing slabs back one by one as a large report is freed cost the Windows heap a merge and
// often a decommit each. At most kMostKept slabs are kept; past that, half of them go back to the
// heap in one sweep, so a process does not hold its peak after its reports go.
// Blocks are aligned like `operator new`; sizes above kLargestPooled come from the C heap, as do
// the slabs, so the pool can itself stand behind `operator new`. Safe to use from several threads.
class TBlockPool {
 public:
  static constexpr size_t kSlabSize = 64 * 1024;
  static constexpr size_t kLargestPooled = 4096;
  // Empty slabs kept (4 MB): a report of a few thousand objects is made and freed again
  // without the heap.
  static constexpr size_t kMostKept = 64;

  TBlockPool() = default;
  TBlockPool(const TBlockPool&) = delete;
  TBlockPool& operator=(const TBlockPool&) = delete;
  // Every block must have been released.
  ~TBlockPool();

  // Throws std::bad_alloc when the heap has no memory left.
  void* Allocate(size_t size);
  // A block this pool allocated.
  void Release(void* block);
  // Slabs held, in use or kept empty.
  size_t SlabCount() const;
  // Slabs kept with no block in use.
  size_t KeptSlabCount() const;

 private:
  struct TSlab;
  static constexpr size_t kGranule = 16;
  static constexpr size_t kClasses = (kLargestPooled + kGranule) / kGranule + 1;

  TSlab* NewSlab(size_t sizeClass);
  void Unlink(TSlab* slab);
  void PushFront(TSlab* slab);
  void Keep(TSlab* slab);
  void HandBackKept();

  // Held for a few instructions at a time, at every block made or freed: a lock of the threads
  // library cost a tenth of freeing a large report.
  class TSpinLock {
   public:
    void lock() noexcept {
      while (FHeld.exchange(true, std::memory_order_acquire)) WaitUntilFree();
    }
    void unlock() noexcept { FHeld.store(false, std::memory_order_release); }

   private:
    void WaitUntilFree() const noexcept;

    std::atomic<bool> FHeld{false};
  };

  mutable TSpinLock FLock;
  // Per size class, the slabs with a free block and a block in use; a full slab is in no list.
  TSlab* FPartial[kClasses] = {};
  // Empty slabs, linked through Next.
  TSlab* FKept = nullptr;
  size_t FKeptCount = 0;
  size_t FSlabCount = 0;
};

// The process's pool.
TBlockPool& BlockPool();
