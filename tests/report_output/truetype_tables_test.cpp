// The TrueType table classes: directory entries, fixed layouts and their bounds, OS/2 by its own
// length, prep and post as a subset writes them, glyph locations and components, cmap and name.
#include <gtest/gtest.h>

#include "report_output/truetype_collection.h"
#include "report_output/truetype_test_support.h"
#include "test_util.h"

namespace {

// A font file with its only face prepared, every checksum verified.
struct TPreparedFont {
  // Data is declared first, so Face is built over bytes that already exist. The empty skip list
  // prepares every table, and any checksum fault throws.
  explicit TPreparedFont(Bytes font)
      : Data(std::move(font)),
        Face(Data.data(), Data.size(), Data.data(), ChecksumFaultAction_ThrowException) {
    Face.PrepareFont({});
  }
  const Bytes Data;
  TrueTypeFont Face;
};

// The face, keeping its bytes alive with it.
std::shared_ptr<TrueTypeFont> Prepared(Bytes font) {
  // The aliasing constructor: the pointer addresses Face but shares ownership of the whole
  // TPreparedFont, so Data lives as long as any copy of the face pointer.
  const auto prepared = std::make_shared<TPreparedFont>(std::move(font));
  return std::shared_ptr<TrueTypeFont>(prepared, &prepared->Face);
}

// The bytes of table `tag` in a font file.
Bytes TableOf(const Bytes& font, const std::string& tag) {
  const auto [offset, length] = FindTable(font, tag);
  return font.substr(offset, length);
}

// Prepares a face over its own copy of font, marks the glyph indices and returns the packed
// subset. The face and its bytes are freed on return.
Bytes Subset(const Bytes& font, std::initializer_list<int> glyphs) {
  auto face = Prepared(font);
  const std::vector<int> keep(glyphs);
  face->SetUsedGlyphs(keep);
  return face->PackFont(TKeepList::GlyphIndices);
}

// A cmap table object loaded from the table's bytes alone; storage keeps them.
std::unique_ptr<CmapTableClass> LoadedCmap(const Bytes& cmap, Bytes& storage) {
  // A fake 16-byte directory entry goes before the table: tag cmap, checksum 0, offset 16, length
  // in a 16-bit word. That offset lands just past the entry, and tables of 64 KiB or more cannot
  // be expressed.
  storage = Bytes{'c', 'm', 'a', 'p'} + Words({0, 0, 0, 16, 0, std::uint16_t(cmap.size())}) + cmap;
  auto table = std::make_unique<CmapTableClass>(TrueTypeTable(storage.data()).Entry());
  // storage must outlive the returned table, since Load is given a view over that buffer.
  table->Load(TTrueTypeView(storage.data(), storage.size(), "the font data"));
  return table;
}

Bytes OS2Table(std::uint16_t version, std::size_t length) {
  // The filler i*7+3, cut to a byte, makes neighbouring fields differ (bytes 2 and 3 hold 17 and
  // 24), so a read at the wrong offset shows. The version then overwrites bytes 0 and 1.
  Bytes os2(length, 0);
  for (std::size_t i = 0; i < length; ++i) os2[i] = Byte(i * 7 + 3);
  PutBigEndian16(os2, 0, version);
  return os2;
}

}  // namespace

// tag() holds the four bytes in file order, so on a little-endian host 'O' is the low byte:
// 0x322F534F. The offset bytes 0, 0, 1, 0 read as 256.
TEST(TrueTypeTables, DirectoryEntryKeepsItsTagBytesAndRoundTrips) {
  const Bytes entry = {'O', 'S', '/', '2', 0x12, 0x34, 0x56, 0x78, 0, 0, 1, 0, 0, 0, 0, 96};
  const TrueTypeTable table(entry.data());
  EXPECT_EQ(table.tag(), 0x322F534Fu);
  EXPECT_EQ(table.tag(), TrueTypeTag("OS/2"));
  EXPECT_EQ(table.TAGLINE(), "OS/2");
  EXPECT_EQ(table.checkSum(), 0x12345678u);
  EXPECT_EQ(table.offset(), 256u);
  EXPECT_EQ(table.length(), 96u);
  Bytes stored(16, 0);
  EXPECT_EQ(table.StoreDescriptor(stored.data()), stored.data() + 16);
  EXPECT_EQ(stored, entry);
}

// Each case puts one table into the hand-made font. OS/2 needs 68, 86 or 96 bytes for versions 0,
// 1 and 2. name's 2 records of 12 bytes from offset 6 need 30 of 18. cmap's 3 records of 8 from
// offset 4 need 28 of 20. hmtx needs 8 bytes for 2 metrics. 3 glyphs need 4 loca entries. A zeroed
// hhea gives no metrics.
TEST(TrueTypeTables, TablesShorterThanTheirLayoutAreRefused) {
  const struct {
    const char* tag;
    Bytes table;
    const char16_t* message;
  } cases[] = {
      {"head", Bytes(53, 0), u"table \"head\" (53 bytes) is shorter than its 54-byte layout"},
      {"hhea", Bytes(35, 0), u"table \"hhea\" (35 bytes) is shorter than its 36-byte layout"},
      {"post", Bytes(31, 0), u"table \"post\" (31 bytes) is shorter than its 32-byte layout"},
      {"maxp", Bytes(5, 0), u"table \"maxp\" (5 bytes) is shorter than its 6-byte layout"},
      {"OS/2", OS2Table(1, 85), u"table \"OS/2\" (85 bytes) is shorter than its 86-byte layout"},
      {"OS/2", OS2Table(2, 90), u"table \"OS/2\" (90 bytes) is shorter than its 96-byte layout"},
      {"OS/2", OS2Table(0, 60), u"table \"OS/2\" (60 bytes) is shorter than its 68-byte layout"},
      {"name", Words({0, 2, 30}) + Bytes(12, 0),
       u"name records at offset 6 (24 bytes) ends past table \"name\" (18 bytes)"},
      {"cmap", Words({0, 3}) + Bytes(16, 0),
       u"encoding records at offset 4 (24 bytes) ends past table \"cmap\" (20 bytes)"},
      {"hmtx", Words({500, 0, 600}),
       u"table \"hmtx\" (6 bytes) holds fewer than the 2 metrics that \"hhea\" gives"},
      {"loca", Words({0, 0, 9}), u"table \"loca\" holds 3 entries for 3 glyphs"},
      {"hhea", Bytes(36, 0), u"table \"hhea\" gives no horizontal metrics"},
  };
  for (const auto& c : cases) {
    const Bytes font = HandMadeFont({{c.tag, c.table}});
    EXPECT_EQ(MessageOf([&] { Prepared(font); }),
              String(u"TrueType font format error: ") + c.message)
        << c.tag;
  }
}

// Any version is read by the table's length. A field is filled only when the table reaches past
// it, and is 0 otherwise: offset 74 needs 78 bytes, 92 needs 96, and 98 needs 100. The subset
// writes the table back byte for byte.
TEST(TrueTypeTables, OS2IsReadAndWrittenWithItsOwnLength) {
  const struct {
    std::uint16_t version;
    std::size_t length;
  } cases[] = {{0, 68}, {0, 78}, {1, 86}, {3, 96}, {5, 100}, {5, 104}, {9, 110}};
  for (const auto& c : cases) {
    const Bytes os2 = OS2Table(c.version, c.length);
    const Bytes font = HandMadeFont({{"OS/2", os2}});
    auto face = Prepared(font);
    const OS2WindowsMetrics& m = face->WindowsMetrics()->Metrics();
    EXPECT_EQ(m.Version, c.version);
    EXPECT_EQ(face->WindowsMetrics()->AvgCharWidth(), std::int16_t(BigEndian16(os2, 2)));
    EXPECT_EQ(face->WindowsMetrics()->LastCharIndex(), BigEndian16(os2, 66));
    EXPECT_EQ(face->WindowsMetrics()->Ascent(), c.length >= 78 ? BigEndian16(os2, 74) : 0);
    EXPECT_EQ(face->WindowsMetrics()->BreakChar(), c.length >= 96 ? BigEndian16(os2, 92) : 0);
    EXPECT_EQ(m.usUpperOpticalPointSize, c.length >= 100 ? BigEndian16(os2, 98) : 0);
    EXPECT_EQ(TableOf(Subset(font, {1}), "OS/2"), os2) << c.version << "/" << c.length;
  }
}

// The 5-byte prep is zero-padded to 8 in the subset. post version 2 becomes version 3, keeping
// only its 32-byte header. ItalicAngle stays signed 16.16: -11.5 is -0xB8000.
TEST(TrueTypeTables, PrepIsPaddedAndPostLosesItsGlyphNames) {
  const Bytes prep = {0xB0, 0x01, 0xB0, 0x02, 0x23};
  Bytes post(40, 0x11);
  TTF_Helpers::PutUInt32(post.data(), 0x00020000);
  TTF_Helpers::PutUInt32(post.data() + 4, 0xFFF48000);  // -11.5 degrees
  const Bytes font = HandMadeFont({{"prep", prep}, {"post", post}});
  auto face = Prepared(font);
  EXPECT_EQ(face->PostScript()->ItalicAngle(), -0xB8000);

  const Bytes subset = Subset(font, {1});
  EXPECT_EQ(TableOf(subset, "prep"), prep + Bytes(3, 0));
  Bytes written = post.substr(0, 32);
  TTF_Helpers::PutUInt32(written.data(), 0x00030000);
  EXPECT_EQ(TableOf(subset, "post"), written);
}

// loca has 4 short entries for 3 glyphs. Packing {0, 2} collects glyph 1 once, though glyph 2
// names it three times. With 2 metrics in hhea, glyph 2 repeats the last advance, 600.
TEST(TrueTypeTables, GlyphLocationsAndComponents) {
  const Bytes font = HandMadeFont();
  const auto [offset, length] = FindTable(font, "loca");
  ASSERT_EQ(length, 8u);
  TrueTypeCollection collection;
  collection.Initialize(font.data(), font.size());
  TrueTypeFont* face = collection.LoadFont(u"", false, false);
  ASSERT_NE(face, nullptr);
  // Glyph 0 is empty; glyph 2 lists glyph 1 three times, in file order.
  const std::vector<int> keep = {0, 2};
  face->SetUsedGlyphs(keep);
  face->PackFont(TKeepList::GlyphIndices);
  EXPECT_EQ(face->CollectedGlyphs(), (std::vector<std::uint16_t>{0, 1, 2}));
  EXPECT_EQ(face->Widths(), (std::vector<std::uint32_t>{500, 600, 600}));

  const auto [glyf, glyfLength] = FindTable(font, "glyf");
  const TTrueTypeView composite(font.data() + glyf + 18, glyfLength - 18, "glyph 2");
  EXPECT_EQ(GlyphTableClass::CheckGlyph(composite), (std::vector<std::uint16_t>{1, 1, 1}));
  // A record cut short names the glyph.
  const TTrueTypeView cut(font.data() + glyf + 18, 20, "glyph 2");
  EXPECT_EQ(MessageOf([&] { GlyphTableClass::CheckGlyph(cut); }),
            u"TrueType font format error: component record at offset 16 (6 bytes) ends past "
            u"glyph 2 (20 bytes)");
}

// Short entries are doubled, giving byte offsets 0, 46, 0, 46. Glyphs 0 and 2 each take 46 bytes,
// so keeping both needs 92 of glyf's 46, and glyph 1 ends at 0 after starting at 46.
TEST(TrueTypeTables, KeptGlyphsMayNotOverlap) {
  // Glyphs 0 and 2 both span the whole glyf table; glyph 1 runs backwards and is not kept.
  const Bytes font = HandMadeFont({{"loca", Words({0, 23, 0, 23})}});
  EXPECT_EQ(MessageOf([&] { Subset(font, {0}); }), u"(no error)");
  EXPECT_EQ(MessageOf([&] {
              Subset(font, {0, 2});
            }),
            u"TrueType font format error: the kept glyphs take 92 bytes, more than table "
            u"\"glyf\" holds (46 bytes)");
  EXPECT_EQ(MessageOf([&] { Subset(font, {1}); }),
            u"TrueType font format error: table \"loca\" ends glyph 1 before its start (0 < 46)");
}

// indexToLocFormat 2 is neither short (0) nor long (1), and is refused while preparing, with a
// message that lacks the format-error prefix.
TEST(TrueTypeTables, LocaFormatOtherThanShortOrLongIsRefused) {
  Bytes font = HandMadeFont();
  const Bytes head = TableOf(font, "head");
  Bytes changed = head;
  PutBigEndian16(changed, 50, 2);
  EXPECT_EQ(MessageOf([&] {
              Prepared(HandMadeFont({{"head", changed}}));
            }),
            u"Unsupported Index to Location format");
}

// 3 segments (segCountX2 6); the glyph index array starts at byte 40 of the subtable. For 'a',
// idRangeOffset 4 at byte 36 points to 40, which holds glyph 1. The last segment's delta of 1
// wraps 0xFFFF to glyph 0. Codes outside every segment give 0.
TEST(TrueTypeTables, CmapMapsThroughItsFormat4Subtable) {
  // Segments: 'A'..'C' by delta (glyphs 5..7), 'a'..'b' through the glyph index array, and the
  // closing 0xFFFF segment. A Macintosh record points at the same subtable and is passed over.
  const Bytes format4 =
      Words({4,      16 + 8 * 3 + 4,         0, 6, 4, 1, 2, 'C', 'b', 0xFFFF, 0, 'A', 'a',
             0xFFFF, std::uint16_t(5 - 'A'), 0, 1, 0, 4, 0, 1,   2});
  Bytes storage;
  // Two encoding records, Macintosh 1/0 and Windows 3/1, both at offset 20, just past the 4-byte
  // header and two 8-byte records.
  const auto cmap = LoadedCmap(Words({0, 2, 1, 0, 0, 20, 3, 1, 0, 20}) + format4, storage);
  const struct {
    std::uint16_t ch, glyph;
  } cases[] = {{'A', 5}, {'C', 7}, {'D', 0}, {'a', 1}, {'b', 2}, {'Z', 0}, {'@', 0}, {0xFFFF, 0}};
  for (const auto& c : cases) EXPECT_EQ(cmap->GetGlyphIndex(c.ch), c.glyph) << c.ch;

  // 'a'..'b' pointing one entry beyond the array for 'b'.
  Bytes past = format4;
  // Byte 36 is segment 1's idRangeOffset. Set to 6, 'a' reads byte 42, which holds glyph 2, and
  // 'b' reads byte 44, which is past the 44-byte subtable.
  PutBigEndian16(past, 16 + 6 * 3 + 2, 6);
  const auto broken = LoadedCmap(Words({0, 1, 3, 1, 0, 12}) + past, storage);
  EXPECT_EQ(broken->GetGlyphIndex('a'), 2);
  EXPECT_EQ(MessageOf([&] { broken->GetGlyphIndex('b'); }),
            u"TrueType font format error: cmap segment 1 points past the glyph index array");
}

TEST(TrueTypeTables, CmapSubtablesOtherThanFormat4) {
  // One 3/1 record at offset 12, then a zero-filled subtable of the given format and total length.
  // In the last case, segCountX2 6 needs 3 arrays of 6 bytes, a 2-byte pad and another 6-byte
  // array from offset 14, which is 26 bytes in a 16-byte subtable.
  const auto subtable = [](std::uint16_t format, std::uint16_t length) {
    return Words({0, 1, 3, 1, 0, 12}) + Words({format, length}) + Bytes(length - 4, 0);
  };
  const struct {
    Bytes cmap;
    const char16_t* message;
  } cases[] = {
      {subtable(12, 16), u"(no error)"},
      {subtable(0, 262), u"TO DO: ByteEncoding cmap format not implemented"},
      {subtable(2, 518), u"TO DO: HighByteMapping cmap format not implemented"},
      {subtable(6, 10), u"TO DO: TrimmedTable cmap format not implemented"},
      {Words({0, 1, 3, 1, 0, 12, 4, 40, 0, 6}),
       u"TrueType font format error: format 4 subtable at offset 12 (40 bytes) ends past "
       u"table \"cmap\" (20 bytes)"},
      {Words({0, 1, 3, 1, 0, 12, 4, 16, 0, 6, 0, 0, 0, 0}),
       u"TrueType font format error: segment arrays at offset 14 (26 bytes) ends past the cmap "
       u"format 4 subtable (16 bytes)"},
  };
  for (const auto& c : cases) {
    Bytes storage;
    EXPECT_EQ(MessageOf([&] {
                const auto cmap = LoadedCmap(c.cmap, storage);
                // A format-12 table maps nothing: the 3/1 format 4 subtable is what is read.
                EXPECT_EQ(cmap->GetGlyphIndex('A'), 0);
              }),
              c.message);
  }
}

// String offset 42 follows the 6-byte header and 3 records of 12 bytes. The Macintosh record is
// passed over, and the full name's Cyrillic letter has no ANSI form and becomes '?', while é
// survives. With no record for name 2, an empty string is returned.
TEST(TrueTypeTables, NameLookupTakesUnicodeRecordsThroughTheAnsiCodePage) {
  // Records: Macintosh full name, Windows family name, Windows full name with a Cyrillic letter.
  const Bytes strings = Bytes{'M', 'a', 'c'} + Words({'F', 'a', 'm'}) + Words({'F', 0x0416, 0xE9});
  const Bytes name =
      Words({0, 3, 6 + 36, 1, 0, 0, 4, 3, 0, 3, 1, 0x409, 1, 6, 3, 3, 1, 0x409, 0x104, 6, 9}) +
      strings;
  auto face = Prepared(HandMadeFont({{"name", name}}));
  EXPECT_EQ(face->FamilyName(), u"Fam");
  EXPECT_EQ(face->FullName(), u"F?\u00E9");
  EXPECT_EQ(face->Names()->LookupName(2), u"");

  Bytes broken = name;
  // Byte 38 is the third record's length. 200 bytes from string 42 + 9 = 51 run past the 57-byte
  // table, yet preparing succeeds: the error comes only when the name is read.
  PutBigEndian16(broken, 6 + 24 + 8, 200);
  auto damaged = Prepared(HandMadeFont({{"name", broken}}));
  EXPECT_EQ(MessageOf([&] { damaged->FullName(); }),
            u"TrueType font format error: name string at offset 51 (200 bytes) ends past table "
            u"\"name\" (57 bytes)");
}

TEST(TrueTypeTables, DirectoryOrderDoesNotMatterButRepeatedTablesDo) {
  // The entries reversed: loca and hmtx now come before head, maxp and hhea.
  Bytes reversed = HandMadeFont();
  const std::size_t count = BigEndian16(reversed, 4);
  const Bytes entries = reversed.substr(12, 16 * count);
  for (std::size_t i = 0; i < count; ++i)
    reversed.replace(12 + 16 * i, 16, entries.substr(16 * (count - 1 - i), 16));
  EXPECT_EQ(Subset(reversed, {2}), Subset(HandMadeFont(), {2}));

  // Two kern tables in one directory are refused while preparing, whatever their lengths.
  const Bytes repeated = AssembleFont({{"kern", Bytes(4, 0)}, {"kern", Bytes(8, 0)}});
  EXPECT_EQ(MessageOf([&] { Prepared(repeated); }),
            u"TrueType font format error: table \"kern\" appears twice in the directory");
}
