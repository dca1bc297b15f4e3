// Class-library bitmaps under the pixel routines: views reach the right rows, factories give
// empty bitmaps instead of failing, a kept scratch bitmap hands out parts as new bitmaps start,
// copies keep every byte, icons leave out the transparent
// pixels (by alpha, or by the top-left colour), and a parent background reference reaches the parent's pixels.
#include "skin/graphics/bitmaps_win.h"

#include <gtest/gtest.h>

#include <vector>

#include "skin/graphics/utils_win.h"
#include "ui/forms.h"

namespace {

// Gives each pixel its own value: alpha 0x11 * (x + 1), and colour 0x010203 times the index y * 16
// + x. At 2,1 this is 0x33000000 + 0x122436 = 0x33122436. Widths up to 15 keep the alpha in its
// byte (0x11 * 15 = 0xFF).
std::unique_ptr<TBitmap> Bitmap32(int width, int height) {
  std::unique_ptr<TBitmap> bmp = NewDibBitmap32(width, height);
  TPixelView view = PixelViewOf(*bmp);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) view.Pixel(x, y) = 0x11000000u * (x + 1) + 0x00010203u * (y * 16 + x);
  return bmp;
}

}  // namespace

// Pixel row 0 of a view is the bitmap's top row, as the canvas reads it. A pixel view exists only
// for 32-bit bitmaps and a plane view only for 8-bit ones, and a bitmap without size gives an
// empty view.
TEST(BitmapViews, RowsCountFromTheTopAndOnlyTheirFormatHasOne) {
  std::unique_ptr<TBitmap> bmp = NewDibBitmap32(4, 3);
  TPixelView view = PixelViewOf(*bmp);
  ASSERT_FALSE(view.Empty());
  view.Pixel(1, 0) = 0x00FF0000;  // red in pixel order
  view.Pixel(2, 2) = 0x000000FF;
  EXPECT_EQ(bmp->Canvas()->Pixels(1, 0), clRed);
  EXPECT_EQ(bmp->Canvas()->Pixels(2, 2), clBlue);
  EXPECT_TRUE(PlaneViewOf(*bmp).Empty());

  TBitmap indexed;
  indexed.SetPixelFormat(pf8bit);
  indexed.SetSize(5, 2);
  TPlaneView plane = PlaneViewOf(indexed);
  ASSERT_FALSE(plane.Empty());
  // A plane row is the same address the bitmap's own ScanLine gives.
  EXPECT_EQ(plane.Row(1), indexed.ScanLine(1));
  EXPECT_TRUE(PixelViewOf(indexed).Empty());

  TBitmap empty;
  empty.SetPixelFormat(pf32bit);
  EXPECT_TRUE(PixelViewOf(empty).Empty());
}

// A width of 0, a negative width, or a size too large to allocate (100000 x 100000 x 4 bytes is 40
// GB) gives an empty 32-bit bitmap rather than an error.
TEST(BitmapFactories, SizesTheSystemWillNotGiveMakeEmptyBitmaps) {
  struct {
    int Width, Height;
    bool Made;
  } cases[] = {{3, 2, true}, {1, 1, true}, {0, 5, false}, {-1, 4, false}, {100000, 100000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
    std::unique_ptr<TBitmap> bmp = NewDibBitmap32(c.Width, c.Height);
    EXPECT_EQ(bmp->PixelFormat(), pf32bit);
    EXPECT_EQ(bmp->Empty(), !c.Made);
    EXPECT_EQ(bmp->Width(), c.Made ? c.Width : 0);
  }

  TForm form(nullptr);
  form.SetBounds(10, 20, 300, 200);
  // The bitmap takes the form's size, 300 x 200; its position plays no part.
  std::unique_ptr<TBitmap> ofForm = NewBitmap32ForForm(form);
  EXPECT_EQ(ofForm->PixelFormat(), pf32bit);
  EXPECT_EQ(ofForm->Width(), 300);
  EXPECT_EQ(ofForm->Height(), 200);

  TBitmap indexed;
  indexed.SetPixelFormat(pf4bit);
  indexed.SetSize(5, 4);
  // NewBitmapLike copies the format and the size, here 4-bit at 5 x 4.
  std::unique_ptr<TBitmap> like = NewBitmapLike(indexed);
  EXPECT_EQ(like->PixelFormat(), pf4bit);
  EXPECT_EQ(like->Width(), 5);
  EXPECT_EQ(like->Height(), 4);
}

TEST(ScratchBitmap, EachPartTakenStartsAsANewBitmapAndTheBitmapOnlyGrows) {
  // The value of a new pixel is read from a new 1 x 1 bitmap, so the test assumes no particular
  // value.
  const std::uint32_t fresh = PixelViewOf(*NewDibBitmap32(1, 1)).Pixel(0, 0);
  TScratchBitmap32 scratch;
  const auto paint = [](const TPixelView& part) {
    for (int y = 0; y < part.Height; ++y)
      for (int x = 0; x < part.Width; ++x) part.Pixel(x, y) = 0xFF123456u + x + y;
  };
  const auto startsFresh = [&](const TPixelView& part) {
    for (int y = 0; y < part.Height; ++y)
      for (int x = 0; x < part.Width; ++x)
        if (part.Pixel(x, y) != fresh) return false;
    return true;
  };
  // Each part is taken after the last one was painted all over, from the top-left corner.
  struct {
    int Width, Height, BitmapWidth, BitmapHeight;
    bool Reused;
  } cases[] = {{6, 4, 6, 4, false}, {6, 4, 6, 4, true}, {2, 3, 6, 4, true},
               {8, 1, 8, 4, false}, {1, 5, 8, 5, false}, {8, 5, 8, 5, true}};
  HBITMAP last = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
    const TPixelView part = scratch.Take(c.Width, c.Height);
    ASSERT_EQ(part.Width, c.Width);
    ASSERT_EQ(part.Height, c.Height);
    EXPECT_EQ(part.Bits, PixelViewOf(scratch.Bitmap()).Bits);
    EXPECT_EQ(scratch.Bitmap().Width(), c.BitmapWidth);
    EXPECT_EQ(scratch.Bitmap().Height(), c.BitmapHeight);
    EXPECT_EQ(scratch.Bitmap().Handle() == last, c.Reused);
    EXPECT_TRUE(startsFresh(part));
    last = scratch.Bitmap().Handle();
    paint(PixelViewOf(scratch.Bitmap()));
  }
  // A zero width gives an empty part.
  EXPECT_TRUE(scratch.Take(0, 3).Empty());
}

TEST(CopyBitmapContent, TakesFormatSizeAndEveryByte) {
  std::unique_ptr<TBitmap> source = Bitmap32(5, 3);
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(9, 9);
  // The 24-bit 9 x 9 target takes the source's 32-bit DIB format and 5 x 3 size, and every pixel,
  // alpha included.
  CopyBitmapContent(target, *source);
  ASSERT_EQ(target.PixelFormat(), pf32bit);
  ASSERT_EQ(target.HandleType(), bmDIB);
  ASSERT_EQ(target.Width(), 5);
  ASSERT_EQ(target.Height(), 3);
  TPixelView a = PixelViewOf(*source), b = PixelViewOf(target);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(b.Pixel(x, y), a.Pixel(x, y)) << x << ", " << y;
}

namespace {

// The icon's mask bits (set: left out) and colour pixels, read back through the system.
struct TIconParts {
  std::vector<std::vector<bool>> LeftOut;
  std::vector<std::vector<COLORREF>> Color;
};

// GetIconInfo hands back new mask and colour bitmaps, owned here by TBitmapHandle, which are read
// one pixel at a time through a memory DC. A white mask pixel means left out. If GetIconInfo
// fails, the parts come back empty, so callers assert the row count before indexing.
TIconParts SplitIcon(HICON icon, int width, int height) {
  TIconParts parts;
  ICONINFO info{};
  if (!::GetIconInfo(icon, &info)) return parts;
  TBitmapHandle mask(info.hbmMask), color(info.hbmColor);
  TDCHandle dc(::CreateCompatibleDC(nullptr));
  {
    TSelectGuard select(dc.Get(), mask.Get());
    for (int y = 0; y < height; ++y) {
      parts.LeftOut.emplace_back();
      for (int x = 0; x < width; ++x)
        parts.LeftOut.back().push_back(::GetPixel(dc.Get(), x, y) == RGB(255, 255, 255));
    }
  }
  TSelectGuard select(dc.Get(), color.Get());
  for (int y = 0; y < height; ++y) {
    parts.Color.emplace_back();
    for (int x = 0; x < width; ++x) parts.Color.back().push_back(::GetPixel(dc.Get(), x, y));
  }
  return parts;
}

// A bitmap of the format filled with one colour.
std::unique_ptr<TBitmap> PlainBitmap(TPixelFormat format, int width, int height, TColor fill) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(format);
  bmp->SetSize(width, height);
  bmp->Canvas()->Brush()->SetColor(fill);
  bmp->Canvas()->FillRect(TRect{0, 0, width, height});
  return bmp;
}

}  // namespace

// IconFromBitmap turns the 24-bit bitmap into 32-bit in place: fuchsia gets alpha 0 (0x00FF00FF),
// and green gets 0xFF008000, since clGreen is 0x008000. Only the fuchsia pixel is masked out. A
// bitmap without size gives no icon.
TEST(IconFromBitmap, FuchsiaOfAPlainBitmapIsLeftOut) {
  std::unique_ptr<TBitmap> plain = PlainBitmap(pf24bit, 3, 2, clGreen);
  plain->Canvas()->SetPixels(1, 0, clFuchsia);
  TIconHandle icon(IconFromBitmap(*plain, clWhite));
  ASSERT_TRUE(icon);

  // The bitmap itself became 32-bit: alpha 0 for fuchsia, 255 elsewhere.
  ASSERT_EQ(plain->PixelFormat(), pf32bit);
  TPixelView view = PixelViewOf(*plain);
  EXPECT_EQ(view.Pixel(1, 0), 0x00FF00FFu);
  EXPECT_EQ(view.Pixel(0, 0), 0xFF008000u);

  const TIconParts parts = SplitIcon(icon.Get(), 3, 2);
  ASSERT_EQ(parts.LeftOut.size(), 2u);
  EXPECT_TRUE(parts.LeftOut[0][1]);
  EXPECT_FALSE(parts.LeftOut[0][0]);
  EXPECT_FALSE(parts.LeftOut[1][2]);
  EXPECT_EQ(parts.Color[1][2], RGB(0, 128, 0));

  TBitmap empty;
  EXPECT_EQ(IconFromBitmap(empty, clWhite), nullptr);
}

// The key is the colour at 0,0, so all three green pixels are masked out, and the fuchsia at 2,2
// stays in the picture. Both 24-bit and 32-bit input end up 32-bit.
TEST(CreateIconFromBitmap, TopLeftColourIsLeftOutWhereverItIs) {
  // Green at the top-left and twice more; fuchsia is no key here.
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    std::unique_ptr<TBitmap> bmp = PlainBitmap(format, 5, 3, clRed);
    TCanvas* canvas = bmp->Canvas();
    for (TPoint p : {Point(0, 0), Point(3, 1), Point(4, 2)}) canvas->SetPixels(p.X, p.Y, clGreen);
    canvas->SetPixels(2, 2, clFuchsia);
    TIconHandle icon(CreateIconFromBitmap(*bmp));
    ASSERT_TRUE(icon) << format;
    EXPECT_EQ(bmp->PixelFormat(), pf32bit);

    const TIconParts parts = SplitIcon(icon.Get(), 5, 3);
    ASSERT_EQ(parts.LeftOut.size(), 3u);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool key = (x == 0 && y == 0) || (x == 3 && y == 1) || (x == 4 && y == 2);
        EXPECT_EQ(parts.LeftOut[y][x], key) << format << " at " << x << "," << y;
      }
    EXPECT_EQ(parts.Color[0][1], RGB(255, 0, 0));
    EXPECT_EQ(parts.Color[2][2], RGB(255, 0, 255)) << "fuchsia stays in the picture";
  }
}

// Transparent black (0x00000000) and opaque black (0xFF000000) share their RGB, yet only the
// corners, equal to the top-left value with its alpha, are left out.
TEST(CreateIconFromBitmap, KeyIsTheWholePixelAlphaIncluded) {
  // A soft glyph: the transparent corner's value, not its colour, is the key.
  std::unique_ptr<TBitmap> bmp = NewDibBitmap32(3, 1);
  TPixelView view = PixelViewOf(*bmp);
  view.Pixel(0, 0) = 0x00000000;
  view.Pixel(1, 0) = 0xFF000000;  // opaque black
  view.Pixel(2, 0) = 0x00000000;
  TIconHandle icon(CreateIconFromBitmap(*bmp));
  ASSERT_TRUE(icon);
  const TIconParts parts = SplitIcon(icon.Get(), 3, 1);
  ASSERT_EQ(parts.LeftOut.size(), 1u);
  EXPECT_TRUE(parts.LeftOut[0][0]);
  EXPECT_FALSE(parts.LeftOut[0][1]);
  EXPECT_TRUE(parts.LeftOut[0][2]);

  TBitmap empty;
  EXPECT_EQ(CreateIconFromBitmap(empty), nullptr);
}

// EmptyCacheInfo has no bitmap, X = -99, a fuchsia fill, and is not ready. CacheInfoFor places the
// target at offset 2,1 in the parent, so the transparent source pixel at 1,1 takes the parent's
// pixel at (1 + 2, 1 + 1) = 3,2.
TEST(CacheInfo, ReachesTheParentPixelsAtItsOffset) {
  EXPECT_EQ(EmptyCacheInfo.Bmp, nullptr);
  EXPECT_EQ(EmptyCacheInfo.X, -99);
  EXPECT_EQ(EmptyCacheInfo.FillColor, clFuchsia);
  EXPECT_FALSE(EmptyCacheInfo.Ready);
  EXPECT_FALSE(CacheViewOf(EmptyCacheInfo).Ready);

  // A transparent source pixel takes the parent's pixel under it.
  std::unique_ptr<TBitmap> parent = Bitmap32(6, 5);
  std::unique_ptr<TBitmap> target = NewDibBitmap32(3, 2), source = NewDibBitmap32(3, 2);
  PixelViewOf(*source).Pixel(1, 1) = 0x00FF00FF;
  TCacheInfo info = CacheInfoFor(parent.get(), 2, 1);
  EXPECT_TRUE(info.Ready);
  EXPECT_EQ(info.FillColor, clFuchsia);
  const TRect all{0, 0, 3, 2};
  BlendBitmapByAlpha(all, all, PixelViewOf(*target), PixelViewOf(*source), CacheViewOf(info), true,
                     clNone, 0, false);
  EXPECT_EQ(PixelViewOf(*target).Pixel(1, 1) & 0xFFFFFF, PixelViewOf(*parent).Pixel(3, 2) & 0xFFFFFF);
}
