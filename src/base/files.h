// Files and folders: path text (delimiters, names, extensions), existence, creation, deletion and
// renaming, temporary files, directory listing and the program's own file name.
#pragma once

#include <cstdint>
#include <vector>

#include "base/datetime.h"
#include "base/ustring.h"

// <windows.h> maps DeleteFile to DeleteFileW; here the name is the class library's. Windows code
// that needs the system call names DeleteFileW.
#ifdef DeleteFile
#undef DeleteFile
#endif

#ifdef _WIN32
inline constexpr Char PathDelim = u'\\';
#else
inline constexpr Char PathDelim = u'/';
#endif

// Path text. On win a drive colon ends a path part too ("C:x.txt" has the path "C:").
String ExtractFilePath(StringView fileName);  // up to and including the last delimiter
String ExtractFileDir(StringView fileName);   // the same without that delimiter, unless a root
String ExtractFileName(StringView fileName);
String ExtractFileExt(StringView fileName);  // ".ext" with its dot, or empty
String ChangeFileExt(StringView fileName, StringView extension);
String IncludeTrailingPathDelimiter(StringView path);
String ExcludeTrailingPathDelimiter(StringView path);
// The absolute form with "." and ".." resolved against the current directory.
String ExpandFileName(StringView fileName);

bool FileExists(const String& fileName);  // exists and is not a directory
bool DirectoryExists(const String& directory);
// Creates the directory and every missing parent; true when it exists afterwards.
// An empty name raises EInOutError.
bool ForceDirectories(const String& directory);
bool DeleteFile(const String& fileName);
// Fails, leaving both alone, when newName exists already.
bool RenameFile(const String& oldName, const String& newName);

String GetCurrentDir();
bool SetCurrentDir(const String& directory);

// Names (not paths) of the files and folders in `directory` that match `mask` ("*" any run,
// "?" one character, letters in either case; "*.*" matches every name), sorted by code unit.
// A missing directory gives none.
std::vector<String> ListDirectory(const String& directory, StringView mask);

// Size in bytes, or -1 when the file does not exist.
std::int64_t FileSizeOf(const String& fileName);
// Last write time in local time; false when the file is absent.
bool FileAge(const String& fileName, TDateTime& dateTime);

// The system's folder for temporary files, with a trailing delimiter.
String GetTempDirectory();
// Creates a new empty file named by the first three characters of `prefix`, up to four
// hexadecimal digits and ".tmp" in `directory` (the temporary folder when empty) and returns its full name.
// Raises EFCreateError with the system's reason when no file can be created there.
String CreateTempFileName(const String& directory, StringView prefix);

// Replaces the file's contents with `data` through a temporary file beside it, so that a failure
// leaves the old file whole. Raises the errors of TFileReplacement, naming the file and the
// system's reason.
void WriteFileAtomically(const String& fileName, const Bytes& data);

// The full file name of the running program.
String GetModuleName();
