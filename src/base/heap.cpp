// `operator new` and `delete`: every block comes from the block pool. The C library's heaps free
// many small blocks at a cost that grows faster than their number: under Wine, freed last made
// first as a report frees its objects, each block costs more the more there are; glibc walks the
// blocks freed so far once more when a large one follows. A large report frees two or three
// strings with each object.
// Aligned, array and non-throwing forms keep the standard library's own definitions, which come
// here (the aligned ones keep their own heap). Under the address sanitizer every block comes from
// the heap on its own, so that a freed block used again, or one never freed, is still reported.
#include <cstddef>
#include <new>

#include "base/blockpool.h"
#include "base/sanitizers.h"

#if !VELMORA_ADDRESS_SANITIZER

void* operator new(std::size_t size) {
  // A block of no bytes is still a block of its own.
  return BlockPool().Allocate(size == 0 ? 1 : size);
}

void operator delete(void* block) noexcept { BlockPool().Release(block); }

void operator delete(void* block, std::size_t) noexcept { BlockPool().Release(block); }

#endif
