// Slabs of equal blocks: each block carries its slab, so freeing it is a push on that slab's free
// list.
#include "base/blockpool.h"

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

namespace {

// Before every block: the slab it came from, nullptr for a block taken from the heap on its own.
// The header keeps the block itself aligned like `operator new`; a free block's list link
// overwrites it.
struct alignas(std::max_align_t) TBlockHeader {
  void* Slab;
};

void* FromHeap(size_t size) {
  void* memory = std::malloc(size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

TBlockHeader* HeaderOf(void* block) {
  return reinterpret_cast<TBlockHeader*>(static_cast<char*>(block) - sizeof(TBlockHeader));
}

// Merge sort of a list linked through Next, lowest address first; needs no memory.
template <class T>
T* SortedByAddress(T* list) {
  if (list == nullptr || list->Next == nullptr) return list;
  T* slow = list;
  for (T* fast = list->Next; fast != nullptr && fast->Next != nullptr; fast = fast->Next->Next)
    slow = slow->Next;
  T* second = slow->Next;
  slow->Next = nullptr;
  T* a = SortedByAddress(list);
  T* b = SortedByAddress(second);
  T* head = nullptr;
  T** tail = &head;
  while (a != nullptr && b != nullptr) {
    T*& lower = std::less<T*>()(a, b) ? a : b;
    *tail = lower;
    tail = &lower->Next;
    lower = lower->Next;
  }
  *tail = a != nullptr ? a : b;
  return head;
}

}  // namespace

struct TBlockPool::TSlab {
  TSlab* Prev = nullptr;
  TSlab* Next = nullptr;
  char* Free = nullptr;  // freed blocks, linked through their first bytes
  size_t Live = 0;       // blocks in use
  size_t Carved = 0;     // offset of the first block never handed out
  size_t BlockSize = 0;
  size_t SizeClass = 0;
  bool Listed = false;  // in its size class's list of slabs with a free block

  void Carve(size_t sizeClass) {
    Free = nullptr;
    Carved = FirstBlock();
    BlockSize = sizeClass * kGranule;
    SizeClass = sizeClass;
  }

  static constexpr size_t FirstBlock() {
    return (sizeof(TSlab) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
           alignof(std::max_align_t);
  }
  bool Full() const { return Free == nullptr && Carved + BlockSize > kSlabSize; }
};

void TBlockPool::TSpinLock::WaitUntilFree() const noexcept {
  while (FHeld.load(std::memory_order_relaxed)) std::this_thread::yield();
}

TBlockPool::~TBlockPool() {
  while (FKept != nullptr) {
    TSlab* slab = FKept;
    FKept = slab->Next;
    std::free(slab);
  }
}

void* TBlockPool::Allocate(size_t size) {
  static_assert(sizeof(TBlockHeader) % kGranule == 0);
  if (size > kLargestPooled) {
    auto header = static_cast<TBlockHeader*>(FromHeap(sizeof(TBlockHeader) + size));
    header->Slab = nullptr;
    return header + 1;
  }
  const size_t sizeClass = (sizeof(TBlockHeader) + size + kGranule - 1) / kGranule;
  std::lock_guard lock(FLock);
  TSlab* slab = FPartial[sizeClass];
  if (slab == nullptr) slab = NewSlab(sizeClass);
  char* start;
  if (slab->Free != nullptr) {
    start = slab->Free;
    slab->Free = *reinterpret_cast<char**>(start);
  } else {
    start = reinterpret_cast<char*>(slab) + slab->Carved;
    slab->Carved += slab->BlockSize;
  }
  ++slab->Live;
  if (slab->Full()) Unlink(slab);
  auto header = reinterpret_cast<TBlockHeader*>(start);
  header->Slab = slab;
  return header + 1;
}

void TBlockPool::Release(void* block) {
  if (block == nullptr) return;
  TBlockHeader* header = HeaderOf(block);
  auto slab = static_cast<TSlab*>(header->Slab);
  if (slab == nullptr) {
    std::free(header);
    return;
  }
  std::lock_guard lock(FLock);
  auto start = reinterpret_cast<char*>(header);
  *reinterpret_cast<char**>(start) = slab->Free;
  slab->Free = start;
  if (--slab->Live == 0) {
    if (slab->Listed) Unlink(slab);
    Keep(slab);
  } else if (!slab->Listed) {
    PushFront(slab);
  }
}

size_t TBlockPool::SlabCount() const {
  std::lock_guard lock(FLock);
  return FSlabCount;
}

size_t TBlockPool::KeptSlabCount() const {
  std::lock_guard lock(FLock);
  return FKeptCount;
}

TBlockPool::TSlab* TBlockPool::NewSlab(size_t sizeClass) {
  TSlab* slab = FKept;
  if (slab != nullptr) {
    FKept = slab->Next;
    --FKeptCount;
  } else {
    slab = new (FromHeap(kSlabSize)) TSlab;
    ++FSlabCount;
  }
  slab->Carve(sizeClass);
  PushFront(slab);
  return slab;
}

void TBlockPool::Keep(TSlab* slab) {
  slab->Next = FKept;
  FKept = slab;
  ++FKeptCount;
  if (FKeptCount > kMostKept) HandBackKept();
}

void TBlockPool::HandBackKept() {
  // Half stay, so that sweeps come in batches, not one per slab. The highest addresses stay and
  // the rest go back lowest first: the Windows heap decommits free space that reaches the end of
  // one of its regions, a costly system call, and space handed back under slabs still held stays
  // in the heap for its other blocks. A report is freed from its last-made objects down, so its
  // highest slabs empty first; handing those back made the heap decommit sweep after sweep, and
  // handing back from the top down once per slab.
  TSlab* lowest = SortedByAddress(FKept);
  TSlab* last = lowest;
  for (size_t i = 1; i < FKeptCount - kMostKept / 2; ++i) last = last->Next;
  FKept = last->Next;
  last->Next = nullptr;
  while (lowest != nullptr) {
    TSlab* next = lowest->Next;
    std::free(lowest);
    lowest = next;
    --FKeptCount;
    --FSlabCount;
  }
}

void TBlockPool::Unlink(TSlab* slab) {
  TSlab*& head = FPartial[slab->SizeClass];
  if (slab->Prev != nullptr)
    slab->Prev->Next = slab->Next;
  else
    head = slab->Next;
  if (slab->Next != nullptr) slab->Next->Prev = slab->Prev;
  slab->Prev = slab->Next = nullptr;
  slab->Listed = false;
}

void TBlockPool::PushFront(TSlab* slab) {
  TSlab*& head = FPartial[slab->SizeClass];
  slab->Prev = nullptr;
  slab->Next = head;
  if (head != nullptr) head->Prev = slab;
  head = slab;
  slab->Listed = true;
}

TBlockPool& BlockPool() {
  // Never destroyed: a static object may free its blocks after every other static object is
  // gone. Made in place, since `operator new` may itself come here.
  alignas(TBlockPool) static unsigned char storage[sizeof(TBlockPool)];
  static TBlockPool* const pool = new (storage) TBlockPool;
  return *pool;
}
