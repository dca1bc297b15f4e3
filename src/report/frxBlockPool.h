// TfrxBlockPool: memory for report objects, carved in blocks of one size from slabs of 64 KB,
// so that a report of many thousand objects is freed without the general heap's work per block.
#pragma once

#include <cstddef>
#include <mutex>

// A general heap frees each block by merging it with free neighbours, and later walks the small
// blocks freed beside it once more: for a report larger than the caches that second walk reads
// the whole report from memory again. Here a freed block only joins its slab's free list, and a
// slab goes back to the heap whole once none of its blocks is in use (the last free one of a size
// is kept, so that making and freeing one object at a time does not take a slab each time).
// Blocks are aligned like `operator new`; sizes above kLargestPooled come from the heap.
// Safe to use from several threads.
class TfrxBlockPool {
 public:
  static constexpr size_t kSlabSize = 64 * 1024;
  static constexpr size_t kLargestPooled = 4096;

  TfrxBlockPool() = default;
  TfrxBlockPool(const TfrxBlockPool&) = delete;
  TfrxBlockPool& operator=(const TfrxBlockPool&) = delete;
  // Every block must have been released.
  ~TfrxBlockPool();

  void* Allocate(size_t size);
  // A block this pool allocated.
  void Release(void* block);
  // Slabs held, in use or kept free.
  size_t SlabCount() const;

 private:
  struct TSlab;
  static constexpr size_t kGranule = 16;
  static constexpr size_t kClasses = (kLargestPooled + kGranule) / kGranule + 1;

  TSlab* NewSlab(size_t sizeClass);
  void Unlink(TSlab* slab);
  void PushFront(TSlab* slab);

  mutable std::mutex FLock;
  // Per size class, the slabs with a free block; a full slab is in no list.
  TSlab* FPartial[kClasses] = {};
  size_t FSlabCount = 0;
};

// The pool report objects come from.
TfrxBlockPool& ReportObjectPool();
