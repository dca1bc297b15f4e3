// Reading and writing the bytes of a file the report tests look at.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/ustring.h"

// The whole file, byte for byte.
inline std::string FileText(const String& fileName) {
  std::ifstream in(std::filesystem::path(StringToUtf8(fileName)), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const String& fileName, const std::string& text) {
  std::ofstream(std::filesystem::path(StringToUtf8(fileName)), std::ios::binary) << text;
}
