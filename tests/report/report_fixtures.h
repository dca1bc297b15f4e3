// Reading the committed fixtures of the report tests.
#pragma once

#include "base/streams.h"
#include "base/ustring.h"

// VELMORA_TEST_DATA is the test data root, set at build time; the fixtures sit in its report
// folder.
inline String ReportFixturePath(const char* name) {
  return Utf8ToString(std::string(VELMORA_TEST_DATA) + "/report/" + name);
}

// The whole file, in one read.
inline Bytes ReadReportFixture(const char* name) {
  TFileStream file(ReportFixturePath(name), fmOpenRead | fmShareDenyWrite);
  Bytes bytes(static_cast<size_t>(file.Size()), 0);
  file.ReadBuffer(bytes.data(), file.Size());
  return bytes;
}
