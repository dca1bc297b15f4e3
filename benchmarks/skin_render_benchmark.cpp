// A button's skin painted into its 240 x 32 cache ROUNDS times: a texture under a vertical
// gradient, and a masked nine-part border over them. Beside it, benchmarks/skin_render_reference.c
// paints the same picture with cairo (benchmarks/skin_render_benchmark.sh runs both).
// Usage: skin_render_benchmark [ROUNDS]
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "skin/engine/sectionpainters.h"
#include "skin/engine/skindata.h"
#include "skin/graphics/alphablend.h"

namespace {

class TBenchSkin : public TacSkinContent {
 public:
  std::int32_t GetScale() const override { return 0; }
  bool ShadowsInEffect() const override { return false; }
};

// The master bitmap: a 16 x 16 texture at (0, 0) and a 12 x 12 border at (16, 0) whose mask
// (black opaque, white clear, grey between) lies below it.
void PaintMasterBitmap(TPixelBuffer& m) {
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 16; ++x)
      m.Pixel(x, y) = (x / 4 + y / 4) % 2 ? 0xFF6080A0u : 0xFFC0C8D0u;
  for (std::int32_t y = 0; y < 12; ++y)
    for (std::int32_t x = 0; x < 12; ++x) {
      const bool edge = x < 4 || x >= 8 || y < 4 || y >= 8;
      m.Pixel(16 + x, y) = edge ? 0xFF203040u : 0xFFFFFFFFu;
      // Rounded corners: the outermost corner pixels clear, their neighbours half.
      const std::int32_t cx = x < 6 ? x : 11 - x, cy = y < 6 ? y : 11 - y;
      const std::uint32_t mask = cx + cy == 0 ? 0xFFFFFFFFu : cx + cy == 1 ? 0xFF808080u : edge ? 0xFF000000u : 0xFFFFFFFFu;
      m.Pixel(16 + x, 12 + y) = mask;
    }
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 20000;
  TBenchSkin skin;
  skin.MasterBitmap = TPixelBuffer(32, 24);
  PaintMasterBitmap(skin.MasterBitmap);
  const std::int32_t section = skin.AddNewSection(u"BUTTON", -1, 0, 0x808080, 0, 3);
  TsGeneralData& g = skin.gd[section];
  g.ImgTL = g.ImgTR = g.ImgBL = g.ImgBR = -1;
  const std::int32_t texture = skin.MakeNewItem(section, u"TEXTURE", u"BUTTON", itisaTexture,
                                                TRect{0, 0, 16, 16}, 1, 0, 0);
  skin.ma[texture].Width = skin.ma[texture].Height = 16;
  const std::int32_t border = skin.MakeNewItem(section, u"BORDERS", u"BUTTON", itisaBorder,
                                               TRect{16, 0, 28, 24}, 1, 0, 1);
  TsMaskData& b = skin.ma[border];
  b.Width = b.Height = 12;
  b.WL = b.WT = b.WR = b.WB = 4;
  g.BorderIndex = border;
  for (TsGenState& s : g.Props) {
    s.TextureIndex = texture;
    s.ImagePercent = 40;
    s.GradientPercent = 60;
    s.GradientArray = {TsGradPoint{0, 0, 0xE0C0A0, 0}, TsGradPoint{1, 0, 0x604020, 100}};
  }
  TControlSkinLook look;
  look.SkinIndex = section;
  look.BorderIndex = border;
  TPixelBuffer cache(240, 32);
  std::uint64_t sum = 0;
  for (int i = 0; i < rounds; ++i) {
    RenderControlSkin(look, EmptyCacheView, 0, TRect{0, 0, 240, 32}, TPoint{}, cache.View(), true, &skin);
    sum += cache.Pixel(i % 240, 16);
  }
  std::printf("%d rounds, checksum %llu\n", rounds, static_cast<unsigned long long>(sum));
  return 0;
}
