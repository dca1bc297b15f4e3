// Damaged fonts: each file of the generated set raises its own message, and every truncation
// of a small font either raises the format error or, when only padding is lost, still packs.
#include <gtest/gtest.h>

#include <fstream>

#include "report_output/truetype_collection.h"
#include "report_output/truetype_test_support.h"
#include "test_util.h"

namespace {

// Chooses the first face and packs every glyph it has, as far as the data allows.
void PackEveryGlyph(const Bytes& data) {
  TrueTypeCollection collection;
  collection.Initialize(data.data(), data.size());
  TrueTypeFont* face = collection.LoadFont(u"Velmora Small Regular", false, false);
  ASSERT_NE(face, nullptr);
  collection.PackFont(*face, std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7});
}

}  // namespace

TEST(TrueTypeDamagedFonts, EachRaisesItsFormatError) {
  std::ifstream list(GeneratedFont("damaged/expected.txt"));
  ASSERT_TRUE(list.good());
  int files = 0;
  for (std::string line; std::getline(list, line); ++files) {
    const std::size_t tab = line.find('\t');
    const std::string name = line.substr(0, tab);
    const Bytes data = ReadFontFile(GeneratedFont("damaged/" + name));
    EXPECT_EQ(StringToUtf8(MessageOf([&] { PackEveryGlyph(data); })), line.substr(tab + 1)) << name;
  }
  EXPECT_GT(files, 30);
}

TEST(TrueTypeDamagedFonts, EveryTruncationRaisesOrLosesOnlyPadding) {
  const Bytes small = ReadFontFile(GeneratedFont("small.ttf"));
  std::size_t dataEnd = 0;
  for (std::size_t entry = 12; entry < 12 + 16 * std::size_t(BigEndian16(small, 4)); entry += 16)
    dataEnd = std::max<std::size_t>(dataEnd,
                                    BigEndian32(small, entry + 8) + BigEndian32(small, entry + 12));
  for (std::size_t size = 0; size < small.size(); ++size) {
    const Bytes cut = small.substr(0, size);
    const String message = MessageOf([&] { PackEveryGlyph(cut); });
    if (size >= dataEnd)
      EXPECT_EQ(message, u"(no error)") << size;
    else
      EXPECT_TRUE(message.starts_with(u"TrueType font format error: "))
          << size << ": " << StringToUtf8(message);
  }
}

TEST(TrueTypeDamagedFonts, ChangedBytesRaiseOrPackButNeverReadAstray) {
  // Bytes of small.ttf changed at random (a fixed sequence): each variant packs or raises one of
  // the system's exceptions; the sanitizers of the host build watch every read.
  const Bytes small = ReadFontFile(GeneratedFont("small.ttf"));
  std::uint32_t state = 12345;
  auto next = [&] { return state = state * 1103515245u + 12345u, state >> 8; };
  int raised = 0;
  for (int variant = 0; variant < 3000; ++variant) {
    Bytes changed = small;
    for (int k = 0, count = 1 + int(next() % 4); k < count; ++k)
      changed[next() % changed.size()] = Byte(next());
    try {
      TrueTypeCollection collection;
      collection.Initialize(changed.data(), changed.size());
      if (TrueTypeFont* face = collection.LoadFont(u"", false, false)) {
        collection.PackFont(*face, std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7});
        face->SetUsedGlyphs(std::vector<int>{0x41, 0x43, 0x44, 0xC5});
        face->PackFont(TKeepList::CharacterCodes);
      }
    } catch (const Exception&) {
      ++raised;
    }
  }
  EXPECT_GT(raised, 100);
}
