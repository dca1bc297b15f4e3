// The skin list's rules without windows: packed skin names, and previews found in the maker's
// packed files, damaged lengths giving none.
#include "skin/engine/skinlist.h"

#include <gtest/gtest.h>

#include "skin_fixture.h"

namespace {

TEST(SkinList, PackedSkinNames) {
  struct Case {
    const char16_t* File;
    const char16_t* Name;  // nullptr: not listed
  };
  // Only names ending in lower-case ".asz" are listed; the upper-case, dotted, backup and other
  // extensions are refused. The last listed case expects "x.asz" as the name of "x.ASZ.asz".
  const Case cases[] = {
      {u"Blue.asz", u"Blue"},   {u"Blue.ASZ", nullptr}, {u".hidden.asz", nullptr},
      {u"Blue.asz.bak", nullptr}, {u"Office.asz", u"Office"}, {u"x.ASZ.asz", u"x.asz"},
      {u"Options.dat", nullptr},
  };
  for (const Case& c : cases) {
    const auto name = PackedSkinName(c.File);
    if (c.Name == nullptr) {
      EXPECT_FALSE(name.has_value()) << StringToUtf8(c.File);
    } else {
      ASSERT_TRUE(name.has_value()) << StringToUtf8(c.File);
      EXPECT_EQ(*name, c.Name);
    }
  }
}

TEST(SkinList, PreviewsOfPackedFiles) {
  const std::string damaged = std::string(VELMORA_TEST_SKINS) + "/damaged/containers/";
  const Bytes good = ReadFileBytes(damaged + "preview_good.asz");
  const auto preview = FindPreviewImage(good);
  ASSERT_TRUE(preview.has_value());
  // Bytes 1 to 3 of a PNG file spell "PNG", so the preview found is a PNG image.
  EXPECT_EQ(preview->substr(1, 3), (Bytes{'P', 'N', 'G'}));
  EXPECT_TRUE(FindPreviewImage(ReadFileBytes(TestSkinFile("", "Counter.asz"))).has_value());
  // A negative length, a length past the end, and a file without a marker each give no preview.
  for (const char* file : {"preview_negative_length.asz", "preview_past_end.asz", "good.asz"})
    EXPECT_FALSE(FindPreviewImage(ReadFileBytes(damaged + file)).has_value()) << file;
}

TEST(SkinList, MarkerAtTheEndOrCutShort) {
  const Bytes marker = {'p', 'r', 'e', 'v', 'i', 'e', 'w', 'i', 'm', 'g'};
  // A marker with no length after it gives no preview.
  EXPECT_FALSE(FindPreviewImage(marker).has_value());
  // The marker is followed by a four-byte little-endian length and the data: 3, 0, 0, 0 gives 3
  // bytes, "abc".
  Bytes withLength = marker + Bytes{3, 0, 0, 0, 'a', 'b', 'c'};
  ASSERT_TRUE(FindPreviewImage(withLength).has_value());
  EXPECT_EQ(*FindPreviewImage(withLength), (Bytes{'a', 'b', 'c'}));
  // The leading "xpre" is only part of a marker. The first complete marker is used, and the later
  // one with length 1 is ignored.
  Bytes twice = Bytes{'x', 'p', 'r', 'e'} + withLength + marker + Bytes{1, 0, 0, 0, 'z'};
  EXPECT_EQ(*FindPreviewImage(twice), (Bytes{'a', 'b', 'c'})) << "the first marker counts";
  // Only three of the four length bytes follow, so there is no preview.
  EXPECT_FALSE(FindPreviewImage(marker + Bytes{3, 0, 0}).has_value());
}

}  // namespace
