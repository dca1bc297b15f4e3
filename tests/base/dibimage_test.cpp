// Pictures whose rows come one by one, in memory of their own or laid over a caller's section.
#include "base/dibimage.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DibImage, RowsToComeAreWrittenWholeAndTheRestFilled) {
  // Memory that held something before: what shows must be only what was written or filled.
  for (bool bottomUp : {false, true}) {
    SCOPED_TRACE(bottomUp);
    std::vector<Byte> section(4 * 3, 0xAB);  // 3 x 3 at 8 bits: rows of 4 bytes
    TDibImage image = TDibImage::WithRowsToComeAt(section.data(), bottomUp, 3, 3, 8,
                                                  {0x000000, 0xFFFFFF});
    Byte* row = image.AddRow();
    ASSERT_NE(row, nullptr);
    row[0] = 1, row[1] = 0, row[2] = 1;
    image.CompleteRows(0xFEFEFE);  // the nearest entry: index 1
    EXPECT_EQ(image.AddRow(), nullptr);
    const std::vector<Byte> top = {1, 0, 1, 0}, filled = {1, 1, 1, 1};
    const std::size_t first = bottomUp ? 8 : 0, last = bottomUp ? 0 : 8;
    EXPECT_EQ(std::vector<Byte>(section.begin() + first, section.begin() + first + 4), top);
    EXPECT_EQ(std::vector<Byte>(section.begin() + last, section.begin() + last + 4), filled);
    EXPECT_EQ(image.PixelValue(2, 0), 1u);
    EXPECT_EQ(image.PixelValue(1, 0), 0u);
  }
  TDibImage own = TDibImage::WithRowsToCome(5, 2, 24);
  std::fill_n(own.AddRow(), 15, Byte{7});
  own.CompleteRows(0x010203);  // a TColor: red 3, green 2, blue 1
  EXPECT_EQ(own.PixelValue(4, 0), 0x070707u);
  EXPECT_EQ(own.PixelValue(4, 1), 0x030201u);
  EXPECT_EQ(own.Row(0)[15], 0);  // padding
  EXPECT_EQ(own.Row(1)[15], 0);
}

TEST(DibImage, OnlyThirtyTwoBitPicturesOfTheirOwnHandTheirPixelsOver) {
  TDibImage image(2, 2, 32);
  image.Fill(0x0000FF);
  TPixels pixels = image.TakePixels();
  EXPECT_EQ(pixels, TPixels(4, 0x00FF0000u));
  EXPECT_TRUE(image.Empty());

  TDibImage indexed(2, 2, 8);
  EXPECT_TRUE(indexed.TakePixels().empty());
  EXPECT_FALSE(indexed.Empty());
  std::vector<std::uint32_t> section(4);
  TDibImage over = TDibImage::WithRowsToComeAt(reinterpret_cast<Byte*>(section.data()), false, 2, 2, 32);
  EXPECT_TRUE(over.TakePixels().empty());
}
