// The portable half of the file helpers: path text, recursive directory creation and wildcard
// matching for directory listings.
#include "base/files.h"

#include <algorithm>

#include "base/exceptions.h"
#include "base/file_replacement.h"
#include "base/files_os.h"

namespace {

#ifdef _WIN32
constexpr StringView kPathParts = u"\\:";
constexpr StringView kExtensionParts = u".\\:";
#else
constexpr StringView kPathParts = u"/";
constexpr StringView kExtensionParts = u"./";
#endif

// Index of the last character of `text` that is in `set`, or npos.
size_t LastDelimiter(StringView set, StringView text) { return text.find_last_of(set); }

bool IsPathDelimiterAt(StringView text, size_t index) {
  return index < text.size() && text[index] == PathDelim;
}

Char FoldAscii(Char c) { return c >= u'a' && c <= u'z' ? static_cast<Char>(c - 32) : c; }

// Wildcard match with backtracking to the last "*": linear in practice, never exponential.
bool MatchesMask(StringView name, StringView mask) {
  size_t n = 0, m = 0, starMask = StringView::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == u'*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && (mask[m] == u'?' || FoldAscii(mask[m]) == FoldAscii(name[n]))) {
      ++m;
      ++n;
    } else if (starMask != StringView::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}

}  // namespace

String ExtractFilePath(StringView fileName) {
  size_t i = LastDelimiter(kPathParts, fileName);
  return String(i == StringView::npos ? StringView() : fileName.substr(0, i + 1));
}

String ExtractFileDir(StringView fileName) {
  size_t i = LastDelimiter(kPathParts, fileName);
  if (i == StringView::npos) return {};
  // "dir/name" gives "dir", but a root ("/", "C:\") keeps its delimiter.
  if (i > 0 && fileName[i] == PathDelim && kPathParts.find(fileName[i - 1]) == StringView::npos) {
    return String(fileName.substr(0, i));
  }
  return String(fileName.substr(0, i + 1));
}

String ExtractFileName(StringView fileName) {
  size_t i = LastDelimiter(kPathParts, fileName);
  return String(i == StringView::npos ? fileName : fileName.substr(i + 1));
}

String ExtractFileExt(StringView fileName) {
  size_t i = LastDelimiter(kExtensionParts, fileName);
  if (i == StringView::npos || fileName[i] != u'.') return {};
  return String(fileName.substr(i));
}

String ChangeFileExt(StringView fileName, StringView extension) {
  size_t i = LastDelimiter(kExtensionParts, fileName);
  if (i == StringView::npos || fileName[i] != u'.') i = fileName.size();
  return String(fileName.substr(0, i)) + String(extension);
}

String IncludeTrailingPathDelimiter(StringView path) {
  String result(path);
  if (!IsPathDelimiterAt(path, path.size() - 1)) result += PathDelim;
  return result;
}

String ExcludeTrailingPathDelimiter(StringView path) {
  if (IsPathDelimiterAt(path, path.size() - 1)) path.remove_suffix(1);
  return String(path);
}

bool ForceDirectories(const String& directory) {
  if (directory.empty()) throw EInOutError(u"Unable to create directory");
  String dir = ExcludeTrailingPathDelimiter(directory);
  if (dir.empty() || DirectoryExists(dir)) return DirectoryExists(directory);
  String parent = ExtractFileDir(dir);
  if (parent == dir) return false;  // a root or drive that does not exist
  if (!parent.empty() && !ForceDirectories(parent)) return false;
  // Another process may create it between the check and here; that counts as success.
  return CreateSingleDirectory(dir) || DirectoryExists(dir);
}

std::vector<String> ListDirectory(const String& directory, StringView mask) {
  if (mask == u"*.*") mask = u"*";  // the system's spelling of "everything", dot or no dot
  std::vector<String> names = ReadDirectoryNames(directory);
  std::erase_if(names, [mask](const String& name) { return !MatchesMask(name, mask); });
  std::sort(names.begin(), names.end());
  return names;
}

String CreateTempFileName(const String& directory, StringView prefix) {
  const String folder =
      IncludeTrailingPathDelimiter(directory.empty() ? GetTempDirectory() : directory);
  String name;
  std::intptr_t handle;
  if (const TSystemError error = CreateTempFile(folder, prefix, name, handle)) {
    throw EFCreateError(u"Cannot create file \"" + folder + String(prefix.substr(0, 3)) +
                        u"XXXX.tmp\". " + SystemErrorText(error));
  }
  CloseFileHandle(handle);
  return name;
}

void WriteFileAtomically(const String& fileName, const Bytes& data) {
  TFileReplacement file(fileName);
  file.Stream().WriteBuffer(data.data(), static_cast<std::int64_t>(data.size()));
  file.Commit();
}
