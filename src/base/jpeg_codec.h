// JPEG data to rows of samples and back through libjpeg. The library's fatal errors, and its
// warnings about damaged data, become EJPEG exceptions instead of ending the process.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/exceptions.h"
#include "base/ustring.h"

VELMORA_EXCEPTION(EJPEG, EInvalidGraphic);

struct TJpegPixels {
  int Width = 0;
  int Height = 0;
  // 3: blue, green, red bytes per pixel; 1: indices into ColorMap.
  int BytesPerPixel = 3;
  std::vector<std::array<Byte, 3>> ColorMap;  // red, green, blue
  // Top-down rows of Stride bytes (a multiple of four).
  int Stride = 0;
  std::vector<Byte> Rows;
};

// With `indexed`, colour pictures are reduced to at most 256 colours and grey ones give their
// 256 grey levels as indices.
TJpegPixels DecodeJpeg(const Bytes& data, bool indexed);
// Baseline JPEG of blue, green, red rows; `quality` 1 to 100.
Bytes EncodeJpeg(const Byte* firstRow, std::ptrdiff_t stride, int width, int height, int quality);
