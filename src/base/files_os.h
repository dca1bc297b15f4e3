// The operating-system primitives that files.cpp builds on, implemented
// once per configuration (files_win.cpp, files_host.cpp). Nothing outside the file helpers uses it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/ustring.h"

// Creates one directory whose parent exists; false on any failure.
bool CreateSingleDirectory(const String& directory);
// Every entry of the directory except "." and "..", in no particular order; none when missing.
std::vector<String> ReadDirectoryNames(const String& directory);
// Flushes the open file to the disk, giving it first the access rights of `likeFile` when that
// exists; false on any failure.
bool FinishWrittenFile(std::intptr_t handle, const String& likeFile);
// Moves `source` over `target`, replacing it; false on any failure.
bool ReplaceFileWith(const String& target, const String& source);
