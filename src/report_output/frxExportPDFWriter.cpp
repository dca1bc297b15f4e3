// The byte level of the PDF export: buffered output, numbers, references, strings and deflate.
#include "report_output/frxExportPDFWriter.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "base/codepages.h"
#include "report/frxZLib.h"
#include "report_output/frxExportPDF.h"

// FStart is the stream's position when the writer is made, so Position gives absolute offsets even
// when the stream already held bytes. Reserving kBufferSize up front means appends that stay
// within the limit do not reallocate.
TfrxPDFOutput::TfrxPDFOutput(TStream& stream) : FStream(stream), FStart(stream.Position()) {
  FBuffer.reserve(kBufferSize);
}

// The owner flushes; what is left after an error is dropped with the failed document.
TfrxPDFOutput::~TfrxPDFOutput() = default;

void TfrxPDFOutput::WriteText(StringView text) {
  for (Char c : text) {
    // Keywords, numbers and names are ASCII: the code page is only asked for the rest.
    if (c >= 0x80) {
      Write(StringToAnsi(text));
      return;
    }
  }
  // Here every unit is known to be below 0x80, so each is narrowed to exactly one byte: "obj"
  // becomes three bytes.
  std::string bytes(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text[i]);
  Write(bytes);
}

void TfrxPDFOutput::WriteTextLine(StringView text) {
  WriteText(text);
  Write("\r\n");
}

void TfrxPDFOutput::FlushBuffer() {
  if (FBuffer.empty()) return;
  WriteThrough(FBuffer);
  FBuffer.clear();
}

// This bypasses the buffer. FWritten counts only bytes already handed to the stream, so Position
// still adds any buffered bytes on top.
void TfrxPDFOutput::WriteThrough(std::string_view bytes) {
  FStream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  FWritten += static_cast<std::int64_t>(bytes.size());
}

void TfrxPDFOutput::Flush() { FlushBuffer(); }

void AppendFloat(std::string& out, double value) {
  char buf[64];
  // NaN and infinities are written as "0.00".
  if (!std::isfinite(value)) value = 0;
  // Fixed format with precision 2 rounds to two decimals. A small negative value such as -0.001
  // comes out as "-0.00", which the next step turns into "0.00".
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  if (text == "-0.00") text = "0.00";
  out.append(text);
}

std::string PdfFloat(double value) {
  std::string s;
  AppendFloat(s, value);
  return s;
}

std::string PdfFloats(std::initializer_list<double> values) {
  std::string s;
  for (double v : values) {
    // The blank goes only between values: {1, 2.5} gives "1.00 2.50".
    if (!s.empty()) s += ' ';
    AppendFloat(s, v);
  }
  return s;
}

std::string ObjectHeader(int n) { return std::to_string(n) + " 0 obj"; }
std::string ObjectRef(int n) { return std::to_string(n) + " 0 R"; }

std::string XRefOffset(std::int64_t offset) {
  // Cross-reference entries hold exactly ten digits, so 9999999999 is the largest offset. An
  // offset of 1234 pads to "0000001234".
  if (offset < 0 || offset > 9999999999LL)
    throw EfrxPDFExportError(u"The PDF file is larger than its cross-reference table can address");
  std::string digits = std::to_string(offset);
  return std::string(10 - digits.size(), '0') + digits;
}

void AppendHex4(std::string& out, unsigned value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Only the low 16 bits are used, most significant nibble first: 0x00E9 gives "00E9".
  out += kHex[(value >> 12) & 15];
  out += kHex[(value >> 8) & 15];
  out += kHex[(value >> 4) & 15];
  out += kHex[value & 15];
}

std::string URIBytes(StringView uri) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string utf8 = StringToUtf8(uri);
  std::string out;
  for (char ch : utf8) {
    auto b = static_cast<unsigned char>(ch);
    // Each UTF-8 byte outside 32..126 becomes %XX, so "é" becomes "%C3%A9". Printable bytes, '%'
    // among them, pass unchanged.
    if (b < 32 || b > 126) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

std::string EscapeName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : name) {
    auto b = static_cast<unsigned char>(ch);
    // Bytes below 128 pass unchanged, '#' included. Only high bytes are escaped, e.g. 0xE9 becomes
    // "#E9".
    if (b >= 128) {
      out += '#';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

namespace {

// One deflater for every stream of the thread: each page's content stream would otherwise
// allocate zlib's window and tables and clear them anew. A reset stream writes the same bytes as
// a new one.
class TDeflater {
 public:
  TDeflater() = default;
  TDeflater(const TDeflater&) = delete;
  TDeflater& operator=(const TDeflater&) = delete;
  ~TDeflater() {
    if (FReady) deflateEnd(&FStream);
  }

  std::string Deflate(std::string_view data) {
    // Half of uInt's maximum leaves room for deflateBound's result, which is larger than the
    // input, to still fit the uInt avail_out.
    if (data.size() > std::numeric_limits<uInt>::max() / 2)
      throw EZCompressionError(u"The data is too large to deflate in one piece");
    // After the first call, the existing state is reset rather than rebuilt. The first call
    // initialises at Z_BEST_SPEED and marks the state ready.
    if (FReady) {
      CheckDeflateResult(deflateReset(&FStream));
    } else {
      CheckDeflateResult(deflateInit(&FStream, Z_BEST_SPEED));
      FReady = true;
    }
    // Sizing the output to deflateBound lets one deflate call with Z_FINISH complete the whole
    // stream.
    std::string out(deflateBound(&FStream, static_cast<uLong>(data.size())), '\0');
    FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    FStream.avail_in = static_cast<uInt>(data.size());
    FStream.next_out = reinterpret_cast<Bytef*>(out.data());
    FStream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&FStream, Z_FINISH);
    // Anything but Z_STREAM_END is reported. Negative zlib codes pass through as they are, and a
    // non-negative one (output left unfinished) is reported as Z_BUF_ERROR.
    if (result != Z_STREAM_END) CheckDeflateResult(result < 0 ? result : Z_BUF_ERROR);
    // deflateReset zeroes total_out, so it counts only this call's bytes, and the string is cut to
    // them.
    out.resize(FStream.total_out);
    return out;
  }

 private:
  z_stream FStream{};
  bool FReady = false;
};

}  // namespace

std::string DeflateBytes(std::string_view data) {
  // Each thread gets its own deflater, so no lock is needed. It is destroyed at thread exit, where
  // deflateEnd frees zlib's state.
  thread_local TDeflater deflater;
  return deflater.Deflate(data);
}
