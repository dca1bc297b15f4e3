// Mini-HTML drawn into bitmaps in Liberation Mono at -13: references, dropped and empty tags draw
// exactly the plain text; FONT colours only its own run; alpha text writes coverage into alpha.
#include "skin/engine/minihtml_win.h"

#include <gtest/gtest.h>

#include "skin/graphics/bitmaps_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"

namespace {

// Every bitmap in these tests is W x H; the last test probes (W - 1, H - 1) as a pixel the short
// text never reaches.
constexpr std::int32_t W = 160, H = 24;

// Both renderings in a comparison start from this same canvas: white, with black Liberation Mono
// at height -13. Because of that, the HTML output and a plain TextOut can be compared pixel for
// pixel.
std::unique_ptr<TBitmap> MonoBitmap() {
  auto bmp = NewDibBitmap32(W, H);
  bmp->Canvas()->Brush()->SetColor(0xFFFFFF);
  bmp->Canvas()->FillRect(TRect{0, 0, W, H});
  bmp->Canvas()->Font()->SetName(u"Liberation Mono");
  bmp->Canvas()->Font()->SetHeight(-13);
  bmp->Canvas()->Font()->SetColor(0x000000);
  return bmp;
}

// Masks each pixel to its low 24 bits so only colour is compared; whatever either path leaves in
// the top byte is ignored. Pixels come out row by row from the top.
std::vector<std::uint32_t> HtmlPixelsOf(TBitmap& bmp) {
  TPixelView v = PixelViewOf(bmp);
  std::vector<std::uint32_t> out;
  for (std::int32_t y = 0; y < v.Height; ++y)
    for (std::int32_t x = 0; x < v.Width; ++x) out.push_back(v.Pixel(x, y) & 0xFFFFFF);
  return out;
}

// Draws text from the bitmap's origin through TsHtml on a canvas wrapping bmp and returns the
// HTMLText result. The FONT test reads that result's Right and Bottom as the drawn extent.
TRect RenderHtml(TBitmap& bmp, StringView text, bool alpha = false) {
  TacBitmapHtmlCanvas canvas(bmp);
  TsHtml html;
  html.AlphaChannel = alpha;
  html.Init(&canvas, text, TRect{}, -1, -1);
  TacLinks links;
  return html.HTMLText(links, false);
}

TEST(MiniHtmlDrawing, MarkupDrawsExactlyAsItsPlainText) {
  const struct {
    const char16_t* html;
    const char16_t* plain;
  } cases[] = {
      {u"&lt;&amp;&amp;", u"<&&"},
      {u"&eacute;&EACUTE;&#233;", u"\u00e9\u00e9\u00e9"},
      {u"a&#999;b &eacute x", u"a&#999;b &eacute x"},
      {u"one<two", u"onetwo"},
      {u"</A>x", u"x"},
  };
  // Cases: named, upper-case and numeric references decode, an unknown number and a reference with
  // no semicolon stay literal, a lone '<' vanishes with the rest kept, and a stray closing tag
  // draws nothing.
  for (const auto& c : cases) {
    auto html = MonoBitmap();
    RenderHtml(*html, c.html);
    auto plain = MonoBitmap();
    // A clear brush makes TextOut draw glyphs only, without filling their cells with the brush
    // colour.
    plain->Canvas()->Brush()->SetStyle(bsClear);
    plain->Canvas()->TextOut(0, 0, c.plain);
    EXPECT_EQ(HtmlPixelsOf(*html), HtmlPixelsOf(*plain)) << StringToUtf8(c.html);
    // Without this check, a renderer that drew nothing would pass: both bitmaps would stay all
    // white and compare equal.
    EXPECT_NE(HtmlPixelsOf(*html), HtmlPixelsOf(*MonoBitmap()));
  }
}

TEST(MiniHtmlDrawing, FontTagsColourAndSizeOnlyTheirOwnRun) {
  auto bmp = MonoBitmap();
  // The font is monospaced, so character positions become pixels: the test takes "ab" to end at 2
  // * charWidth and "ef" to fill the last 2 * charWidth of the extent.
  const std::int32_t charWidth = bmp->Canvas()->TextWidth(u"x");
  const TRect extent = RenderHtml(*bmp, u"<B>ab<FONT COLOR=RED SIZE=+2>cd</FONT>ef</B>");
  auto plain = MonoBitmap();
  // SIZE=+2 makes the red run taller than one line of the base font, so the extent's bottom must
  // exceed a plain 'X'.
  EXPECT_GT(extent.Bottom, plain->Canvas()->TextHeight(u"X"));
  TPixelView v = PixelViewOf(*bmp);
  // These start outside any column so that the first red pixel sets both.
  std::int32_t redLeft = W, redRight = -1;
  bool blackAfter = false;
  for (std::int32_t y = 0; y < H; ++y)
    for (std::int32_t x = 0; x < W; ++x) {
      const std::uint32_t p = v.Pixel(x, y) & 0xFFFFFF;
      // Only pure red counts; antialiased edge pixels blended with the white background are not
      // red and are skipped.
      if (p == 0xFF0000) redLeft = std::min(redLeft, x), redRight = std::max(redRight, x);
      // Black inside the last two character cells shows that the colour went back to black after
      // </FONT>.
      if (p == 0 && x >= extent.Right - 2 * charWidth) blackAfter = true;
    }
  // The red run must start where "ab" ends and stop before "ef" begins.
  EXPECT_GE(redLeft, 2 * charWidth);
  EXPECT_LT(redRight, extent.Right - 2 * charWidth);
  EXPECT_TRUE(blackAfter);
}

TEST(MiniHtmlDrawing, AlphaTextWritesItsCoverageIntoTransparentPixels) {
  // Every pixel is zeroed, alpha included, so any alpha found afterwards was written by the text.
  auto bmp = NewDibBitmap32(W, H);
  TPixelView v = PixelViewOf(*bmp);
  for (std::int32_t y = 0; y < H; ++y)
    for (std::int32_t x = 0; x < W; ++x) v.Pixel(x, y) = 0;
  bmp->Canvas()->Font()->SetName(u"Liberation Mono");
  bmp->Canvas()->Font()->SetHeight(-13);
  // As a TColor 0x0000FF is red; in the ARGB pixels read below, red sits in bits 16 to 23.
  bmp->Canvas()->Font()->SetColor(0x0000FF);
  RenderHtml(*bmp, u"Tx&amp;", true);
  // A pixel qualifies when alpha is at least 254, red at least 250, green 0 and blue below 8
  // (green and blue share the low 16 bits, which must be under 8).
  bool opaqueRed = false;
  for (std::int32_t y = 0; y < H; ++y)
    for (std::int32_t x = 0; x < W; ++x)
      if (const std::uint32_t p = v.Pixel(x, y); p >> 24 >= 254 && ((p >> 16) & 0xFF) >= 250 && (p & 0xFFFF) < 8)
        opaqueRed = true;
  EXPECT_TRUE(opaqueRed);
  // The far corner lies outside the text and must stay all zero: alpha is written only where
  // glyphs cover.
  EXPECT_EQ(v.Pixel(W - 1, H - 1), 0u);
}

}  // namespace
