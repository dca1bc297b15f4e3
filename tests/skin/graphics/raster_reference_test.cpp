// The rasteriser against reference pictures drawn by an independent renderer (made by
// tools/raster_references.py): lines of four widths at every 15 degrees and at half-pixel
// offsets, linear and four-corner gradients, and bilinear rescales, each within 2 levels.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>

#include "skin/graphics/rasterizer.h"

namespace {

// A PAM picture (RGB_ALPHA) as 0xAARRGGBB pixels.
TPixelBuffer ReadPam(const std::string& name) {
  // Header lines are read until ENDHDR, and only WIDTH and HEIGHT are used. Each pixel then
  // follows as R, G, B, A bytes, repacked into 0xAARRGGBB. A short or missing file leaves the
  // stream not good, which the expectation reports by name.
  std::ifstream in(std::string(VELMORA_TEST_DATA) + "/raster/" + name, std::ios::binary);
  std::string line, key;
  int width = 0, height = 0;
  while (std::getline(in, line) && line != "ENDHDR") {
    std::istringstream fields(line);
    fields >> key;
    if (key == "WIDTH") fields >> width;
    if (key == "HEIGHT") fields >> height;
  }
  TPixelBuffer picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char rgba[4];
      in.read(reinterpret_cast<char*>(rgba), 4);
      picture.Pixel(x, y) = std::uint32_t(rgba[3]) << 24 | std::uint32_t(rgba[0]) << 16 |
                            std::uint32_t(rgba[1]) << 8 | rgba[2];
    }
  EXPECT_TRUE(in.good()) << name;
  return picture;
}

TPixelBuffer White(int width, int height) {
  TPixelBuffer picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.Pixel(x, y) = 0xFFFFFFFF;
  return picture;
}

// The largest difference of a colour channel over (left, top)-(right, bottom), exclusive.
int MaxColourDifference(TPixelBuffer& ours, int ox, int oy, TPixelBuffer& reference, TRect area) {
  int worst = 0;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      for (int shift : {0, 8, 16}) {
        int a = int((ours.Pixel(x - ox, y - oy) >> shift) & 0xFF);
        int b = int((reference.Pixel(x, y) >> shift) & 0xFF);
        worst = std::max(worst, std::abs(a - b));
      }
  return worst;
}

}  // namespace

TEST(RasterReference, LinesOfEveryWidthAngleAndOffset) {
  for (auto [width, name] : {std::pair{1.0f, "lines_w1.pam"}, {1.5f, "lines_w1_5.pam"},
                             {2.0f, "lines_w2.pam"}, {3.0f, "lines_w3.pam"}}) {
    TPixelBuffer reference = ReadPam(name);
    ASSERT_EQ(reference.Width(), 192);
    TPixelBuffer ours = White(192, 144);
    for (int i = 0; i < 48; ++i) {
      const double angle = 15 * (i % 24) * std::numbers::pi / 180;
      const double offset = i >= 24 ? 0.5 : 0.0;
      const double cx = (i % 8) * 24 + 12 + offset, cy = (i / 8) * 24 + 12 + offset;
      const double dx = 8 * std::cos(angle), dy = 8 * std::sin(angle);
      DrawSmoothLine(ours.View(), 0xC85A28, float(cx - dx), float(cy - dy), float(cx + dx),
                     float(cy + dy), width);
    }
    EXPECT_LE(MaxColourDifference(ours, 0, 0, reference, {0, 0, 192, 144}), 2) << name;
  }
}

TEST(RasterReference, LinearAndFourCornerGradients) {
  TPixelBuffer reference = ReadPam("gradients.pam");
  TPixelBuffer ours = White(64, 48);
  FillLinearGradientH(ours.View(), {2, 2, 30, 14}, 0xFFC8140A, 0xFF0078FA, 2, 2, 28, 12);
  FillLinearGradientV(ours.View(), {34, 2, 62, 42}, 0xFF64C800, 0xFF3200C8, 34, 2, 28, 40);
  // The horizontal gradient is checked over the top 18 rows, and the vertical one over column 34
  // onward.
  EXPECT_LE(MaxColourDifference(ours, 0, 0, reference, {0, 0, 64, 18}), 2);
  EXPECT_LE(MaxColourDifference(ours, 0, 0, reference, {34, 0, 64, 48}), 2);

  TPixelBuffer corners = ReadPam("four_corners.pam");
  TPixelBuffer path = White(32, 48);
  FillPathGradient(path.View(), {2, 18, 30, 46}, {TPoint{2, 18}, {30, 18}, {30, 46}, {2, 46}},
                   {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF000000}, 2, 18, 28, 28, 0xFFFFFFFF);
  // The triangles inside; the outermost ring is where the reference's path edge runs through
  // the pixels themselves.
  EXPECT_LE(MaxColourDifference(path, 0, 0, corners, {3, 19, 29, 45}), 2);
}

TEST(RasterReference, BilinearRescales) {
  TPixelBuffer source = ReadPam("rescale_source.pam");
  TPixelBuffer reference = ReadPam("rescales.pam");
  // The reference holds both results side by side, the second starting at column 24, so left is
  // where each result sits in it. The same 8 x 6 source area is enlarged to 21 x 15 and shrunk to
  // 5 x 4.
  for (auto [left, w, h] : {std::tuple{0, 21, 15}, {24, 5, 4}}) {
    TPixelBuffer ours(w, h);
    StretchBitmapSmooth(ours.View(), source.View(), 0, 0, 8, 6);
    EXPECT_LE(MaxColourDifference(ours, left, 0, reference, {left, 0, left + w, h}), 2) << w;
  }
}
