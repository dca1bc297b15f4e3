// A minimal zip archive writer (deflated entries, no encryption, no zip64): the container of
// an Office Open XML workbook.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TZipWriter {
 public:
  void Add(const std::string& name, const std::string& data);
  std::string Finish();  // the whole archive; the writer is empty afterwards

 private:
  struct TEntry {
    std::string Name;
    uint32_t Crc, CompressedSize, Size, Offset;
  };
  std::vector<TEntry> FEntries;
  std::string FOut;
};
