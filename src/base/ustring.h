// The string type of the whole system: UTF-16 code units in char16_t, the same on both builds.
// Conversion to UTF-8 and to Windows wide strings happens only at the edges (files, Win32, SQLite).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using String = std::u16string;
// Every file uses String: its members are compiled once, optimised, in ustring_instances.cpp, and
// not again in each file (nor left at -O0 in the tests' objects, which the linker would then keep
// for all).
extern template class std::basic_string<char16_t>;
using StringView = std::u16string_view;
using Char = char16_t;
using Byte = std::uint8_t;
using Bytes = std::basic_string<Byte>;

// UTF-8 <-> UTF-16. Invalid UTF-8 sequences and lone surrogates become U+FFFD; nothing is dropped.
String Utf8ToString(std::string_view utf8);
// The same text in place of `out`'s, in its buffer (no new one while it is large enough).
void Utf8ToString(std::string_view utf8, String& out);
std::string StringToUtf8(StringView text);

// Plain ASCII (and Latin-1) text to String, for literals and messages built from std::string.
String AsciiToString(std::string_view text);
