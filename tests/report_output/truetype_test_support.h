// Fonts for the TrueType tests: files read from disk (Debian's fonts and the generated ones),
// fonts assembled from hand-made tables, and the big-endian reads the checks of a subset need.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/ustring.h"

// The bytes of a font file; a missing file fails the test that asked for it.
Bytes ReadFontFile(const std::string& path);
// A font made by tools/make_font_fixtures.py ("small.ttf", "damaged/expected.txt").
std::string GeneratedFont(const std::string& name);
// One of Debian's fonts ("liberation/LiberationSans-Regular.ttf").
std::string DebianFont(const std::string& name);

// A font file of the given tables, with its directory sorted by tag and true checksums.
Bytes AssembleFont(std::vector<std::pair<std::string, Bytes>> tables);
// The offset and length of a table of the face whose directory is at `directory`; {0, 0} when
// it has none.
std::pair<std::uint32_t, std::uint32_t> FindTable(const Bytes& font, const std::string& tag,
                                                  std::size_t directory = 0);

std::uint16_t BigEndian16(const Bytes& data, std::size_t at);
std::uint32_t BigEndian32(const Bytes& data, std::size_t at);
void PutBigEndian16(Bytes& data, std::size_t at, std::uint16_t value);
// Big-endian fields of 16 bits, for hand-made tables.
Bytes Words(std::initializer_list<std::uint16_t> words);

// A face with its tables made by hand: head (unitsPerEm 1000), hhea, maxp, hmtx, loca, glyf
// (glyph 0 empty, glyph 1 a simple glyph, glyph 2 a composite of glyph 1 three times) and the
// extra tables given, which replace the standard ones of the same tag.
Bytes HandMadeFont(std::vector<std::pair<std::string, Bytes>> extra = {});
