// Reading the committed fixtures of the script tests, and documents to and from bytes.
#pragma once

#include "base/streams.h"
#include "base/ustring.h"
#include "script/fs_xml.h"

inline Bytes ReadScriptFixture(const char* name) {
  // Fixtures lie under the VELMORA_TEST_DATA directory, in "script"; the file is opened read-only.
  TFileStream file(Utf8ToString(std::string(VELMORA_TEST_DATA) + "/script/" + name),
                   fmOpenRead | fmShareDenyWrite);
  // Sized to the whole file and read in one call.
  Bytes bytes(static_cast<size_t>(file.Size()), 0);
  file.ReadBuffer(bytes.data(), file.Size());
  return bytes;
}

// Byte for byte, with no encoding conversion.
inline std::string BytesToText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

inline Bytes TextToBytes(std::string_view text) { return {text.begin(), text.end()}; }

// Saves into memory and returns the bytes written.
inline Bytes SavedDocument(const TfsXMLDocument& doc) {
  TBytesStream stream;
  doc.SaveToStream(stream);
  return stream.GetBytes();
}
