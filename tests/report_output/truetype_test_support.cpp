// Font files for the TrueType tests: reading, assembling from tables, big-endian access.
#include "report_output/truetype_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "report_output/ttf_helpers.h"

// A missing file only records a test failure and does not stop the test. The failed stream then
// gives its iterators nothing, so the caller gets empty bytes.
Bytes ReadFontFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.good()) << "cannot read " << path;
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string GeneratedFont(const std::string& name) {
  return std::string(VELMORA_FONT_FIXTURES) + "/" + name;
}

std::string DebianFont(const std::string& name) { return "/usr/share/fonts/truetype/" + name; }

// Nothing checks bounds here or in the other accessors: the caller must keep `at` plus the field's
// width within `data`.
std::uint16_t BigEndian16(const Bytes& data, std::size_t at) {
  return TTF_Helpers::GetUInt16(data.data() + at);
}

std::uint32_t BigEndian32(const Bytes& data, std::size_t at) {
  return TTF_Helpers::GetUInt32(data.data() + at);
}

void PutBigEndian16(Bytes& data, std::size_t at, std::uint16_t value) {
  TTF_Helpers::PutUInt16(data.data() + at, value);
}

Bytes Words(std::initializer_list<std::uint16_t> words) {
  Bytes out;
  for (const std::uint16_t w : words) TTF_Helpers::AppendUInt16(out, w);
  return out;
}

// The table list is taken by value, so sorting by tag leaves the caller's list untouched. Each tag
// must have at least four characters, because exactly four are copied.
Bytes AssembleFont(std::vector<std::pair<std::string, Bytes>> tables) {
  std::sort(tables.begin(), tables.end());
  // Six 16-bit words make the 12-byte header: the version split as 0x0001 0x0000, the table count,
  // and three fields left at zero.
  Bytes font = Words({0x0001, 0x0000, std::uint16_t(tables.size()), 0, 0, 0});
  // The first table starts right after the header and 16-byte entries. With three tables, for
  // example, it sits at 12 + 48 = 60.
  std::size_t at = 12 + 16 * tables.size();
  Bytes body;
  for (const auto& [tag, data] : tables) {
    font.append(reinterpret_cast<const Byte*>(tag.data()), 4);
    // The checksum covers the table's own length, without the padding added below.
    TTF_Helpers::AppendUInt32(font, TTF_Helpers::TableCheckSum(data.data(), data.size()));
    TTF_Helpers::AppendUInt32(font, std::uint32_t(at + body.size()));
    TTF_Helpers::AppendUInt32(font, std::uint32_t(data.size()));
    body += data;
    // Rounding up to a multiple of 4 keeps every later offset 4-byte aligned. A 17-byte table, for
    // example, takes 20.
    body.resize((body.size() + 3) & ~std::size_t(3), 0);
  }
  return font + body;
}

std::pair<std::uint32_t, std::uint32_t> FindTable(const Bytes& font, const std::string& tag,
                                                  std::size_t directory) {
  // The table count is the 16-bit field 4 bytes into the directory. Entries follow 12 bytes in, 16
  // bytes each, with the offset at +8 and the length at +12.
  const std::uint16_t count = BigEndian16(font, directory + 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = directory + 12 + 16 * i;
    if (std::string(reinterpret_cast<const char*>(font.data() + entry), 4) == tag)
      return {BigEndian32(font, entry + 8), BigEndian32(font, entry + 12)};
  }
  return {0, 0};
}

// The head table keeps indexToLocFormat 0, so loca holds glyf offsets divided by 2. This is why
// glyph 1 is padded to an even length.
Bytes HandMadeFont(std::vector<std::pair<std::string, Bytes>> extra) {
  Bytes head(54, 0);
  TTF_Helpers::PutUInt32(head.data(), 0x00010000);
  TTF_Helpers::PutUInt32(head.data() + 12, 0x5F0F3CF5);
  PutBigEndian16(head, 18, 1000);  // unitsPerEm
  PutBigEndian16(head, 50, 0);     // short loca
  Bytes hhea(36, 0);
  TTF_Helpers::PutUInt32(hhea.data(), 0x00010000);
  PutBigEndian16(hhea, 34, 2);  // numberOfHMetrics: glyph 2 takes glyph 1's advance
  Bytes maxp(32, 0);
  TTF_Helpers::PutUInt32(maxp.data(), 0x00010000);
  // maxp declares 3 glyphs, matching the four loca entries.
  PutBigEndian16(maxp, 4, 3);
  // Glyph 1: one contour of one point; glyph 2: glyph 1 three times at byte offsets.
  const Bytes simple = Words({1, 0, 0, 10, 10, 0, 0}) + Bytes{0x37, 5, 5};
  Bytes composite = Words({0xFFFF, 0, 0, 10, 10});
  // Each component is flags, glyph 1, and a zero word. Only the last component has flags 0.
  for (int i = 0; i < 3; ++i) composite += Words({std::uint16_t(i < 2 ? 0x0020 : 0), 1, 0});
  Bytes glyf = simple + Bytes(simple.size() % 2, 0);
  // The 18-byte padded glyph 1 gives loca 9. The 28-byte composite brings glyf to 46, so loca
  // reads {0, 0, 9, 23}: glyph 0 is empty.
  const std::uint16_t second = std::uint16_t(glyf.size() / 2);
  glyf += composite;
  std::vector<std::pair<std::string, Bytes>> tables = {
      {"head", head},
      {"hhea", hhea},
      {"maxp", maxp},
      {"hmtx", Words({500, 0, 600, 0, 0})},
      {"loca", Words({0, 0, second, std::uint16_t(glyf.size() / 2)})},
      {"glyf", glyf},
  };
  // An extra table with a standard tag replaces its data; any other tag is appended. AssembleFont
  // sorts afterwards, so the order of the extras does not matter.
  for (auto& table : extra) {
    auto same = std::find_if(tables.begin(), tables.end(),
                             [&](auto& t) { return t.first == table.first; });
    if (same != tables.end())
      same->second = table.second;
    else
      tables.push_back(table);
  }
  return AssembleFont(tables);
}
