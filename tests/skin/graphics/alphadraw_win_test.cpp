// Alpha drawing on canvases: soft edges blend into the background without a dark fringe at the
// picture's own size and stretched, colour and alpha stay together when stretched, the reflection
// lands below the picture; and the soft rounded tint.
#include "skin/graphics/alphadraw_win.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/utils_win.h"
#include "ui/dib_surface.h"

namespace {

using TPixelFunc = std::function<std::uint32_t(int x, int y)>;

std::unique_ptr<TBitmap> Picture32(int width, int height, const TPixelFunc& pixel) {
  std::unique_ptr<TBitmap> bmp = NewDibBitmap32(width, height);
  TPixelView view = PixelViewOf(*bmp);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) view.Pixel(x, y) = pixel(x, y);
  return bmp;
}

void FillSurface(TDibSurface& surface, const TPixelFunc& pixel) {
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x) surface.Raw(x, y) = pixel(x, y);
}

// A logo's soft edge: the colour is a function of the alpha, and fully transparent pixels are
// black, as pictures with straight alpha usually store them.
std::uint32_t EdgeColor(std::uint32_t alpha) {
  return alpha == 0 ? 0 : 0x00E60000u | alpha << 8 | (255 - alpha);
}
std::uint32_t SoftPixel(std::uint32_t alpha) { return alpha << 24 | EdgeColor(alpha); }

// Source over background by the source's alpha, colour bytes only.
std::uint32_t Over(std::uint32_t background, std::uint32_t source) {
  std::uint32_t a = source >> 24, result = 0;
  for (int shift = 0; shift < 24; shift += 8)
    result |= BlendByte(background >> shift & 0xFF, source >> shift & 0xFF, a) << shift;
  return result;
}

constexpr std::uint32_t Background = 0x002878C8;

}  // namespace

TEST(DrawBitmapAlphaStretched, SoftEdgesBlendWithoutDarkFringeAtOwnSizeAndScaled) {
  // Alpha rises from 0 at the border to 255 inside, in steps of 51.
  const int w = 12, h = 10;
  auto alphaAt = [&](int x, int y) {
    int d = std::min({x, y, w - 1 - x, h - 1 - y});
    return static_cast<std::uint32_t>(std::min(d * 51, 255));
  };
  std::unique_ptr<TBitmap> logo = Picture32(w, h, [&](int x, int y) { return SoftPixel(alphaAt(x, y)); });
  for (int scale : {1, 3}) {
    SCOPED_TRACE(scale);
    TDibSurface surface(w * scale + 4, h * scale + 4);
    FillSurface(surface, [](int, int) { return Background; });
    DrawBitmapAlphaStretched(surface.Canvas(), *logo, TRect{2, 2, 2 + w * scale, 2 + h * scale}, false);

    // The same composite by the system's premultiplied "over" as the reference.
    TDibSurface reference(w * scale, h * scale);
    FillSurface(reference, [](int, int) { return Background; });
    std::unique_ptr<TBitmap> premultiplied = Picture32(w * scale, h * scale, [&](int x, int y) {
      std::uint32_t a = alphaAt(x / scale, y / scale), c = EdgeColor(a), p = a << 24;
      for (int shift = 0; shift < 24; shift += 8) p |= ((c >> shift & 0xFF) * a + 127) / 255 << shift;
      return p;
    });
    ::AlphaBlend(reference.DC(), 0, 0, w * scale, h * scale, premultiplied->Canvas()->Handle(), 0, 0,
                 w * scale, h * scale, InitBlendFunction(255));

    for (int y = 0; y < h * scale; ++y)
      for (int x = 0; x < w * scale; ++x) {
        SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
        std::uint32_t drawn = surface.Raw(x + 2, y + 2) & 0xFFFFFF;
        ASSERT_EQ(drawn, Over(Background, SoftPixel(alphaAt(x / scale, y / scale))));
        std::uint32_t expected = reference.Raw(x, y);
        for (int shift = 0; shift < 24; shift += 8)
          ASSERT_NEAR(drawn >> shift & 0xFF, expected >> shift & 0xFF, 2);
      }
    // Nothing is painted around the rectangle.
    EXPECT_EQ(surface.Raw(1, 1), Background);
    EXPECT_EQ(surface.Raw(w * scale + 2, h * scale + 2), Background);
  }
}

TEST(DrawBitmapAlphaStretched, StretchingToAnOddSizeKeepsEachColourWithItsAlpha) {
  // The logo's size drawn into the image control's: every pixel drawn must be some source
  // pixel's colour over the background by that same pixel's alpha.
  std::unique_ptr<TBitmap> logo = Picture32(164, 190, [](int x, int y) {
    return SoftPixel(static_cast<std::uint32_t>(x * 7 + y * 13) % 256);
  });
  std::set<std::uint32_t> possible;
  for (std::uint32_t a = 0; a < 256; ++a) possible.insert(Over(Background, SoftPixel(a)));
  TDibSurface surface(201, 153);
  FillSurface(surface, [](int, int) { return Background; });
  DrawBitmapAlphaStretched(surface.Canvas(), *logo, TRect{0, 0, 201, 153}, true);
  int mismatches = 0;
  for (int y = 0; y < 153; ++y)
    for (int x = 0; x < 201; ++x) mismatches += possible.count(surface.Raw(x, y) & 0xFFFFFF) == 0;
  EXPECT_EQ(mismatches, 0);
}

TEST(DrawBitmapAlphaStretched, ReflectionBelowAPictureAtItsOwnSize) {
  const int w = 6, h = 20;
  std::unique_ptr<TBitmap> picture = Picture32(w, h, [](int x, int y) {
    return static_cast<std::uint32_t>(0x40000000u * (x % 4) | 0x00FF0000u | (y * 12) << 8 | x * 40);
  });
  auto background = [](int x, int y) { return static_cast<std::uint32_t>(x * 0x010307 + y * 0x070301); };

  // Own size: the rectangle's rows by alpha, then h div 2 rows with the reflection of the alpha
  // routine (the first of them untouched).
  TDibSurface surface(12, 40);
  FillSurface(surface, background);
  DrawBitmapAlphaStretched(surface.Canvas(), *picture, TRect{3, 0, 3 + w, h}, true);
  TPixelBuffer expected = NewBitmap32(w, h + h / 2);
  for (int y = 0; y < h + h / 2; ++y)
    for (int x = 0; x < w; ++x) expected.Pixel(x, y) = background(x + 3, y);
  const TRect all{0, 0, w, h};
  BlendBitmapByAlpha(all, all, expected.View(), PixelViewOf(*picture), EmptyCacheView, false, clNone, 0, true);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 12; ++x) {
      bool inside = x >= 3 && x < 3 + w && y < h + h / 2;
      ASSERT_EQ(surface.Raw(x, y), inside ? expected.Pixel(x - 3, y) : background(x, y)) << x << ", " << y;
    }
  EXPECT_NE(surface.Raw(4, h + 2), background(4, h + 2));  // the reflection shows

  // Scaled: the rows below keep the canvas's pixels.
  TDibSurface scaled(12, 40);
  FillSurface(scaled, background);
  DrawBitmapAlphaStretched(scaled.Canvas(), *picture, TRect{0, 0, 12, h}, true);
  for (int y = h; y < 40; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(scaled.Raw(x, y), background(x, y)) << x << ", " << y;
}

TEST(DrawBitmapAlphaStretched, BitmapsOfOtherFormatsDrawPlainly) {
  TBitmap plain;
  plain.SetPixelFormat(pf24bit);
  plain.SetSize(2, 2);
  plain.Canvas()->SetPixels(0, 0, clRed);
  plain.Canvas()->SetPixels(1, 1, clBlue);
  TDibSurface surface(6, 6);
  DrawBitmapAlphaStretched(surface.Canvas(), plain, TRect{1, 1, 5, 5}, true);
  EXPECT_EQ(surface.Picture({{clRed, 'r'}, {clBlue, 'b'}, {clWhite, '.'}}),
            Rows({"......", ".rr...", ".rr...", "...bb.", "...bb.", "......"}));
}

TEST(PaintSoftRoundRect, TintFadesFromTheEdgeToTheMiddle) {
  auto background = [](int x, int y) { return static_cast<std::uint32_t>(0x80000000u | (x * 8) << 16 | (y * 9) << 8 | 0x40); };
  std::unique_ptr<TBitmap> bmp = Picture32(30, 24, background);
  const TRect r{2, 3, 28, 21};
  PaintSoftRoundRect(*bmp, r, 40, clBlue, 4, 6);
  TPixelView view = PixelViewOf(*bmp);
  // Outside the rectangle and on its outer ring nothing changes; alpha never does.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 30; ++x) {
      bool outside = x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom;
      if (outside) {
        ASSERT_EQ(view.Pixel(x, y), background(x, y));
      }
      ASSERT_EQ(view.Pixel(x, y) >> 24, 0x80u);
    }
  for (int shift = 0; shift < 24; shift += 8)
    EXPECT_NEAR(view.Pixel(2, 12) >> shift & 0xFF, background(2, 12) >> shift & 0xFF, 1);
  // The middle keeps 40 per cent of the bitmap (mask grey 102) and takes the colour for the rest.
  const std::uint32_t d = background(15, 12);
  EXPECT_EQ(view.Pixel(15, 12) & 0xFF, BlendByte(255, d & 0xFF, 102));
  EXPECT_EQ(view.Pixel(15, 12) >> 16 & 0xFF, BlendByte(0, d >> 16 & 0xFF, 102));
  // From the edge inward the blue grows ring by ring.
  std::uint32_t previous = 0;
  for (int x = 2; x <= 7; ++x) {
    std::uint32_t blue = view.Pixel(x, 12) & 0xFF;
    EXPECT_GE(blue, previous) << x;
    previous = blue;
  }
  EXPECT_GT(previous, 0x40u);

  // At 100 per cent every colour byte stays within one of what it was.
  std::unique_ptr<TBitmap> kept = Picture32(30, 24, background);
  PaintSoftRoundRect(*kept, r, 100, clBlue, 4, 6);
  TPixelView keptView = PixelViewOf(*kept);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 30; ++x)
      for (int shift = 0; shift < 32; shift += 8)
        ASSERT_NEAR(keptView.Pixel(x, y) >> shift & 0xFF, background(x, y) >> shift & 0xFF, 1);
}
