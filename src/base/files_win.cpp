// The file helpers over Win32: wide-character calls with the names passed through unchanged.
#include <algorithm>

#include "base/files.h"
#include "base/files_os.h"
#include "base/win_text.h"

namespace {

// Calls fill(buffer, size) that returns the length it needs or wrote, growing the buffer until
// the text fits: the size limits of the old calls do not apply here.
template <typename Fill>
String ReadSystemText(Fill fill) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    // The calls used here return 0 on failure, their length without the terminator when the text
    // fits, or a count of at least the buffer size when it does not.
    DWORD n = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return FromWide(buffer.data(), n);
    // The buffer grows to twice its size or to n + 1, whichever is larger: 260 with n = 300 grows
    // to 520.
    buffer.resize(buffer.size() * 2 > n + 1 ? buffer.size() * 2 : n + 1);
  }
}

// INVALID_FILE_ATTRIBUTES comes back for a missing name.
DWORD Attributes(const String& name) { return GetFileAttributesW(Wide(name)); }

bool GetInfo(const String& name, WIN32_FILE_ATTRIBUTE_DATA& info) {
  // A directory counts as a failure here, so FileSizeOf gives -1 and FileAge false for one.
  return GetFileAttributesExW(Wide(name), GetFileExInfoStandard, &info) &&
         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

String SystemErrorText(TSystemError error) { return SystemErrorMessage(error); }

TSystemError LastSystemError() { return GetLastError(); }

// <windows.h> came after files.h and brought the macro back.
#undef DeleteFile

bool CreateSingleDirectory(const String& directory) {
  return CreateDirectoryW(Wide(directory), nullptr) != 0;
}

std::vector<String> ReadDirectoryNames(const String& directory) {
  std::vector<String> names;
  WIN32_FIND_DATAW data;
  // The pattern is the directory followed by "\*" to list every entry; an empty name searches the
  // current directory with "*".
  String pattern = (directory.empty() ? String() : IncludeTrailingPathDelimiter(directory)) + u"*";
  HANDLE find = FindFirstFileW(Wide(pattern), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    String name = FromWide(data.cFileName, wcslen(data.cFileName));
    if (name != u"." && name != u"..") names.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

String ExpandFileName(StringView fileName) {
  String name(fileName);
  // GetFullPathNameW resolves "." and ".." against the current directory as text.
  return ReadSystemText(
      [&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(Wide(name), size, buffer, nullptr); });
}

bool FileExists(const String& fileName) {
  DWORD attributes = Attributes(fileName);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const String& directory) {
  DWORD attributes = Attributes(directory);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFile(const String& fileName) { return DeleteFileW(Wide(fileName)) != 0; }

bool RenameFile(const String& oldName, const String& newName) {
  // Without MOVEFILE_REPLACE_EXISTING, MoveFileW fails when newName already exists.
  return MoveFileW(Wide(oldName), Wide(newName)) != 0;
}

String GetCurrentDir() {
  return ReadSystemText([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
}

bool SetCurrentDir(const String& directory) { return SetCurrentDirectoryW(Wide(directory)) != 0; }

std::int64_t FileSizeOf(const String& fileName) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!GetInfo(fileName, info)) return -1;
  // For example, a high part of 1 and a low part of 0 gives 4294967296 bytes.
  return (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

bool FileAge(const String& fileName, TDateTime& dateTime) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  FILETIME local;
  if (!GetInfo(fileName, info) || !FileTimeToLocalFileTime(&info.ftLastWriteTime, &local)) {
    return false;
  }
  // FILETIME counts 100 ns from 1 January 1601, which is day -109205 from 30 December 1899.
  constexpr double kTicksPerDay = 864e9;
  double ticks = static_cast<double>((static_cast<std::uint64_t>(local.dwHighDateTime) << 32) |
                                     local.dwLowDateTime);
  // kTicksPerDay is 86400 s times 10^7 ticks per second; ticks equal to exactly 109205 days give
  // 0, which is 30 December 1899.
  dateTime = ticks / kTicksPerDay - 109205;
  return true;
}

String GetTempDirectory() {
  return IncludeTrailingPathDelimiter(
      ReadSystemText([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); }));
}

TSystemError CreateTempFile(const String& folder, StringView prefix, String& name,
                            std::intptr_t& handle) {
  wchar_t made[MAX_PATH];
  // With 0 as its unique number, GetTempFileNameW picks an unused number itself and creates the
  // empty file before it returns.
  if (GetTempFileNameW(Wide(folder), Wide(String(prefix.substr(0, 3))), 0, made) == 0) {
    return GetLastError();
  }
  // The file already exists, so it is reopened with OPEN_EXISTING and a share mode of 0 for no one
  // else; if that fails, the file just created is removed.
  HANDLE file = CreateFileW(made, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const TSystemError error = GetLastError();
    DeleteFileW(made);
    return error;
  }
  name = FromWide(made, wcslen(made));
  handle = reinterpret_cast<std::intptr_t>(file);
  return 0;
}

void CloseFileHandle(std::intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

TSystemError WriteFileBytes(std::intptr_t handle, const void* buffer, std::int64_t count,
                            std::int64_t& written) {
  // WriteFile takes 32-bit counts: a larger request writes its first part, as a short write.
  DWORD done = 0;
  // The cap of 1 << 30 bytes fits a DWORD, and the smaller write that results is reported in
  // `written`.
  const BOOL ok = WriteFile(reinterpret_cast<HANDLE>(handle), buffer,
                            static_cast<DWORD>(std::min<std::int64_t>(count, 1 << 30)), &done,
                            nullptr);
  written = done;
  return ok ? 0 : GetLastError();
}

TSystemError OpenFileForReading(const String& name, std::intptr_t& handle) {
  // Without FILE_SHARE_WRITE no one else can open the file for writing; FILE_SHARE_DELETE lets it
  // be renamed or deleted while this handle reads it.
  const HANDLE file = CreateFileW(Wide(name), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  handle = reinterpret_cast<std::intptr_t>(file);
  return 0;
}

TSystemError FinishWrittenFile(std::intptr_t handle, const String&) {
  // A file made by GetTempFileNameW takes the rights of its folder, as the old file did.
  return FlushFileBuffers(reinterpret_cast<HANDLE>(handle)) ? 0 : GetLastError();
}

TSystemError ReplaceFileWith(const String& target, const String& source) {
  // With MOVEFILE_WRITE_THROUGH the call returns only after the move has been flushed to disk.
  return MoveFileExW(Wide(source), Wide(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : GetLastError();
}

String GetModuleName() {
  // A null module handle names the running program's own file.
  return ReadSystemText(
      [](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
}
