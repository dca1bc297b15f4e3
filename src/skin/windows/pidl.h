// Item identifier lists of the shell's namespace: items each led by its 16-bit byte count, closed
// by a 16-bit zero. The byte work is portable; the memory comes from an allocator the caller
// names (the shell's own in pidl_win.cpp), which answers nullptr when it has nothing.
#pragma once

#include <cstddef>
#include <functional>

using TPidlAllocator = std::function<void*(std::size_t size)>;

// The item after the first one.
const void* PidlNextItem(const void* list);
// 0 for nullptr; else the items' counts plus the terminator's 2.
std::size_t PidlByteSize(const void* list);
// A copy from `allocate`; nullptr when it gives nothing.
void* PidlDuplicateWith(const void* list, const TPidlAllocator& allocate);
// The first list's items (none for nullptr) followed by the whole second list; a nullptr second
// list counts as the empty list, so the join never reads through it.
void* PidlJoinWith(const void* first, const void* second, const TPidlAllocator& allocate);
