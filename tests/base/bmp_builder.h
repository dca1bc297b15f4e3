// BMP files written field by field for tests, independently of the writer under test, so that
// loading, saving and damaged variants can be made from a readable description.
#pragma once

#include <cstdint>
#include <vector>

#include "base/ustring.h"

struct TBmpBuilder {
  int HeaderSize = 40;  // 12 (OS/2), 40, 108 or 124
  int Width = 2;
  int Height = 2;  // negative for top-down rows
  int Bits = 24;
  std::uint32_t Compression = 0;
  std::vector<std::uint32_t> Masks;    // after a 40-byte header, or inside a longer one
  std::vector<std::uint32_t> Palette;  // 0x00RRGGBB
  std::uint32_t ClrUsed = 0;
  std::int32_t PelsPerMeter = 0;
  Bytes Pixels;  // rows as stored, padded to four bytes

  Bytes Build() const {
    Bytes info;
    auto u16 = [&](std::uint32_t v) {
      info += static_cast<Byte>(v);
      info += static_cast<Byte>(v >> 8);
    };
    auto u32 = [&](std::uint32_t v) {
      u16(v & 0xFFFF);
      u16(v >> 16);
    };
    u32(HeaderSize);
    if (HeaderSize == 12) {
      u16(Width);
      u16(Height);
      u16(1);
      u16(Bits);
    } else {
      u32(Width);
      u32(static_cast<std::uint32_t>(Height));
      u16(1);
      u16(Bits);
      u32(Compression);
      u32(static_cast<std::uint32_t>(Pixels.size()));
      u32(PelsPerMeter);
      u32(PelsPerMeter);
      u32(ClrUsed);
      u32(0);
      for (std::uint32_t m : Masks) u32(m);
      while (static_cast<int>(info.size()) < HeaderSize) info += Byte{0};
    }
    for (std::uint32_t c : Palette) {
      info += static_cast<Byte>(c);
      info += static_cast<Byte>(c >> 8);
      info += static_cast<Byte>(c >> 16);
      if (HeaderSize != 12) info += Byte{0};
    }
    Bytes file;
    std::uint32_t offBits = 14 + static_cast<std::uint32_t>(info.size());
    std::uint32_t size = offBits + static_cast<std::uint32_t>(Pixels.size());
    Byte head[14] = {'B', 'M', static_cast<Byte>(size), static_cast<Byte>(size >> 8),
                     static_cast<Byte>(size >> 16), static_cast<Byte>(size >> 24), 0, 0, 0, 0,
                     static_cast<Byte>(offBits), static_cast<Byte>(offBits >> 8), 0, 0};
    file.append(head, 14);
    file += info;
    file += Pixels;
    return file;
  }
};
