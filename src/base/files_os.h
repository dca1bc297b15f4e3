// The operating-system primitives that the file helpers and file streams build on, implemented
// once per configuration (files_win.cpp, files_host.cpp). Nothing outside them uses it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/ustring.h"

// What a failed step leaves: the system's error code (errno on the host, GetLastError on
// Windows), taken right after the call that failed; 0 for a step that succeeded.
using TSystemError = std::uint32_t;

// The system's text for an error code, without a closing full stop, to end a sentence of ours.
String SystemErrorText(TSystemError error);
// The calling thread's last error: for a caller that learns of a failure from a return value.
TSystemError LastSystemError();

// Creates one directory whose parent exists; false on any failure.
bool CreateSingleDirectory(const String& directory);
// Every entry of the directory except "." and "..", in no particular order; none when missing.
std::vector<String> ReadDirectoryNames(const String& directory);
// Creates a new empty file in `folder` (with its trailing delimiter) named by the first three
// characters of `prefix`, up to four hexadecimal digits and ".tmp", open for reading and writing
// and shared with no one; `name` and `handle` are set only when it succeeds.
TSystemError CreateTempFile(const String& folder, StringView prefix, String& name,
                            std::intptr_t& handle);
void CloseFileHandle(std::intptr_t handle);
// Writes up to `count` bytes at the file's position and sets `written` to how many went. The
// error of the write call itself: 0 when it succeeded, also with fewer bytes than asked.
TSystemError WriteFileBytes(std::intptr_t handle, const void* buffer, std::int64_t count,
                            std::int64_t& written);
// Opens an existing file for reading on a handle that lets others read it and move or delete it,
// never write it: the file can be moved into place while it is open, and the handle goes on
// reading it whatever then happens to its name. `handle` is set only when it succeeds.
TSystemError OpenFileForReading(const String& name, std::intptr_t& handle);
// Flushes the open file to the disk, giving it first the access rights of `likeFile` when that
// exists.
TSystemError FinishWrittenFile(std::intptr_t handle, const String& likeFile);
// Moves `source` over `target`, replacing it.
TSystemError ReplaceFileWith(const String& target, const String& source);
