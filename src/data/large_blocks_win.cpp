// Large blocks on Windows: large pages are given only to processes holding the right to lock
// memory, which the program does not ask for, so these are ordinary heap blocks.
#include "data/large_blocks.h"

Byte* AllocateLargeBlock(size_t bytes) { return new Byte[bytes]; }

void FreeLargeBlock(Byte* block, size_t) { delete[] block; }
