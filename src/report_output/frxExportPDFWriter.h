// The byte level of the PDF export: the buffered output with its 64-bit position, numbers with
// two decimals, object headers and references, cross-reference offsets, escaped literals, hex
// text strings, names and the deflate of stream data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/streams.h"
#include "base/ustring.h"
#include "report_output/frxPDFSecurity.h"

// Appends to a stream through a buffer; Position is where the next byte lands in the stream.
// A failed write raises the stream's error (a file being written names itself there).
class TfrxPDFOutput {
 public:
  explicit TfrxPDFOutput(TStream& stream);
  ~TfrxPDFOutput();
  TfrxPDFOutput(const TfrxPDFOutput&) = delete;
  TfrxPDFOutput& operator=(const TfrxPDFOutput&) = delete;

  void Write(std::string_view bytes) {
    if (FBuffer.size() + bytes.size() > kBufferSize) FlushBuffer();
    if (bytes.size() > kBufferSize) {
      WriteThrough(bytes);
    } else {
      FBuffer.append(bytes);
    }
  }
  void WriteLine(std::string_view bytes) {
    Write(bytes);
    Write("\r\n");
  }
  // UTF-16 text in the system's ANSI code page.
  void WriteText(StringView text);
  void WriteTextLine(StringView text);
  std::int64_t Position() const { return FStart + FWritten + static_cast<std::int64_t>(FBuffer.size()); }
  void Flush();

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  void FlushBuffer();
  void WriteThrough(std::string_view bytes);

  TStream& FStream;
  std::int64_t FStart;
  std::int64_t FWritten = 0;
  std::string FBuffer;
};

// A real number with exactly two decimals and ".": 12.5 is "12.50", -3 is "-3.00"; a value that
// rounds to zero is "0.00".
void AppendFloat(std::string& out, double value);
std::string PdfFloat(double value);
// Appends `count` values separated by blanks.
std::string PdfFloats(std::initializer_list<double> values);
std::string ObjectHeader(int n);
std::string ObjectRef(int n);
// Ten digits with leading zeros; an offset past ten digits raises EfrxPDFExportError.
std::string XRefOffset(std::int64_t offset);

// The bytes of an address for a literal string: characters outside 32..126 percent-encoded as
// UTF-8 (a viewer reads the literal's bytes as the address); escaping is the literal's.
std::string URIBytes(StringView uri);
// Bytes of 128 and above as "#" and two upper-case hex digits.
std::string EscapeName(std::string_view name);
// Four upper-case hex digits.
void AppendHex4(std::string& out, unsigned value);
// The data deflated at zlib level 1 as one zlib stream; past 2 GB an EZCompressionError.
std::string DeflateBytes(std::string_view data);
