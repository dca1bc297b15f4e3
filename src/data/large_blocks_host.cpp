// Large blocks on Linux: anonymous mappings aligned to the huge page size and advised to use
// huge pages, which the kernel then gives where it has them.
#include "data/large_blocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

}  // namespace

Byte* AllocateLargeBlock(size_t bytes) {
  // Map a huge page more than asked and give back what lies outside the aligned block.
  void* mapped =
      mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto* raw = static_cast<Byte*>(mapped);
  const uintptr_t address = reinterpret_cast<uintptr_t>(raw);
  Byte* block = raw + ((kHugePage - address % kHugePage) % kHugePage);
  if (block > raw) munmap(raw, static_cast<size_t>(block - raw));
  const size_t after = static_cast<size_t>(raw + bytes + kHugePage - (block + bytes));
  if (after > 0) munmap(block + bytes, after);
#ifdef MADV_HUGEPAGE
  madvise(block, bytes, MADV_HUGEPAGE);  // only advice: without huge pages the block still serves
#endif
  return block;
}

void FreeLargeBlock(Byte* block, size_t bytes) { munmap(block, bytes); }
