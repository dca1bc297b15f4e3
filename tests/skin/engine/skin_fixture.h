// Skins built in memory for the engine's tests: a content whose scale and shadow switch the
// test sets, and the skin maker's pictures read as 32-bit buffers.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "base/streams.h"
#include "skin/engine/skindata.h"
#include "base/pngdecoder.h"

class TTestSkin : public TacSkinContent {
 public:
  std::int32_t Scale = 0;
  bool Shadows = false;
  std::int32_t GetScale() const override { return Scale; }
  bool ShadowsInEffect() const override { return Shadows; }
};

// The whole file (nothing when it cannot be read) in one read: copied a byte at a time, as the
// tests' unoptimised code does it, the reads were a twentieth of the engine tests' time.
inline Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  Bytes data(static_cast<std::size_t>(in.tellg()), 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}

// A picture of the test skins (build/<config>/skins/<skin>/<name>) or of resources/skin.
inline std::string TestSkinFile(const std::string& skin, const std::string& name) {
  return std::string(VELMORA_TEST_SKINS) + "/" + skin + "/" + name;
}
inline std::string LibraryPictureFile(const std::string& name) {
  return std::string(VELMORA_RESOURCES) + "/skin/" + name;
}
// A path of the tests as the skin library's functions take it.
inline String Native(const std::string& path) { return AsciiToString(path); }

inline TPixelBuffer LoadPng(const std::string& path) {
  Bytes data = ReadFileBytes(path);
  TBytesStream stream(data);
  TPngDecoder png;
  return png.LoadBitmap32(stream, false);
}

// The maker's master bitmaps are 24-bit, bottom-up; pixels come out opaque.
inline TPixelBuffer LoadBmp24(const std::string& path) {
  Bytes data = ReadFileBytes(path);
  auto le32 = [&](std::size_t at) {
    return static_cast<std::int32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                     static_cast<std::uint32_t>(data[at + 3]) << 24);
  };
  const std::int32_t offset = le32(10), width = le32(18), height = le32(22);
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  TPixelBuffer out(width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    const Byte* row = data.data() + offset + (height - 1 - y) * stride;
    for (std::int32_t x = 0; x < width; ++x)
      out.Pixel(x, y) = 0xFF000000u | row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
  }
  return out;
}

inline std::shared_ptr<TPixelBuffer> Shared(TPixelBuffer buffer) {
  return std::make_shared<TPixelBuffer>(std::move(buffer));
}
