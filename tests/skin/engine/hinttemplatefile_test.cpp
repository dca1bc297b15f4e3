// The "AShh" template file: its byte layout, round trips of one and four images, and damaged
// files (every cut, wrong lengths, long names) that give nothing instead of half a template.
#include "skin/engine/hinttemplatefile.h"

#include <gtest/gtest.h>

namespace {

// Assembles the four bytes at `at` lowest first into a 32-bit value, so bytes FD FF FF FF give -3;
// `at + 3` must lie inside the string.
std::int32_t IntAt(const std::string& s, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + i])) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// Every size comes from `seed`, so records differ and a swapped field shows. The picture is `seed`
// bytes long, which the tests use as the expected picture length (10 for seed 10).
TacHintImageRecord Image(std::int32_t seed, bool png) {
  TacHintImageRecord image;
  image.DrawModes = {0, 1, 0, 1, 0};
  image.BordersWidths = {seed, seed + 1, seed + 2, -3};
  image.ClientMargins = {seed + 4, seed + 5, seed + 6, seed + 7};
  image.ShadowSizes = {seed + 8, seed + 9, seed + 10, seed + 11};
  image.IsPng = png;
  image.Picture = std::string(static_cast<std::size_t>(seed), 'p');
  return image;
}

// Image i gets seed 10 + i and is a PNG only at odd i, so four images mix both kinds.
TacHintTemplateFile Template(std::size_t images) {
  TacHintTemplateFile file;
  file.FontColor = 0x102030;
  file.FontSize = 9;
  file.FontStyle = 5;
  file.FontName = "Tahoma";
  for (std::size_t i = 0; i < images; ++i) file.Images.push_back(Image(static_cast<std::int32_t>(10 + i), i % 2 == 1));
  return file;
}

void ExpectSame(const TacHintTemplateFile& a, const TacHintTemplateFile& b) {
  EXPECT_EQ(a.FontColor, b.FontColor);
  EXPECT_EQ(a.FontSize, b.FontSize);
  EXPECT_EQ(a.FontStyle, b.FontStyle);
  EXPECT_EQ(a.FontName, b.FontName);
  ASSERT_EQ(a.Images.size(), b.Images.size());
  for (std::size_t i = 0; i < a.Images.size(); ++i) {
    EXPECT_EQ(a.Images[i].DrawModes, b.Images[i].DrawModes);
    EXPECT_EQ(a.Images[i].BordersWidths, b.Images[i].BordersWidths);
    EXPECT_EQ(a.Images[i].ClientMargins, b.Images[i].ClientMargins);
    EXPECT_EQ(a.Images[i].ShadowSizes, b.Images[i].ShadowSizes);
    EXPECT_EQ(a.Images[i].IsPng, b.Images[i].IsPng);
    EXPECT_EQ(a.Images[i].Picture, b.Images[i].Picture);
  }
}

// Traced layout: "AShh1" at 0, colour at 5, size at 9, style byte at 13, name length at 14 and
// name from 18, so the record starts at 18 + 6 = 24. Inside it come five draw-mode bytes, three
// groups of four ints from rec+5, rec+21 and rec+37, the PNG flag character at rec+53, the picture
// length at rec+54 and the picture from rec+58.
TEST(HintTemplateFile, TheHeaderAndImageRecordStandAtTheirOffsets) {
  TacHintTemplateFile file = Template(1);
  file.FontColor = 0xFF000005;  // a system colour
  const std::string s = WriteHintTemplateFile(file);
  EXPECT_EQ(s.substr(0, 5), "AShh1");
  // A colour with its top byte set is written as 0.
  EXPECT_EQ(IntAt(s, 5), 0);
  EXPECT_EQ(IntAt(s, 9), 9);
  EXPECT_EQ(s[13], 5);
  EXPECT_EQ(IntAt(s, 14), 6);
  EXPECT_EQ(s.substr(18, 6), "Tahoma");
  const std::size_t rec = 24;
  EXPECT_EQ(s.substr(rec, 5), std::string("\0\1\0\1\0", 5));
  EXPECT_EQ(IntAt(s, rec + 5), 10);
  EXPECT_EQ(IntAt(s, rec + 17), -3);  // a negative border is written as stored
  EXPECT_EQ(IntAt(s, rec + 21), 14);
  EXPECT_EQ(IntAt(s, rec + 37), 18);
  EXPECT_EQ(s[rec + 53], '0');
  EXPECT_EQ(IntAt(s, rec + 54), 10);
  // One image ends the file right after its 10-byte picture: 24 + 58 + 10 = 92 bytes.
  EXPECT_EQ(s.size(), rec + 58 + 10);
}

TEST(HintTemplateFile, TemplatesReadBackAsWritten) {
  for (std::size_t images : {1u, 4u}) {
    const TacHintTemplateFile file = Template(images);
    const auto read = ReadHintTemplateFile(WriteHintTemplateFile(file));
    ASSERT_TRUE(read.has_value());
    ExpectSame(*read, file);
  }
  TacHintTemplateFile noCorners = Template(1);
  noCorners.HasCorners = false;
  // Bytes after the last record are not read, so the trailing text still gives one image and
  // HasCorners false.
  std::string data = WriteHintTemplateFile(noCorners) + "ignored";
  const auto read = ReadHintTemplateFile(data);
  ASSERT_TRUE(read.has_value());
  EXPECT_FALSE(read->HasCorners);
  EXPECT_EQ(read->Images.size(), 1u);

  std::string negativeColour = WriteHintTemplateFile(Template(1));
  // Byte 8 is the top byte of the colour at 5..8; 0x80 there makes it negative (0x80102030), which
  // reads back as colour 0.
  negativeColour[8] = '\x80';
  EXPECT_EQ(ReadHintTemplateFile(negativeColour)->FontColor, 0u);
}

TEST(HintTemplateFile, DamagedFilesGiveNothing) {
  const std::string full = WriteHintTemplateFile(Template(4));
  // 92 bytes: the 24-byte header, the first record's fixed 58 and its 10-byte picture.
  const std::size_t afterDefault = 24 + 58 + 10;
  // Every shorter prefix of the four-image file, the empty one included, must read as nothing
  // except the cut right after the first picture.
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    if (cut == afterDefault) continue;  // a single picture after a corner flag is whole
    EXPECT_FALSE(ReadHintTemplateFile(std::string_view(full).substr(0, cut)).has_value()) << cut;
  }
  EXPECT_EQ(ReadHintTemplateFile(std::string_view(full).substr(0, afterDefault))->Images.size(), 1u);

  // Writes `value` lowest byte first over the four bytes at `at` of a copy of the full file.
  auto patched = [&](std::size_t at, std::int32_t value) {
    std::string s = full;
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return s;
  };
  // Magic in the wrong case, a negative or oversized name length at 14, and a negative or
  // oversized first picture length at 24 + 54 must each make reading fail.
  const std::string cases[] = {
      "ASHH" + full.substr(4),
      patched(14, -1),
      patched(14, 1 << 30),
      patched(24 + 54, -1),
      patched(24 + 54, 0x7FFFFFFF),
  };
  for (const std::string& s : cases) EXPECT_FALSE(ReadHintTemplateFile(s).has_value());

  TacHintTemplateFile longName = Template(1);
  // A 64-character font name gives nothing; one character fewer, 63, reads.
  longName.FontName = std::string(64, 'n');
  EXPECT_FALSE(ReadHintTemplateFile(WriteHintTemplateFile(longName)).has_value());
  longName.FontName.pop_back();
  EXPECT_TRUE(ReadHintTemplateFile(WriteHintTemplateFile(longName)).has_value());
}

// The path up to the last '\\' or '/' is dropped, and so is everything from the name's first dot.
TEST(HintTemplateFile, ATemplateIsNamedAfterItsFileUpToTheFirstDot) {
  EXPECT_EQ(HintTemplateNameFromFile(u"C:\\hints\\Blue.Sky.hnt"), u"Blue");
  EXPECT_EQ(HintTemplateNameFromFile(u"/tmp/Plain"), u"Plain");
  EXPECT_EQ(HintTemplateNameFromFile(u"Red.hnt"), u"Red");
}

}  // namespace
