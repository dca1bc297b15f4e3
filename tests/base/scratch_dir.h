// A fresh directory under the temporary folder for one test, removed with everything in it.
#pragma once

#include <filesystem>

#include "base/files.h"

// The temporary file that names the directory stays until the directory goes: deleting it at once
// let a test program running beside this one take the same name for its own directory.
class TScratchDir {
 public:
  TScratchDir() : FReserved(CreateTempFileName({}, u"vt")) {
    FPath = FReserved + u".d";
    ForceDirectories(FPath);
    FPath = IncludeTrailingPathDelimiter(FPath);
  }
  ~TScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(FPath), ignored);
    DeleteFile(FReserved);
  }
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;

  // The directory with a trailing delimiter.
  const String& Path() const { return FPath; }
  String operator/(StringView name) const { return FPath + String(name); }

 private:
  String FReserved;
  String FPath;
};

// A file of that name in a folder of the test program's own, made on first use and removed with
// everything in it when the program ends: for the files tests write under fixed names (pictures
// of the screen, exports), which programs running side by side would otherwise share.
inline String ProgramScratchFile(StringView name) {
  static const TScratchDir folder;
  return folder / name;
}
