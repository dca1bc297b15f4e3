// ANSI code pages on win: the system's own conversions.
#include <windows.h>

#include "base/codepages.h"

namespace {

std::uint32_t Checked(std::uint32_t codePage) {
  if (codePage == cpSystemAnsi) return GetACP();
  if (codePage != cpUtf8 && !IsValidCodePage(codePage)) throw EEncodingError(u"Invalid code page");
  return codePage;
}

}  // namespace

std::uint32_t SystemAnsiCodePage() { return GetACP(); }

String AnsiToString(std::string_view bytes, std::uint32_t codePage) {
  codePage = Checked(codePage);
  // The same decoder on both builds, so malformed UTF-8 reads alike everywhere.
  if (codePage == cpUtf8) return Utf8ToString(bytes);
  if (bytes.empty()) return {};
  int size = static_cast<int>(bytes.size());
  int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  String text(static_cast<size_t>(length), u'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()),
                      length);
  return text;
}

std::string StringToAnsi(StringView text, std::uint32_t codePage) {
  codePage = Checked(codePage);
  if (codePage == cpUtf8) return StringToUtf8(text);
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  int size = static_cast<int>(text.size());
  // No "best fit": a character the code page lacks becomes '?' rather than a look-alike letter
  // that changes the meaning. Some code pages refuse the flag; they convert without it.
  DWORD flags = WC_NO_BEST_FIT_CHARS;
  int length = WideCharToMultiByte(codePage, flags, wide, size, nullptr, 0, nullptr, nullptr);
  if (length == 0 && GetLastError() == ERROR_INVALID_FLAGS) {
    flags = 0;
    length = WideCharToMultiByte(codePage, flags, wide, size, nullptr, 0, nullptr, nullptr);
  }
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, wide, size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}
