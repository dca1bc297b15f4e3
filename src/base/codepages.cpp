// The portable side of the encodings: UTF-8 validation and the four TEncoding instances.
#include "base/codepages.h"

namespace {

class TAnsiEncoding : public TEncoding {
 public:
  Bytes GetBytes(StringView text) const override {
    std::string bytes = StringToAnsi(text);
    return Bytes(bytes.begin(), bytes.end());
  }
  String GetString(BytesView bytes) const override {
    return AnsiToString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // With an empty preamble, GetBufferEncoding never picks ANSI by its mark; ANSI is only the
  // fallback for bytes that are not valid UTF-8.
  Bytes GetPreamble() const override { return {}; }
  std::uint32_t CodePage() const override { return SystemAnsiCodePage(); }
};

class TUtf8Encoding : public TEncoding {
 public:
  Bytes GetBytes(StringView text) const override {
    std::string bytes = StringToUtf8(text);
    return Bytes(bytes.begin(), bytes.end());
  }
  String GetString(BytesView bytes) const override {
    return Utf8ToString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // EF BB BF is U+FEFF written in UTF-8.
  Bytes GetPreamble() const override { return {0xEF, 0xBB, 0xBF}; }
  std::uint32_t CodePage() const override { return cpUtf8; }
};

class TUtf16Encoding : public TEncoding {
 public:
  explicit TUtf16Encoding(bool bigEndian) : FBigEndian(bigEndian) {}

  Bytes GetBytes(StringView text) const override {
    Bytes bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
      // Each UTF-16 unit becomes two bytes: U+20AC gives AC 20 little-endian and 20 AC big-endian.
      // Surrogate pairs pass through as two separate units.
      Byte low = static_cast<Byte>(c & 0xFF), high = static_cast<Byte>(c >> 8);
      bytes.push_back(FBigEndian ? high : low);
      bytes.push_back(FBigEndian ? low : high);
    }
    return bytes;
  }
  String GetString(BytesView bytes) const override {
    String text;
    text.reserve(bytes.size() / 2 + 1);
    // The condition i + 1 < size stops before a lone last byte, which is handled after the loop.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      Byte first = bytes[i], second = bytes[i + 1];
      text.push_back(static_cast<char16_t>(FBigEndian ? (first << 8) | second
                                                      : (second << 8) | first));
    }
    // A cut-off last unit is shown, not silently dropped.
    if (bytes.size() % 2 != 0) text.push_back(0xFFFD);
    return text;
  }
  Bytes GetPreamble() const override {
    return FBigEndian ? Bytes{0xFE, 0xFF} : Bytes{0xFF, 0xFE};
  }
  // 1200 and 1201 are the Windows code page numbers for UTF-16 little- and big-endian.
  std::uint32_t CodePage() const override { return FBigEndian ? 1201 : 1200; }

 private:
  bool FBigEndian;
};

// An empty prefix never matches, so ANSI's empty mark cannot report a skipped length.
bool StartsWith(BytesView buffer, const Bytes& prefix) {
  return !prefix.empty() && buffer.substr(0, prefix.size()) == BytesView(prefix);
}

}  // namespace

bool IsValidUtf8(BytesView bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    Byte c = bytes[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The lead byte gives the count of continuation bytes. Lone continuation bytes 0x80-0xBF and
    // 0xC0/0xC1, which could only start overlong two-byte forms, get 0 and are rejected.
    size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : 0;
    // If size - i <= extra, fewer than extra bytes follow the lead, so the sequence is cut off and
    // rejected.
    if (extra == 0 || c > 0xF4 || bytes.size() - i <= extra) return false;
    // The mask keeps the lead's payload bits: 0x1F for extra 1, 0x0F for 2, 0x07 for 3.
    char32_t cp = c & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (bytes[i + k] & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// Function-local statics are built once, on first use; callers compare and share these pointers.
const TEncoding* TEncoding::ANSI() {
  static const TAnsiEncoding instance;
  return &instance;
}

const TEncoding* TEncoding::UTF8() {
  static const TUtf8Encoding instance;
  return &instance;
}

const TEncoding* TEncoding::Unicode() {
  static const TUtf16Encoding instance(false);
  return &instance;
}

const TEncoding* TEncoding::BigEndianUnicode() {
  static const TUtf16Encoding instance(true);
  return &instance;
}

size_t TEncoding::GetBufferEncoding(BytesView buffer, const TEncoding*& encoding) {
  if (encoding != nullptr) {
    Bytes preamble = encoding->GetPreamble();
    return StartsWith(buffer, preamble) ? preamble.size() : 0;
  }
  // The first mark that matches wins. The three marks differ from one another in their first byte.
  for (const TEncoding* candidate : {UTF8(), Unicode(), BigEndianUnicode()}) {
    Bytes preamble = candidate->GetPreamble();
    if (StartsWith(buffer, preamble)) {
      encoding = candidate;
      return preamble.size();
    }
  }
  // An empty or pure-ASCII buffer is valid UTF-8, so it is read as UTF-8.
  encoding = IsValidUtf8(buffer) ? UTF8() : ANSI();
  return 0;
}
