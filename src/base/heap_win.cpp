// The Windows build's `operator new` and `delete`: every block comes from the block pool. The C
// library's heap under Wine frees many small blocks, last made first, at a cost per block that
// grows with their number, and a large report frees two or three strings with each object.
// Aligned, array and non-throwing forms keep the standard library's own definitions, which come
// here (the aligned ones keep their own heap).
#include <cstddef>
#include <new>

#include "base/blockpool.h"

void* operator new(std::size_t size) {
  // A block of no bytes is still a block of its own.
  return BlockPool().Allocate(size == 0 ? 1 : size);
}

void operator delete(void* block) noexcept { BlockPool().Release(block); }

void operator delete(void* block, std::size_t) noexcept { BlockPool().Release(block); }
