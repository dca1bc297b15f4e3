// A fresh directory under the temporary folder for one test, removed with everything in it.
#pragma once

#include <filesystem>

#include "base/files.h"

class TScratchDir {
 public:
  TScratchDir() : FPath(CreateTempFileName({}, u"vt")) {
    DeleteFile(FPath);
    ForceDirectories(FPath);
    FPath = IncludeTrailingPathDelimiter(FPath);
  }
  ~TScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(FPath), ignored);
  }
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;

  // The directory with a trailing delimiter.
  const String& Path() const { return FPath; }
  String operator/(StringView name) const { return FPath + String(name); }

 private:
  String FPath;
};
