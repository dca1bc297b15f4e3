// Header item placement: text, sort arrow and image for each alignment, with and without a
// glyph, pressed with and without the content shift.
#include "skin/controls/headergeometry.h"

#include <gtest/gtest.h>

namespace {

// For right alignment with no glyph, the text sits at 65..110 with the arrow at 116. A 7-wide
// glyph moves everything left by 7, to 58..103 and 109. With an image on the left, the text starts
// at 24, which is 4 + 16 + 4.
TEST(HeaderGeometry, TextArrowAndImageForEachAlignment) {
  // An item 120 x 20 (text rectangle 4..116 x 1..19), text 40 wide, images 16 x 16.
  struct TCase {
    const char* Name;
    std::uint32_t Format;
    TSize Glyph, Images;
    bool Pressed, Shift;
    TRect Text;
    // 0 means no arrow, 1 is used for the centred case and 3 for the right-aligned ones.
    std::int32_t Side;
    TPoint Arrow;
    bool HasImage;
    TPoint Image;
  } cases[] = {
      {"right, sorted down, solid arrow", HeaderFormatRight | HeaderFormatSortDown, {0, 0}, {0, 0}, false, false,
       {65, 1, 110, 19}, 3, {116, 7}, false, {0, 0}},
      {"right, sorted down, glyph 7 x 4", HeaderFormatRight | HeaderFormatSortDown, {7, 4}, {0, 0}, false, false,
       {58, 1, 103, 19}, 3, {109, 7}, false, {0, 0}},
      {"centred with an image, sorted up", HeaderFormatCenter | HeaderFormatSortUp | HeaderFormatImage, {7, 4},
       {16, 16}, false, false, {41, 1, 86, 19}, 1, {92, 7}, true, {21, 1}},
      {"left with an image, unsorted", HeaderFormatImage, {7, 4}, {16, 16}, false, false, {24, 1, 69, 19}, 0,
       {75, 9}, true, {4, 1}},
      {"the image bit without images", HeaderFormatImage, {0, 0}, {0, 0}, false, false, {4, 1, 49, 19}, 0,
       {55, 9}, false, {0, 0}},
      {"pressed, content shifted", HeaderFormatImage, {0, 0}, {16, 16}, true, true, {25, 2, 70, 20}, 0, {75, 9},
       true, {5, 2}},
      {"pressed, content kept", HeaderFormatImage, {0, 0}, {16, 16}, true, false, {24, 1, 69, 19}, 0, {75, 9},
       true, {4, 2}},
  };
  for (const TCase& c : cases) {
    TacHeaderItemInput item;
    item.ItemSize = {120, 20};
    item.Format = c.Format;
    item.TextWidth = 40;
    item.ImageSize = c.Images;
    item.ArrowGlyph = c.Glyph;
    item.Pressed = c.Pressed;
    item.ShiftContent = c.Shift;
    const TacHeaderItemLayout layout = LayoutHeaderItem(item);
    EXPECT_EQ(layout.Text, c.Text) << c.Name;
    EXPECT_EQ(layout.ArrowSide, c.Side) << c.Name;
    // The arrow point is compared only when an arrow is expected, and the image point only when an
    // image is expected.
    if (c.Side != 0) {
      EXPECT_EQ(layout.Arrow, c.Arrow) << c.Name;
    }
    EXPECT_EQ(layout.HasImage, c.HasImage) << c.Name;
    if (c.HasImage) {
      EXPECT_EQ(layout.Image, c.Image) << c.Name;
    }
  }
}

}  // namespace
