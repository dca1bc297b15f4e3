// The packed skin container read back: the maker's packed skins against their folders, the small
// layouts the loader depends on, every damaged container of the maker, and seeded mutations.
#include "skin/engine/skinconvertor.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <random>

#include "base/codepages.h"
#include "base/zlib_errors.h"
#include "skin_fixture.h"

namespace {

void PutInt32(Bytes& out, std::int32_t value) {
  // Writes the value as four little-endian bytes.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<Byte>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

struct TMember {
  std::string Name;
  std::string Content;
};

// The layout is the signature "ASzf" and an int32 member count. Each member then has its name
// length, its name bytes, its unpacked size, and a zlib stream with no length of its own.
Bytes Container(const std::vector<TMember>& members) {
  Bytes out{'A', 'S', 'z', 'f'};
  PutInt32(out, static_cast<std::int32_t>(members.size()));
  for (const TMember& m : members) {
    PutInt32(out, static_cast<std::int32_t>(m.Name.size()));
    out.insert(out.end(), m.Name.begin(), m.Name.end());
    PutInt32(out, static_cast<std::int32_t>(m.Content.size()));
    // compressBound gives a buffer large enough for any input. compress then lowers packedSize to
    // the real length, and only that much is copied.
    uLongf packedSize = compressBound(static_cast<uLong>(m.Content.size()));
    Bytes packed(packedSize, 0);
    compress(packed.data(), &packedSize, reinterpret_cast<const Byte*>(m.Content.data()),
             static_cast<uLong>(m.Content.size()));
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
  }
  return out;
}

// Wraps the bytes in a stream and parses them. Errors from ParsePackedSkin propagate to the
// caller.
std::unique_ptr<TacSkinConvertor> Parse(const Bytes& data) {
  auto c = std::make_unique<TacSkinConvertor>();
  c->PackedData = std::make_unique<TBytesStream>(data);
  ParsePackedSkin(*c);
  return c;
}

std::string Text(TMemoryStream* stream) {
  return std::string(reinterpret_cast<const char*>(stream->Memory()),
                     static_cast<std::size_t>(stream->Size()));
}

// Records the error messages instead of showing them.
struct TErrorLog {
  std::vector<String> Shown;
  TErrorLog() {
    // The error routine is replaced for the log's lifetime and cleared again in the destructor, so
    // no later message reaches a freed log.
    SkinErrorRoutine() = [this](const String& m) { Shown.push_back(m); };
  }
  ~TErrorLog() { SkinErrorRoutine() = nullptr; }
};

TEST(SkinConvertor, PackedSkinsHoldTheirFoldersFiles) {
  for (std::string skin : {"Counter", "Flat"}) {
    SCOPED_TRACE(skin);
    std::unique_ptr<TacSkinConvertor> c;
    ReadPackedFile(Native(std::string(VELMORA_TEST_SKINS) + "/" + skin + ".asz"), c);
    ASSERT_TRUE(c);
    // The packed data is freed once parsing is done, leaving only Options and Files.
    EXPECT_FALSE(c->PackedData);  // freed once parsed
    ASSERT_TRUE(c->Options);
    const Bytes options = ReadFileBytes(TestSkinFile(skin, "Options.dat"));
    EXPECT_EQ(Text(c->Options.get()), std::string(options.begin(), options.end()));
    std::size_t onDisk = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TestSkinFile(skin, "")))
      onDisk += entry.path().filename() != "Options.dat";
    EXPECT_EQ(c->Files.size(), onDisk);
    EXPECT_EQ(c->ImageCount, static_cast<std::int32_t>(onDisk));
    for (const TacImageItem& item : c->Files) {
      const std::string name = StringToAnsi(item.FileName);
      SCOPED_TRACE(name);
      Bytes expected = ReadFileBytes(TestSkinFile(skin, name));
      EXPECT_EQ(item.FileStream->Size(), static_cast<std::int64_t>(expected.size()));
      EXPECT_EQ(0, std::memcmp(item.FileStream->Memory(), expected.data(), expected.size()));
      // IsBitmap follows the .bmp extension in either case.
      EXPECT_EQ(item.IsBitmap, name.ends_with(".BMP") || name.ends_with(".bmp"));
    }
  }
}

TEST(SkinConvertor, SmallLayouts) {
  // One member, the options in lower case: options and no images.
  auto one = Parse(Container({{"options.dat", "[A]\r\nX=1\r\n"}}));
  ASSERT_TRUE(one->Options);
  EXPECT_EQ(Text(one->Options.get()), "[A]\r\nX=1\r\n");
  EXPECT_EQ(one->ImageCount, 0);
  EXPECT_TRUE(one->Files.empty());

  // Two members of one name both appear; a look-up takes the first. An empty member is empty.
  auto twice = Parse(Container({{"Options.dat", "x"}, {"a.png", "first"},
                                             {"A.PNG", "second"}, {"Pic.Bmp", ""}}));
  ASSERT_EQ(twice->Files.size(), 3u);
  EXPECT_EQ(twice->ImageCount, 3);
  EXPECT_EQ(twice->Files[0].FileName, u"a.png");
  EXPECT_EQ(Text(twice->FindFile(u"A.PNG")), "first");
  EXPECT_EQ(twice->FindFile(u"a.png"), nullptr);  // look-ups are by upper-cased name
  EXPECT_TRUE(twice->Files[2].IsBitmap);
  EXPECT_FALSE(twice->Files[0].IsBitmap);
  EXPECT_EQ(twice->Files[2].FileStream->Size(), 0);

  // A name in the system code page.
  auto ansi = Parse(Container({{"Options.dat", ""}, {"caf\xe9.png", "c"}}));
  EXPECT_EQ(ansi->Files.at(0).FileName, u"caf\u00e9.png");
}

TEST(SkinConvertor, DataWithoutTheSignatureIsNoPackedSkin) {
  // An empty input, one that is too short, and one whose signature differs in case each log
  // NotPackedSkinMessage once and yield no options and no files.
  for (Bytes data : {Bytes{}, Bytes{'A', 'S', 'z'}, Bytes{'A', 'S', 'Z', 'f', 0, 0, 0, 0}}) {
    TErrorLog log;
    auto c = Parse(data);
    EXPECT_FALSE(c->Options);
    EXPECT_TRUE(c->Files.empty());
    EXPECT_EQ(log.Shown, std::vector<String>{NotPackedSkinMessage});
  }
}

TEST(SkinConvertor, AMissingFileLeavesTheContainerAlone) {
  auto c = std::make_unique<TacSkinConvertor>();
  c->Options = std::make_unique<TBytesStream>(Bytes{'k'});
  TacSkinConvertor* before = c.get();
  // A missing file leaves an existing convertor as it was and leaves a null one null.
  ReadPackedFile(u"/nonexistent/None->asz", c);
  EXPECT_EQ(c.get(), before);
  EXPECT_EQ(Text(c->Options.get()), "k");
  std::unique_ptr<TacSkinConvertor> none;
  ReadPackedFile(u"/nonexistent/None->asz", none);
  EXPECT_FALSE(none);
}

// Counts, lengths and sizes from the file never size anything before they are checked, and a
// stream that unpacks to another size than stated is refused.
TEST(SkinConvertor, DamagedContainersRaiseTheInflatersDataError) {
  const Bytes good = Container({{"Options.dat", "[A]"}, {"P.PNG", "pixels"}});
  // Overwrites the four bytes at the given offset with the value in little-endian order.
  auto patched = [&](std::size_t at, std::int32_t value) {
    Bytes b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<Byte>(static_cast<std::uint32_t>(value) >> (8 * i));
    return b;
  };
  // The signature and the count take 8 bytes, so the first name length sits at 8. Its 4 bytes plus
  // the 11 of "Options.dat" put the first size at 12 + 11 = 23.
  const std::size_t name0 = 8, size0 = 12 + 11;
  struct Row {
    const char* What;
    Bytes Data;
  } rows[] = {
      {"negative count", patched(4, -1)},
      {"count past the data", patched(4, 0x7FFFFFFF)},
      {"count one too many", patched(4, 3)},
      {"negative name length", patched(name0, -5)},
      {"name past the data", patched(name0, 1000)},
      {"negative size", patched(size0, -1)},
      {"size above 256 MiB", patched(size0, 256 * 1024 * 1024 + 1)},
      {"size above what the member unpacks to", patched(size0, 4)},
      {"size below what the member unpacks to", patched(size0, 2)},
      {"cut in the last stream", Bytes(good.begin(), good.end() - 3)},
      {"cut in a size", Bytes(good.begin(), good.begin() + size0 + 2)},
  };
  // Every row must throw EZDecompressionError with "data error". Any other exception escapes and
  // fails the test.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.What);
    try {
      Parse(row.Data);
      ADD_FAILURE() << "no error";
    } catch (const EZDecompressionError& e) {
      EXPECT_EQ(e.Message(), u"data error");
    }
  }
  // 3 is the true length of "[A]". Patching the size field with its correct value parses, so the
  // rows above fail only because of the values they write.
  EXPECT_NO_THROW(Parse(patched(size0, 3)));
}

// The maker's damaged containers: each is refused with the inflater's error, or is no packed
// skin, or (previews aside) loads.
TEST(SkinConvertor, TheMakersDamagedContainers) {
  const std::string dir = TestSkinFile("damaged", "containers");
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    TErrorLog log;
    std::unique_ptr<TacSkinConvertor> c;
    // The file name's prefix decides the outcome. cut_, huge_, negative_ and zlib_ must throw. The
    // other files load, and only the two signature files log a message and lack options.
    const bool refused = name.starts_with("cut_") || name.starts_with("huge_") ||
                         name.starts_with("negative_") || name.starts_with("zlib_");
    if (refused) {
      EXPECT_THROW(ReadPackedFile(Native(entry.path().string()), c), EZDecompressionError);
    } else {
      ReadPackedFile(Native(entry.path().string()), c);
      ASSERT_TRUE(c);
      const bool notPacked = name == "wrong_signature.asz" || name == "shorter_than_signature.asz";
      EXPECT_EQ(!log.Shown.empty(), notPacked);
      EXPECT_EQ(!c->Options, notPacked);
    }
  }
}

TEST(SkinConvertor, PreviewPictures) {
  const std::string dir = TestSkinFile("damaged", "containers") + "/";
  struct Row {
    const char* File;
    bool Found;
  } rows[] = {{"preview_good.asz", true}, {"preview_negative_length.asz", false},
              {"preview_past_end.asz", false}, {"good.asz", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.File);
    Bytes png;
    ASSERT_EQ(FindPackedPreview(ReadFileBytes(dir + row.File), png), row.Found);
    if (row.Found) {
      TBytesStream stream(png);
      EXPECT_GT(TPngDecoder().LoadBitmap32(stream, false).Width(), 0);
    }
  }
  Bytes png;
  // The ten-byte marker followed by only two of the four length bytes finds nothing.
  const Bytes cut{'p', 'r', 'e', 'v', 'i', 'e', 'w', 'i', 'm', 'g', 1, 0};
  EXPECT_FALSE(FindPackedPreview(cut, png));
  // The marker followed by a zero length is found, with an empty picture.
  Bytes empty(cut.begin(), cut.begin() + 10);
  empty.append({0, 0, 0, 0});
  EXPECT_TRUE(FindPackedPreview(empty, png));
  EXPECT_TRUE(png.empty());
}

// Seeded mutations of a real packed skin: every outcome is a parsed container or the inflater's
// error; the sanitizers watch the rest.
TEST(SkinConvertor, MutatedContainersNeverCrash) {
  const Bytes original = ReadFileBytes(std::string(VELMORA_TEST_SKINS) + "/Flat.asz");
  ASSERT_GT(original.size(), 64u);
  TErrorLog log;
  // A fixed seed makes the 3000 rounds repeat exactly from run to run.
  std::mt19937 random(46);
  int parsed = 0, refused = 0;
  for (int round = 0; round < 3000; ++round) {
    Bytes data = original;
    // Mostly the header and the first members' fields, where the counts and sizes lie.
    const std::size_t span = round % 3 == 0 ? data.size() : std::min<std::size_t>(data.size(), 96);
    // One to four edits per round: a random byte, a single-bit flip, a truncation, or the extreme
    // bytes 0xFF and 0x7F.
    for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
      const std::size_t at = random() % std::min(span, data.size());
      switch (random() % 4) {
        case 0: data[at] = static_cast<Byte>(random()); break;
        case 1: data[at] ^= static_cast<Byte>(1u << (random() % 8)); break;
        case 2: data.resize(at); break;
        default: data[at] = (random() & 1) ? 0xFF : 0x7F; break;
      }
      // After a truncation to nothing the edits stop, since the next offset would be taken modulo
      // a zero size.
      if (data.empty()) break;
    }
    try {
      Parse(data);
      ++parsed;
    } catch (const EZDecompressionError&) {
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);
  // More than 2999 means every one of the 3000 rounds ended either in a parse or in the inflater's
  // error.
  EXPECT_GT(parsed + refused, 2999);
}

}  // namespace
