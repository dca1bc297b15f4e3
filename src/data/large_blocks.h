// Large blocks of memory for query results, taken from the system where it can map them in large
// pages: writing a fresh block then faults in 2 MiB at a time instead of 4 KiB.
#pragma once

#include <cstddef>

#include "base/ustring.h"

// `bytes` is a multiple of 2 MiB. Raises std::bad_alloc when the memory cannot be had.
Byte* AllocateLargeBlock(size_t bytes);
void FreeLargeBlock(Byte* block, size_t bytes);
