// A white 32-bit DIB with a canvas attached, for pixel tests: read pixels in colour order and
// render areas as rows of characters so that expected shapes can be written out as pictures.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/gdi_handles.h"

class TDibSurface {
 public:
  TDibSurface(int width, int height) : FWidth(width), FHeight(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row y at FBits + y * width
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    FBitmap.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    FBits = static_cast<std::uint32_t*>(bits);
    std::fill(FBits, FBits + width * height, 0x00FFFFFFu);
    FDC.Reset(::CreateCompatibleDC(nullptr));
    FOld = ::SelectObject(FDC.Get(), FBitmap.Get());
    FCanvas.SetHandle(FDC.Get());
  }
  ~TDibSurface() {
    FCanvas.SetHandle(nullptr);
    ::SelectObject(FDC.Get(), FOld);
  }

  TCanvas& Canvas() { return FCanvas; }
  HDC DC() const { return FDC.Get(); }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

  // The raw 32-bit value: 0xAARRGGBB.
  std::uint32_t& Raw(int x, int y) {
    ::GdiFlush();
    return FBits[y * FWidth + x];
  }
  // In colour order (0x00BBGGRR), alpha dropped.
  TColor Pixel(int x, int y) {
    std::uint32_t v = Raw(x, y);
    return TColor(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
  }
  // One character per pixel of `area`, rows joined by '\n'; colours not in `legend` show as '?'.
  std::string Picture(const TRect& area, const std::map<TColor, char>& legend) {
    std::string text;
    for (int y = area.Top; y < area.Bottom; ++y) {
      if (y > area.Top) text += '\n';
      for (int x = area.Left; x < area.Right; ++x) {
        auto it = legend.find(Pixel(x, y));
        text += it == legend.end() ? '?' : it->second;
      }
    }
    return text;
  }
  std::string Picture(const std::map<TColor, char>& legend) {
    return Picture(Rect(0, 0, FWidth, FHeight), legend);
  }
  // How many pixels of `area` have `color`.
  int Count(const TRect& area, TColor color) {
    int n = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x) n += Pixel(x, y) == color;
    return n;
  }

 private:
  int FWidth;
  int FHeight;
  TBitmapHandle FBitmap;
  std::uint32_t* FBits = nullptr;
  TDCHandle FDC;
  HGDIOBJ FOld = nullptr;
  TCanvas FCanvas;
};

// Rows of a picture written one string per row.
inline std::string Rows(std::initializer_list<const char*> rows) {
  std::string text;
  for (const char* row : rows) {
    if (!text.empty()) text += '\n';
    text += row;
  }
  return text;
}
