// Word splitting of UTF-16 and ANSI text by delimiter sets, character and substring routines,
// hexadecimal numbers and INI text: the parsing the skinning library does on skin option data.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ustring.h"

// Character codes 0..255; a UTF-16 character above 255 is never a member.
using TCharSet = std::bitset<256>;
TCharSet MakeCharSet(std::string_view members);
bool ByteInSet(Char ch, const TCharSet& set);

// Words are maximal runs of characters outside the set, numbered from 1. Positions are 1-based;
// 0 (and an empty word) when there is no word n.
std::int32_t WordPosition(std::int32_t n, StringView s, const TCharSet& delims);
std::int32_t WordPositionAnsi(std::int32_t n, std::string_view s, const TCharSet& delims);
String ExtractWordByIndex(std::int32_t n, StringView s, const TCharSet& delims);
std::string ExtractWordAnsi(std::int32_t n, std::string_view s, const TCharSet& delims);
std::int32_t WordCount(StringView s, const TCharSet& delims);
std::int32_t WordCountAnsi(std::string_view s, const TCharSet& delims);

String RemoveChar(StringView s, Char ch);
// Replaced text is never searched again; oldText must not be empty.
String ReplaceAll(StringView s, StringView oldText, StringView newText);
// Hexadecimal digits with an optional final "H"; anything else, a prefix included, gives 0.
std::int64_t HexAnsiToInt64(std::string_view s);

// INI text split into its sections, in file order; lines before the first section, empty lines
// and comment lines (";") are dropped.
struct TIniSection {
  String Name;
  std::vector<String> Lines;
};
using TIniSections = std::vector<TIniSection>;

TIniSections SplitIniSections(const std::vector<String>& lines);
// The text after "Key=" in the named section (both names compared ignoring case), untrimmed.
String IniSectionValue(const TIniSections& sections, StringView section, StringView key,
                       const String& fallback);
// Decimal, or hexadecimal after "$" or "0x"; the fallback for empty or bad text.
std::int32_t IniSectionInteger(const TIniSections& sections, StringView section, StringView key,
                               std::int32_t fallback);

// Empty stays empty; a final "/" becomes "\"; a lone drive letter gets ":\".
String WithTrailingBackslash(StringView path);
