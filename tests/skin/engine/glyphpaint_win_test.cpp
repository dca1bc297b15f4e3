// Glyphs of image lists and strips: an empty alpha channel drawn opaque, and a tool button's
// image placed by layout, style and pressed state.
#include "skin/engine/glyphpaint.h"

#include <gtest/gtest.h>

#include "answering_data.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/imagelist.h"

namespace {

// Builds a 32-bit DIB of the given size with every pixel set to one 0xAARRGGBB value; the tests
// use it both as source glyphs and as known targets whose pixels they read back.
std::unique_ptr<TBitmap> Filled(int width, int height, std::uint32_t pixel) {
  auto bmp = NewDibBitmap32(width, height);
  const TPixelView view = PixelViewOf(*bmp);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) view.Pixel(x, y) = pixel;
  return bmp;
}

TEST(GlyphPaint, StripWithoutAlphaDrawsOpaque) {
  struct Case {
    bool Manager, CheckEmptyAlpha;
  };
  // The first case has no manager at all; the second has a manager with the empty-alpha check
  // switched on. Both must end with the blue glyph drawn opaque.
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    std::unique_ptr<TsSkinManager> manager;
    if (c.Manager) {
      manager = std::make_unique<TsSkinManager>(nullptr);
      manager->Options()->SetBoolOption(TacOptions::CheckEmptyAlpha, c.CheckEmptyAlpha);
    }
    auto strip = Filled(32, 16, 0x000000FF);  // two blue glyphs, alpha 0 everywhere
    // Drawn opaque, a strip leaves out its parts' bottom-left colour.
    PixelViewOf(*strip).Pixel(0, 15) = 0x00FFFFFF;
    // The strip is 32 wide and holds NumGlyphs 2, so the second glyph starts at x 16; row 15 is
    // the bottom row of the 16-high strip.
    PixelViewOf(*strip).Pixel(16, 15) = 0x00FFFFFF;
    auto target = Filled(16, 16, 0xFFFFFFFF);
    TacGlyphPaintParams p;
    p.SrcBmp = strip.get();
    p.DstBmp = target.get();
    p.NumGlyphs = 2;
    p.R = Rect(0, 0, 16, 16);
    DrawListGlyph(p);
    // Only the colour bits are compared, so the alpha the target ends with does not matter. (8, 8)
    // is the first glyph's centre, well away from its white corner pixel, so it must show blue.
    EXPECT_EQ(PixelViewOf(*target).Pixel(8, 8) & 0xFFFFFF, 0x0000FFu) << c.Manager;
  }
}

TEST(GlyphPaint, StripWithAlphaStaysBlendedWhenTheManagerTrustsIt) {
  TsSkinManager manager(nullptr);
  auto strip = Filled(16, 16, 0x000000FF);
  auto target = Filled(16, 16, 0xFFFFFFFF);
  TacGlyphPaintParams p;
  p.SrcBmp = strip.get();
  p.DstBmp = target.get();
  p.R = Rect(0, 0, 16, 16);
  DrawListGlyph(p);
  // The source is entirely blue at alpha 0, and the white target's centre is expected to stay
  // white.
  EXPECT_EQ(PixelViewOf(*target).Pixel(8, 8) & 0xFFFFFF, 0xFFFFFFu) << "alpha 0 shows nothing";
}

// Where the red image lands in a button drawn into a white bitmap.
TPoint GlyphOrigin(TBitmap& bmp) {
  // Scans rows top to bottom and each row left to right, so the first red pixel found is the
  // image's top-left corner.
  const TPixelView view = PixelViewOf(bmp);
  for (int y = 0; y < view.Height; ++y)
    for (int x = 0; x < view.Width; ++x)
      if ((view.Pixel(x, y) & 0xFFFFFF) == 0xFF0000) return Point(x, y);
  // (-1, -1) means no red was drawn at all.
  return Point(-1, -1);
}

TEST(GlyphPaint, ToolButtonImagePlaces) {
  TForm form(nullptr);
  auto& bar = *new TToolBar(&form);
  bar.SetParent(&form);
  TImageList images(nullptr, 16, 16);
  auto red = Filled(16, 16, 0xFFFF0000);
  ASSERT_EQ(images.Add(red.get(), nullptr), 0);
  bar.SetImages(&images);
  TToolButton button(nullptr);
  button.SetBounds(0, 0, 23, 22);
  button.SetImageIndex(0);
  auto canvasBmp = Filled(23, 22, 0xFFFFFFFF);

  // The rect is always 16 x 16, the image list's size; in the 23 x 22 button with the default
  // layout it starts at (4, 3).
  EXPECT_EQ(ToolButtonGlyphRect(bar, button, *canvasBmp->Canvas()), Rect(4, 3, 20, 19));
  button.SetStyle(tbsDropDown);
  EXPECT_EQ(ToolButtonGlyphRect(bar, button, *canvasBmp->Canvas()), Rect(-4, 3, 12, 19))
      << "8 pixels further left";
  button.SetStyle(tbsButton);
  bar.SetList(true);
  // List mode moves the image one pixel right, to x 5. It is switched off again so the draws below
  // use the default layout.
  EXPECT_EQ(ToolButtonGlyphRect(bar, button, *canvasBmp->Canvas()), Rect(5, 3, 21, 19));
  bar.SetList(false);

  auto normal = Filled(23, 22, 0xFFFFFFFF);
  DrawToolButtonGlyph(bar, button, TCustomDrawState{}, *normal);
  // The drawn image's top-left matches the rect computed above for the default layout.
  EXPECT_EQ(GlyphOrigin(*normal), Point(4, 3));
  auto pressed = Filled(23, 22, 0xFFFFFFFF);
  DrawToolButtonGlyph(bar, button, TCustomDrawState{cdsSelected}, *pressed);
  // cdsSelected is the pressed state; unskinned, the image shifts from (4, 3) to (5, 4).
  EXPECT_EQ(GlyphOrigin(*pressed), Point(5, 4)) << "moved by (1, 1)";

  // A skinned bar whose manager keeps pressed content in place.
  TsSkinManager manager(nullptr);
  manager.AddNewSection(u"TOOLBAR", -1, 0x000010, 0x101010, 0, 3);
  // The section name added here matches the name barData gives the bar below.
  manager.CommonSkinData.Active = true;
  manager.ButtonsOptions()->ShiftContentOnClick = false;
  TAnsweringData barData(&bar, u"TOOLBAR");
  auto kept = Filled(23, 22, 0xFFFFFFFF);
  DrawToolButtonGlyph(bar, button, TCustomDrawState{cdsSelected}, *kept);
  // With ShiftContentOnClick false, the pressed image stays at (4, 3), the same place as the
  // normal draw.
  EXPECT_EQ(GlyphOrigin(*kept), Point(4, 3));
}

}  // namespace
