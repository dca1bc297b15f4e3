// UTF-8 and UTF-16 conversion for the system's string type.
#include "base/ustring.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The caller passes only code points up to U+10FFFF that are not surrogates. Anything from U+10000
// up becomes a surrogate pair: U+1F600 gives 0xF600 after the subtraction, so the high unit is
// 0xD800 + 0x3D = 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
void AppendCodePoint(String& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

String Utf8ToString(std::string_view utf8) {
  String out;
  Utf8ToString(utf8, out);
  return out;
}

void Utf8ToString(std::string_view utf8, String& out) {
  out.clear();
  // Each input byte yields at most one UTF-16 unit (a four-byte sequence yields two), so this
  // reservation is always enough.
  out.reserve(utf8.size());
  // Read as unsigned so that bytes from 0x80 up compare as large values even where char is signed.
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    unsigned char c = *p;
    if (c < 0x80) {
      out.push_back(c);
      ++p;
      continue;
    }
    // A lone continuation byte (0x80–0xBF) gets -1. 0xC0 and 0xC1 pass here, but the kMin check
    // below rejects them as overlong.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : (c & 0x1F);
    // `end - p <= extra` catches a truncated sequence: lead 0xE2 with only itself and one more
    // byte left gives end - p = 2 and extra = 2.
    if (extra < 0 || c > 0xF4 || end - p <= extra) {
      out.push_back(kReplacement);
      ++p;
      continue;
    }
    bool ok = true;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Only the lead byte is consumed on failure, so the following bytes are examined again. The
    // bytes E2 41 give U+FFFD and then 'A'; C0 80 decodes to 0 and fails kMin[1].
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++p;
      continue;
    }
    AppendCodePoint(out, cp);
    p += extra + 1;
  }
}

std::string StringToUtf8(StringView text) {
  std::string out;
  // A lower bound only: characters from U+0080 up take more than one byte, so the string may still
  // grow.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high surrogate directly followed by a low one is joined: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      // cp never exceeds 0x10FFFF here, so the lead byte is at most 0xF4.
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Each byte becomes the code unit of the same value, so Latin-1 bytes map to U+0080–U+00FF. A
// multi-byte UTF-8 sequence comes out as one unit per byte.
String AsciiToString(std::string_view text) {
  String out;
  out.reserve(text.size());
  for (unsigned char c : text) out.push_back(c);
  return out;
}
