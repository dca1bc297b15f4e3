// The file helpers over POSIX for the host build: names travel as UTF-8, the temporary folder is
// $TMPDIR or /tmp, and temporary names follow the Windows pattern so both builds behave alike.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "base/files.h"
#include "base/files_os.h"

namespace {

// Every POSIX call below receives names as UTF-8 bytes made from the program's strings.
std::string Native(const String& name) { return StringToUtf8(name); }

// stat follows symbolic links, so FileExists, DirectoryExists, FileSizeOf and FileAge all describe
// the target of a link, not the link itself.
bool Stat(const String& name, struct stat& info) { return ::stat(Native(name).c_str(), &info) == 0; }

}  // namespace

String SystemErrorText(TSystemError error) {
  return Utf8ToString(std::strerror(static_cast<int>(error)));
}

TSystemError LastSystemError() { return static_cast<TSystemError>(errno); }

bool CreateSingleDirectory(const String& directory) {
  return ::mkdir(Native(directory).c_str(), 0777) == 0;
}

std::vector<String> ReadDirectoryNames(const String& directory) {
  std::vector<String> names;
  // An empty directory name lists the current directory, as "." does.
  DIR* dir = ::opendir(Native(directory.empty() ? String(u".") : directory).c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.push_back(Utf8ToString(name));
  }
  ::closedir(dir);
  return names;
}

String ExpandFileName(StringView fileName) {
  String full(fileName);
  // A relative name is placed under the current directory first, so the loop below always sees an
  // absolute path: with the current directory "/home/u", "a/../b" becomes "/home/u/a/../b".
  if (full.empty() || full[0] != u'/') full = IncludeTrailingPathDelimiter(GetCurrentDir()) + full;
  // Resolve "." and ".." by text, as the Windows call does: no link is followed.
  std::vector<String> parts;
  // Starting at 1 skips the leading "/"; the "<=" bound lets a final empty part be read, and ".."
  // at the root is dropped, so "/.." gives "/". Tracing "/home/u/a/../b" leaves the parts home, u,
  // b.
  size_t start = 1;
  while (start <= full.size()) {
    size_t end = full.find(u'/', start);
    if (end == String::npos) end = full.size();
    String part = full.substr(start, end - start);
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  String result;
  for (const String& part : parts) result += u"/" + part;
  // No parts left means the root, which is written as "/"; a trailing delimiter in the input is
  // kept, so "/tmp/" stays "/tmp/" while "/tmp" gets none.
  if (result.empty() || (full.back() == u'/' && !parts.empty())) result += u'/';
  return result;
}

bool FileExists(const String& fileName) {
  struct stat info;
  return Stat(fileName, info) && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const String& directory) {
  struct stat info;
  return Stat(directory, info) && S_ISDIR(info.st_mode);
}

bool DeleteFile(const String& fileName) { return ::unlink(Native(fileName).c_str()) == 0; }

bool RenameFile(const String& oldName, const String& newName) {
  std::string from = Native(oldName), to = Native(newName);
  // RENAME_NOREPLACE makes the existence check and the move a single step, and it fails with
  // EEXIST when newName is present.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL or ENOSYS means the flag or the call is not available here; any other error is the
  // final answer.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace flag: check first, as well as it can be done there.
  struct stat info;
  // lstat, not stat, so that a link at newName whose target is missing still counts as taken.
  return ::lstat(to.c_str(), &info) != 0 && ::rename(from.c_str(), to.c_str()) == 0;
}

String GetCurrentDir() {
  // With a null buffer and size 0 getcwd allocates a buffer of the needed size, which the caller
  // releases with free.
  char* dir = ::getcwd(nullptr, 0);
  if (dir == nullptr) return {};
  String result = Utf8ToString(dir);
  std::free(dir);
  return result;
}

bool SetCurrentDir(const String& directory) { return ::chdir(Native(directory).c_str()) == 0; }

std::int64_t FileSizeOf(const String& fileName) {
  struct stat info;
  if (!Stat(fileName, info) || S_ISDIR(info.st_mode)) return -1;
  return info.st_size;
}

bool FileAge(const String& fileName, TDateTime& dateTime) {
  struct stat info;
  if (!Stat(fileName, info) || S_ISDIR(info.st_mode)) return false;
  struct tm local;
  // tm_gmtoff is the local offset at that moment of the file's time, daylight saving included.
  if (::localtime_r(&info.st_mtim.tv_sec, &local) == nullptr) return false;
  constexpr double kUnixEpochDay = 25569;  // 1 January 1970 as a day count from 30 December 1899
  double seconds = static_cast<double>(info.st_mtim.tv_sec + local.tm_gmtoff) +
                   info.st_mtim.tv_nsec / 1e9;
  // For example, a modification time of 86400 s at offset 0 gives 25569 + 1 = 25570, 2 January
  // 1970.
  dateTime = kUnixEpochDay + seconds / 86400;
  return true;
}

String GetTempDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return IncludeTrailingPathDelimiter(Utf8ToString(dir != nullptr && *dir != 0 ? dir : "/tmp"));
}

TSystemError CreateTempFile(const String& folder, StringView prefix, String& name,
                            std::intptr_t& handle) {
  const String stem = folder + String(prefix.substr(0, 3));
  // Start at a number unlikely to be taken and walk the whole range, as the Windows call does.
  unsigned first = static_cast<unsigned>(::getpid() ^ std::time(nullptr) ^ std::rand());
  for (unsigned i = 0; i < 0xFFFF; ++i) {
    // Numbers run from 1 to 0xFFFF and are never 0, each of the 65535 tried once: with first =
    // 0xFFFE, i = 0 gives 0xFFFF and i = 1 gives 1.
    unsigned number = (first + i) % 0xFFFF + 1;
    char digits[5];
    // Four uppercase hexadecimal digits plus the terminator fill the five chars, and 0xFFFF is the
    // widest number.
    std::snprintf(digits, sizeof digits, "%04X", number);
    String candidate = stem + AsciiToString(digits) + u".tmp";
    // O_EXCL makes open fail when the name exists, so a free name is claimed in the same step that
    // creates the file.
    int fd = ::open(Native(candidate).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      name = std::move(candidate);
      handle = fd;
      return 0;
    }
    // Only a taken name moves on to the next number; after every name is tried, the EEXIST of the
    // last attempt is returned.
    if (errno != EEXIST) break;
  }
  return static_cast<TSystemError>(errno);
}

void CloseFileHandle(std::intptr_t handle) { ::close(static_cast<int>(handle)); }

TSystemError WriteFileBytes(std::intptr_t handle, const void* buffer, std::int64_t count,
                            std::int64_t& written) {
  const ssize_t n = ::write(static_cast<int>(handle), buffer, static_cast<size_t>(count));
  written = n < 0 ? 0 : n;
  return n < 0 ? LastSystemError() : 0;
}

TSystemError OpenFileForReading(const String& name, std::intptr_t& handle) {
  // POSIX lets an open file be renamed or removed whatever the opener asked.
  const int fd = ::open(Native(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return LastSystemError();
  handle = fd;
  return 0;
}

TSystemError FinishWrittenFile(std::intptr_t handle, const String& likeFile) {
  const int fd = static_cast<int>(handle);
  struct stat like;
  // The mask 07777 keeps only the permission bits of likeFile. fsync runs before ReplaceFileWith
  // so that the new contents are on disk before the name changes.
  if (Stat(likeFile, like) && ::fchmod(fd, like.st_mode & 07777) != 0) return LastSystemError();
  return ::fsync(fd) == 0 ? 0 : LastSystemError();
}

TSystemError ReplaceFileWith(const String& target, const String& source) {
  // rename replaces an existing target in one step.
  return ::rename(Native(source).c_str(), Native(target).c_str()) == 0 ? 0 : LastSystemError();
}

String GetModuleName() {
  std::string path(4096, '\0');
  // readlink adds no terminator; n is the length it wrote.
  ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return {};
  path.resize(static_cast<size_t>(n));
  return Utf8ToString(path);
}
