// The picture cache: pictures stored once and read back byte for byte by their indexes, through
// a prepared-report element too, in memory or in "frPic" files that last until Clear.
#include "report/frxPictureCache.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/scratch_dir.h"
#include "report/frxXML.h"

namespace {

// Three pictures, the second one empty, so the indexes also cover a zero-length entry.
const Bytes kPictures[] = {{0x42, 0x4D, 0x00, 0xFF}, {}, {0x89, 'P', 'N', 'G', 0x0D, 0x0A}};

TEST(PictureCache, PicturesComeBackByTheirIndexesThroughTheFileElement) {
  // Each pass uses its own scratch directory and runs once with pictures in memory and once in
  // files.
  for (bool inFiles : {false, true}) {
    TScratchDir dir;
    TfrxPictureCache cache;
    cache.SetTempDir(dir.Path());
    cache.SetUseFileCache(inFiles);
    // AddBytes returns 1-based indexes in order, even for the empty bytes.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.AddBytes(kPictures[i]), i + 1);
    TfrxXMLItem item(u"picturecache");
    cache.SaveToXML(&item);
    ASSERT_EQ(item.Count(), 3);
    // Each child element stores its picture as upper-case hex, two digits per byte.
    EXPECT_EQ(item[0]->Prop(u"stream"), u"424D00FF");

    TfrxPictureCache loaded;
    loaded.LoadFromXML(&item);
    ASSERT_EQ(loaded.Count(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(loaded.PictureBytes(i + 1), kPictures[i]) << i;
      EXPECT_EQ(cache.PictureBytes(i + 1), kPictures[i]) << i;
    }
    // Index 0 and any index past the count give empty bytes.
    EXPECT_TRUE(loaded.PictureBytes(0).empty());
    EXPECT_TRUE(loaded.PictureBytes(4).empty());
  }
}

TEST(PictureCache, FileCachingKeepsItsFilesUntilClearAndChangesOnlyWhenEmpty) {
  TScratchDir dir;
  TfrxPictureCache cache;
  cache.SetTempDir(dir.Path());
  cache.SetUseFileCache(true);
  cache.AddBytes(kPictures[0]);
  ASSERT_EQ(cache.TempFiles().size(), 1u);
  const String file = cache.TempFiles()[0];
  EXPECT_TRUE(FileExists(file));
  EXPECT_EQ(ExtractFileName(file).substr(0, 3), u"frP");
  // Switching the mode is ignored while the cache holds pictures; after Clear, which deletes the
  // file, the switch takes effect.
  cache.SetUseFileCache(false);
  EXPECT_TRUE(cache.UseFileCache());
  cache.Clear();
  EXPECT_FALSE(FileExists(file));
  cache.SetUseFileCache(false);
  cache.AddBytes(kPictures[2]);
  EXPECT_TRUE(cache.TempFiles().empty());
  // Once a picture is held in memory, turning file caching on is ignored as well, and the new
  // first picture reads back.
  cache.SetUseFileCache(true);
  EXPECT_FALSE(cache.UseFileCache());
  EXPECT_EQ(cache.PictureBytes(1), kPictures[2]);
}

}  // namespace
