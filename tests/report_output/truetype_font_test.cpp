// TrueType faces and collections on Debian's fonts and the generated ones: checksums and their
// warning, the face chosen for a report font, the signatures, and the subset's glyphs, widths,
// tables, directory and checksums.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/exceptions.h"
#include "report_output/truetype_collection.h"
#include "report_output/truetype_test_support.h"
#include "test_util.h"

namespace {

// Paths handed to DebianFont; later tests fix glyph numbers, advances and metrics of these exact
// files, so replacing a file changes their expectations.
const char* const kSans = "liberation/LiberationSans-Regular.ttf";
const char* const kMono = "liberation/LiberationMono-Regular.ttf";
const char* const kDejaVu = "dejavu/DejaVuSans.ttf";

// A collection over its own copy of a font file, with the message boxes it asked for.
struct TOpenedFont {
  // Members are built in declaration order: Data, then Boxes, then Collection. So the lambda's
  // Boxes exists before the collection can call it, and Initialize in the body reads bytes that
  // already sit in Data. Each message box is kept as "caption: text", which lets tests compare
  // warnings as whole strings.
  explicit TOpenedFont(Bytes data)
      : Data(std::move(data)), Collection([this](const String& caption, const String& text) {
          Boxes.push_back(caption + u": " + text);
        }) {
    Collection.Initialize(Data.data(), Data.size());
  }

  // Const, so the buffer the collection was initialized from stays unchanged for the life of the
  // struct.
  const Bytes Data;
  std::vector<String> Boxes;
  TrueTypeCollection Collection;
};

// Lets tests pass a braced glyph list such as {37, 36}; returns the bytes of the packed subset
// file.
Bytes Pack(TrueTypeCollection& collection, TrueTypeFont& face, std::vector<int> glyphs) {
  return collection.PackFont(face, glyphs);
}

// The start and size of each glyph in a font file, from its loca.
std::vector<std::pair<std::uint32_t, std::uint32_t>> GlyphRanges(const Bytes& font) {
  // Offset 50 of head is indexToLocFormat. A value of 0 means short loca entries that store half
  // the byte offset, so they are doubled below; any other value is read as 32-bit offsets.
  const auto [head, headLength] = FindTable(font, "head");
  const bool shortLoca = BigEndian16(font, head + 50) == 0;
  const auto [loca, locaLength] = FindTable(font, "loca");
  std::vector<std::uint32_t> offsets;
  for (std::size_t at = loca; at < loca + locaLength; at += shortLoca ? 2 : 4)
    offsets.push_back(shortLoca ? 2u * BigEndian16(font, at) : BigEndian32(font, at));
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  // Each glyph runs from its loca entry to the next one, so n+1 entries give n ranges. For
  // example, offsets {0, 0, 40} give (0, 0) for an empty glyph and (0, 40).
  for (std::size_t i = 0; i + 1 < offsets.size(); ++i)
    ranges.emplace_back(offsets[i], offsets[i + 1] - offsets[i]);
  return ranges;
}

// Sums the whole file as if it were one table; a file whose head adjustment is right sums to
// 0xB1B0AFBA.
std::uint32_t FileCheckSum(const Bytes& font) {
  return TTF_Helpers::TableCheckSum(font.data(), font.size());
}

}  // namespace

// Checksum faults throw here, so any bad stored table sum fails the case before metrics are read.
// OS/2 ascent must equal hhea's ascender, and OS/2 descent must equal hhea's descender negated
// (434 for -434).
TEST(TrueTypeFonts, DebianFontsPassEveryChecksumAndGiveTheirMetrics) {
  const struct {
    const char* name;
    std::int16_t ascender, descender, lineGap;
    std::uint16_t maxWidth, metrics;
    std::int16_t avgCharWidth;
  } cases[] = {
      {kSans, 1854, -434, 67, 2240, 681, 1208},
      {kMono, 1705, -615, 0, 1229, 4, 1229},
      {kDejaVu, 1901, -483, 0, 3838, 6238, 1038},
      {"liberation/LiberationSerif-Regular.ttf", 1825, -443, 87, 2155, 672, 1163},
  };
  for (const auto& c : cases) {
    const Bytes data = ReadFontFile(DebianFont(c.name));
    TrueTypeFont face(data.data(), data.size(), data.data(), ChecksumFaultAction_ThrowException);
    EXPECT_EQ(MessageOf([&] { face.PrepareFont(TrueTypeSkipList); }), u"(no error)") << c.name;
    // ASSERT ends the case here if the face cannot be subset, before the table pointers below are
    // dereferenced.
    ASSERT_TRUE(face.CanSubset()) << c.name;
    const HorizontalHeaderClass& hhea = *face.HorizontalHeaderTable();
    EXPECT_EQ(hhea.Ascender(), c.ascender) << c.name;
    EXPECT_EQ(hhea.Descender(), c.descender) << c.name;
    EXPECT_EQ(hhea.LineGap(), c.lineGap) << c.name;
    EXPECT_EQ(hhea.MaxWidth(), c.maxWidth) << c.name;
    EXPECT_EQ(hhea.NumberOfHMetrics(), c.metrics) << c.name;
    EXPECT_EQ(face.WindowsMetrics()->AvgCharWidth(), c.avgCharWidth) << c.name;
    EXPECT_EQ(face.WindowsMetrics()->Ascent(), c.ascender) << c.name;
    EXPECT_EQ(face.WindowsMetrics()->Descent(), -c.descender) << c.name;
    EXPECT_EQ(face.PostScript()->ItalicAngle(), 0) << c.name;
  }
}

// One bit of glyf is flipped. The collection's default action warns through a message box and
// still loads the face. ThrowException raises the same text, and IgnoreChecksum prepares without
// any error.
TEST(TrueTypeFonts, ChecksumFaultsFollowTheChosenAction) {
  Bytes data = ReadFontFile(DebianFont(kSans));
  const auto [glyf, length] = FindTable(data, "glyf");
  // XOR with 1 always changes the byte, whatever its value, so the computed sum differs from the
  // stored one (asserted below).
  data[glyf + 100] ^= 0x01;

  TOpenedFont warned(data);
  ASSERT_NE(warned.Collection.LoadFont(u"Liberation Sans", false, false), nullptr);
  // The computed sum, then at once the stored one.
  std::uint32_t stored = 0;
  // Directory entries are 16 bytes each, starting at 12: tag, then checksum at +4, offset at +8,
  // length at +12. numTables sits at offset 4. The glyf entry is matched by its offset.
  for (std::size_t entry = 12; entry < 12 + 16 * std::size_t(BigEndian16(data, 4)); entry += 16)
    if (BigEndian32(data, entry + 8) == glyf) stored = BigEndian32(data, entry + 4);
  const std::uint32_t computed = TTF_Helpers::TableCheckSum(data.data() + glyf, length);
  ASSERT_NE(computed, stored);
  // The computed sum follows "error." with no space, and the stored sum follows after one space;
  // computed 10 and stored 7 would read "checksum error.10 7".
  const String message = AsciiToString("Table ID \"glyf\" checksum error." +
                                       std::to_string(computed) + " " + std::to_string(stored));
  // Exactly one box: the caption prefixes the message, and no other table may warn.
  EXPECT_EQ(warned.Boxes, std::vector<String>{u"Font table checksum error: " + message});

  TrueTypeFont thrown(data.data(), data.size(), data.data(), ChecksumFaultAction_ThrowException);
  EXPECT_EQ(MessageOf([&] { thrown.PrepareFont(TrueTypeSkipList); }), message);

  TrueTypeFont ignored(data.data(), data.size(), data.data(), ChecksumFaultAction_IgnoreChecksum);
  EXPECT_EQ(MessageOf([&] { ignored.PrepareFont(TrueTypeSkipList); }), u"(no error)");
}

// Face 0 of the collection is Liberation Sans and face 1 is Liberation Serif. An exact family with
// no style gives an empty substitution. A style flag or a family the collection lacks falls back
// to face 0 and names "request - family". The request text is not simply copied: the Japanese
// names come out as Latin ones, and Meiryo's bold flag adds nothing.
TEST(TrueTypeFonts, TheFaceIsChosenByItsFullName) {
  const struct {
    const char16_t* name;
    bool bold, italic;
    int face;
    const char16_t* substitution;
  } cases[] = {
      {u"Liberation Serif", false, false, 1, u""},
      {u"Liberation Sans", false, false, 0, u""},
      {u"Liberation Sans", true, true, 0, u"Liberation Sans Bold Italic - Liberation Sans"},
      {u"Arial", true, true, 0, u"Arial Bold Italic - Liberation Sans"},
      {u"Arial", false, true, 0, u"Arial Italic - Liberation Sans"},
      {u"\u30E1\u30A4\u30EA\u30AA", true, false, 0, u"Meiryo - Liberation Sans"},
      {u"Tahoma Bold", false, false, 0, u"Tahoma Negreta - Liberation Sans"},
      {u"\uFF2D\uFF33 \u660E\u671D", false, false, 0, u"MS Mincho - Liberation Sans"},
  };
  for (const auto& c : cases) {
    // Reopened for each case, so boxes and chosen faces never carry over between cases.
    TOpenedFont font(ReadFontFile(GeneratedFont("sans_serif.ttc")));
    ASSERT_EQ(font.Collection.FontCollection().size(), 2u);
    TrueTypeFont* face = font.Collection.LoadFont(c.name, c.bold, c.italic);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face, font.Collection.FontCollection()[c.face].get()) << StringToUtf8(c.name);
    EXPECT_EQ(face->SubstitutionName(), c.substitution);
    EXPECT_EQ(face->FamilyName(), c.face ? u"Liberation Serif" : u"Liberation Sans");
    EXPECT_TRUE(font.Boxes.empty());
  }
}

// The OTTO signature leaves an empty collection rather than an error, so LoadFont returns null.
// The 'true' signature throws from Initialize instead.
TEST(TrueTypeFonts, SignaturesAndFacesThatCannotBeSubset) {
  Bytes otto = ReadFontFile(GeneratedFont("small.ttf"));
  otto.replace(0, 4, Bytes{'O', 'T', 'T', 'O'});
  TOpenedFont cff(otto);
  EXPECT_TRUE(cff.Collection.FontCollection().empty());
  EXPECT_EQ(cff.Collection.LoadFont(u"Velmora Small Regular", false, false), nullptr);

  Bytes unknown = otto;
  unknown.replace(0, 4, Bytes{'t', 'r', 'u', 'e'});
  // A braced temporary: only construction runs, and its Initialize is what throws.
  EXPECT_EQ(MessageOf([&] { TOpenedFont{unknown}; }), u"TrueType font format error");

  // A face without hmtx is found, but cannot be subset.
  Bytes noMetrics = ReadFontFile(GeneratedFont("small.ttf"));
  // Overwriting the tag's first byte hides hmtx while keeping every offset and length. The face
  // still appears in FontCollection, but LoadFont refuses it, and packing it directly names the
  // tables it needs.
  for (std::size_t entry = 12; entry < 12 + 16 * std::size_t(BigEndian16(noMetrics, 4));
       entry += 16)
    if (noMetrics.substr(entry, 4) == Bytes{'h', 'm', 't', 'x'}) noMetrics[entry] = 'x';
  TOpenedFont partial(noMetrics);
  EXPECT_EQ(partial.Collection.LoadFont(u"Velmora Small Regular", false, false), nullptr);
  EXPECT_EQ(
      MessageOf([&] { partial.Collection.FontCollection()[0]->PackFont(TKeepList::GlyphIndices); }),
      u"TrueType font format error: the face lacks one of the tables head, hhea, hmtx, loca "
      u"and maxp");

  TOpenedFont small(ReadFontFile(GeneratedFont("small.ttf")));
  TrueTypeFont* face = small.Collection.LoadFont(u"Velmora Small Regular", false, false);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->SubstitutionName(), u"");
  // 70000 does not fit in 16 bits; SetUsedGlyphs refuses the whole list with the bare "Format
  // error".
  const std::vector<int> tooLarge = {3, 70000};
  EXPECT_EQ(MessageOf([&] { face->SetUsedGlyphs(tooLarge); }), u"Format error");
  // small.ttf has glyphs 0 to 7, so 9 is refused, with the glyph count given in the message.
  EXPECT_EQ(MessageOf([&] { Pack(small.Collection, *face, {9}); }),
            u"TrueType font format error: glyph 9 is past the 8 glyphs of the font");
}

// In the .ttc header, offset 16 holds the second face's offset, which is Liberation Serif's. Its
// 4-byte sfnt version is overwritten with each tag.
TEST(TrueTypeFonts, ACollectionsFaceWithAnyTagSubsetsIntoASingleFontItsReaderTakes) {
  // The collection's reader never looks at a face's own tag; the subset of the face is a file
  // on its own, read back as any embedded font is.
  for (const Bytes& tag : {Bytes{0, 1, 0, 0}, Bytes{'t', 'r', 'u', 'e'}, Bytes{'j', 'u', 'n', 'k'},
                          Bytes{0xFF, 0xFF, 0xFF, 0xFF}}) {
    Bytes collection = ReadFontFile(GeneratedFont("sans_serif.ttc"));
    collection.replace(BigEndian32(collection, 16), 4, tag);
    TOpenedFont font(collection);
    TrueTypeFont* face = font.Collection.LoadFont(u"Liberation Serif", false, false);
    ASSERT_NE(face, nullptr);
    const Bytes subset = Pack(font.Collection, *face, {0, 3, 36});
    // The subset always starts with version 0x00010000 and sums to the constant, whatever tag the
    // source face carried.
    EXPECT_EQ(BigEndian32(subset, 0), 0x00010000u);
    EXPECT_EQ(FileCheckSum(subset), 0xB1B0AFBAu);
    // Reading the subset back must find the same face by name with no substitution and pack glyph
    // 36 again; any failure becomes an exception message.
    EXPECT_EQ(MessageOf([&] {
                TOpenedFont reread(subset);
                TrueTypeFont* again = reread.Collection.LoadFont(u"Liberation Serif", false, false);
                if (again == nullptr || !again->SubstitutionName().empty())
                  throw Exception(u"no face");
                Pack(reread.Collection, *again, {36});
              }),
              u"(no error)");
  }
}

// The glyphs asked for as {37, 36} come out sorted. loca keeps every entry of the source, with
// glyph 0 and all other glyphs empty. glyf holds only 36 and then 37, copied byte for byte.
TEST(TrueTypeFonts, TwoGlyphsOfASimpleFontGiveTheirLocaAndData) {
  TOpenedFont sans(ReadFontFile(DebianFont(kSans)));
  TrueTypeFont* face = sans.Collection.LoadFont(u"Liberation Sans", false, false);
  ASSERT_NE(face, nullptr);
  const Bytes subset = Pack(sans.Collection, *face, {37, 36});
  EXPECT_EQ(face->CollectedGlyphs(), (std::vector<std::uint16_t>{36, 37}));

  const auto source = GlyphRanges(sans.Data);
  const auto packed = GlyphRanges(subset);
  ASSERT_EQ(packed.size(), source.size());
  const std::uint32_t first = source[36].second, total = first + source[37].second;
  for (std::size_t g = 0; g < packed.size(); ++g) {
    // If glyph 36 were 100 bytes and 37 were 60, entries 0 to 36 would start at 0, entry 37 at
    // 100, and every later entry at 160.
    const std::uint32_t expected = g <= 36 ? 0 : g == 37 ? first : total;
    ASSERT_EQ(packed[g].first, expected) << "loca entry " << g;
  }
  const auto [glyf, glyfLength] = FindTable(subset, "glyf");
  const auto [sourceGlyf, sourceLength] = FindTable(sans.Data, "glyf");
  EXPECT_EQ(glyfLength, total);
  EXPECT_EQ(subset.substr(glyf, first), sans.Data.substr(sourceGlyf + source[36].first, first));
  EXPECT_EQ(subset.substr(glyf + first, total - first),
            sans.Data.substr(sourceGlyf + source[37].first, total - first));
}

// Components are collected depth first, before the glyph that uses them: 40, then the accent at
// glyphs[1] (its index is not checked), then 136, then 412.
TEST(TrueTypeFonts, CompositesBringTheirComponentsRecursivelyFirst) {
  // Liberation Sans U+0400 (glyph 412) is Egrave (136), itself E (40) and a grave accent.
  TOpenedFont sans(ReadFontFile(DebianFont(kSans)));
  TrueTypeFont* face = sans.Collection.LoadFont(u"Liberation Sans", false, false);
  ASSERT_NE(face, nullptr);
  const Bytes subset = Pack(sans.Collection, *face, {412});
  const std::vector<std::uint16_t>& glyphs = face->CollectedGlyphs();
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_EQ(glyphs[0], 40);
  EXPECT_EQ(glyphs[2], 136);
  EXPECT_EQ(glyphs[3], 412);
  // Every collected glyph keeps non-empty data in the subset.
  for (const std::uint16_t g : glyphs) EXPECT_GT(GlyphRanges(subset)[g].second, 0u) << g;

  // DejaVu Sans nests composites four deep; every component precedes the glyph that uses it.
  TOpenedFont dejavu(ReadFontFile(DebianFont(kDejaVu)));
  face = dejavu.Collection.LoadFont(u"DejaVu Sans", false, false);
  ASSERT_NE(face, nullptr);
  // Asking for every index 0 to 6252 must collect each one once, and the subset's loca ranges must
  // equal the source's exactly.
  std::vector<int> all(6253);
  for (int g = 0; g < 6253; ++g) all[std::size_t(g)] = g;
  const Bytes whole = Pack(dejavu.Collection, *face, all);
  EXPECT_EQ(face->CollectedGlyphs().size(), 6253u);
  EXPECT_EQ(GlyphRanges(whole), GlyphRanges(dejavu.Data));
}

// A width is the advance scaled to 1000 per em. Both exact halves land on the even neighbour:
// 187.5 gives 188 and 62.5 gives 62, while 2500 gives 1220.7 and so 1221.
TEST(TrueTypeFonts, WidthsAreEachGlyphsOwnAdvanceRounded) {
  // small.ttf: unitsPerEm 2048; ring (4) advances 128 (62.5), space (1) 384 (187.5), and the
  // last glyphs share the advance 2500 past numberOfHMetrics.
  TOpenedFont small(ReadFontFile(GeneratedFont("small.ttf")));
  TrueTypeFont* face = small.Collection.LoadFont(u"Velmora Small Regular", false, false);
  ASSERT_NE(face, nullptr);
  const Bytes subset = Pack(small.Collection, *face, {7, 1});
  // Glyphs 2, 4, 5 and 3 enter only as components and precede 7. Uncollected glyphs, 0 and 6 here,
  // report width 0.
  EXPECT_EQ(face->CollectedGlyphs(), (std::vector<std::uint16_t>{1, 2, 4, 5, 3, 7}));
  EXPECT_EQ(GlyphRanges(subset)[1].second, 0u);  // the space is empty, yet collected
  const std::map<int, std::uint32_t> expected = {{0, 0},  {1, 188}, {2, 667}, {3, 600},
                                                 {4, 62}, {5, 667}, {6, 0},   {7, 1221}};
  for (const auto& [glyph, width] : expected)
    EXPECT_EQ(face->WidthOfGlyph(std::uint16_t(glyph)), width) << glyph;

  // Packing again rebuilds the widths with the glyphs.
  Pack(small.Collection, *face, {6});
  // The width list has one entry per collected glyph.
  EXPECT_EQ(face->Widths().size(), face->CollectedGlyphs().size());
  EXPECT_EQ(face->WidthOfGlyph(6), 1221u);

  // Liberation Mono has 4 metrics: every later glyph takes the last advance, 1229 (600.1).
  TOpenedFont mono(ReadFontFile(DebianFont(kMono)));
  face = mono.Collection.LoadFont(u"Liberation Mono", false, false);
  ASSERT_NE(face, nullptr);
  // Glyph 1's own advance is 0. Glyph 600, past the 4 metrics, takes the last advance, 1229, which
  // scales to 600.
  Pack(mono.Collection, *face, {1, 2, 36, 600});
  EXPECT_EQ(face->WidthOfGlyph(1), 0u);
  EXPECT_EQ(face->WidthOfGlyph(2), 333u);
  EXPECT_EQ(face->WidthOfGlyph(36), 600u);
  EXPECT_EQ(face->WidthOfGlyph(600), 600u);
}

// Each subset sums to the constant and has the source's table count less the dropped ones.
// searchRange is 16 times the largest power of two not above numTables, entrySelector is that
// power's log2, and rangeShift is the rest. With 18 tables these give 256, 4 and 32.
TEST(TrueTypeFonts, SubsetsSumToTheConstantAndDropTheSkippedTables) {
  const struct {
    std::string path;
    const char16_t* face;
    int tablesDropped;
  } cases[] = {
      {DebianFont(kSans), u"Liberation Sans", 0},
      {DebianFont(kDejaVu), u"DejaVu Sans", 0},
      {GeneratedFont("sans_dsig.ttf"), u"Liberation Sans", 1},
      {GeneratedFont("sans_os2v5.ttf"), u"Liberation Sans", 0},
      {GeneratedFont("sans_serif.ttc"), u"Liberation Serif", 0},
  };
  for (const auto& c : cases) {
    TOpenedFont font(ReadFontFile(c.path));
    TrueTypeFont* face = font.Collection.LoadFont(c.face, false, false);
    ASSERT_NE(face, nullptr) << c.path;
    const Bytes subset = Pack(font.Collection, *face, {0, 3, 36, 68, 412});
    EXPECT_EQ(FileCheckSum(subset), 0xB1B0AFBAu) << c.path;

    const std::uint16_t numTables = BigEndian16(subset, 4);
    std::size_t selector = 0;
    // For the collection, selector is the second face's directory offset, so numTables is read at
    // selector + 4.
    if (c.path.ends_with(".ttc")) selector = BigEndian32(font.Data, 16);
    EXPECT_EQ(numTables, BigEndian16(font.Data, selector + 4) - c.tablesDropped) << c.path;
    int power = 1, log = 0;
    while (power * 2 <= numTables) power *= 2, ++log;
    EXPECT_EQ(BigEndian16(subset, 6), 16 * power) << c.path;
    EXPECT_EQ(BigEndian16(subset, 8), log) << c.path;
    EXPECT_EQ(BigEndian16(subset, 10), 16 * numTables - 16 * power) << c.path;

    std::string previous;
    for (std::size_t i = 0; i < numTables; ++i) {
      const std::size_t entry = 12 + 16 * i;
      const std::string tag(reinterpret_cast<const char*>(subset.data() + entry), 4);
      // Strictly ascending tags, compared as bytes, so a repeated tag fails too.
      EXPECT_LT(previous, tag) << c.path;
      EXPECT_TRUE(tag != "DSIG" && tag != "hdmx" && tag != "VDMX" && tag != "EBLC" &&
                  tag != "EBDT");
      const std::uint32_t offset = BigEndian32(subset, entry + 8),
                          length = BigEndian32(subset, entry + 12);
      EXPECT_EQ(offset % 4, 0u) << tag;
      std::uint32_t sum = TTF_Helpers::TableCheckSum(subset.data() + offset, length);
      // head's stored checksum counts checkSumAdjustment (head offset 8) as zero, so that word is
      // taken back out of the sum.
      if (tag == "head") sum -= BigEndian32(subset, offset + 8);
      EXPECT_EQ(BigEndian32(subset, entry + 4), sum) << c.path << " " << tag;
      previous = tag;
    }
    const auto os2 = FindTable(font.Data, "OS/2", selector);
    const auto packedOS2 = FindTable(subset, "OS/2");
    // OS/2 is copied unchanged, including the version 5 table of sans_os2v5.
    EXPECT_EQ(subset.substr(packedOS2.first, packedOS2.second),
              font.Data.substr(os2.first, os2.second))
        << c.path;
  }
}
