// Value types shared by every layer that paints: points, rectangles and colours. Portable, so
// that the pixel routines below the GDI classes build and run in the host configuration too.
#pragma once

#include <cstdint>

// Right and Bottom are exclusive; a point often carries a size (X = width, Y = height).
struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// A width (cx) and a height (cy), as text extents come.
struct TSize {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

constexpr TPoint Point(std::int32_t x, std::int32_t y) { return {x, y}; }
constexpr TRect Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  return {left, top, right, bottom};
}
constexpr TRect Bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return {left, top, left + width, top + height};
}

// 0x00BBGGRR: red in the low byte. A value of the form 0xFF0000xx names system colour xx and is
// resolved by ColorToRGB (ui/colors.h); clNone and clDefault are special values.
using TColor = std::uint32_t;

constexpr TColor clNone = TColor(0x1FFFFFFF);
constexpr TColor clDefault = TColor(0x20000000);

constexpr TColor clBlack = TColor(0x000000);
constexpr TColor clMaroon = TColor(0x000080);
constexpr TColor clGreen = TColor(0x008000);
constexpr TColor clOlive = TColor(0x008080);
constexpr TColor clNavy = TColor(0x800000);
constexpr TColor clPurple = TColor(0x800080);
constexpr TColor clTeal = TColor(0x808000);
constexpr TColor clGray = TColor(0x808080);
constexpr TColor clSilver = TColor(0xC0C0C0);
constexpr TColor clRed = TColor(0x0000FF);
constexpr TColor clLime = TColor(0x00FF00);
constexpr TColor clYellow = TColor(0x00FFFF);
constexpr TColor clBlue = TColor(0xFF0000);
constexpr TColor clFuchsia = TColor(0xFF00FF);
constexpr TColor clAqua = TColor(0xFFFF00);
constexpr TColor clWhite = TColor(0xFFFFFF);
constexpr TColor clMoneyGreen = TColor(0xC0DCC0);
constexpr TColor clSkyBlue = TColor(0xF0CAA6);
constexpr TColor clCream = TColor(0xF0FBFF);
constexpr TColor clMedGray = TColor(0xA4A0A0);

constexpr TColor clSystemColor = TColor(0xFF000000);
constexpr TColor clScrollBar = TColor(clSystemColor | 0);
constexpr TColor clBackground = TColor(clSystemColor | 1);
constexpr TColor clActiveCaption = TColor(clSystemColor | 2);
constexpr TColor clInactiveCaption = TColor(clSystemColor | 3);
constexpr TColor clMenu = TColor(clSystemColor | 4);
constexpr TColor clWindow = TColor(clSystemColor | 5);
constexpr TColor clWindowFrame = TColor(clSystemColor | 6);
constexpr TColor clMenuText = TColor(clSystemColor | 7);
constexpr TColor clWindowText = TColor(clSystemColor | 8);
constexpr TColor clCaptionText = TColor(clSystemColor | 9);
constexpr TColor clActiveBorder = TColor(clSystemColor | 10);
constexpr TColor clInactiveBorder = TColor(clSystemColor | 11);
constexpr TColor clAppWorkSpace = TColor(clSystemColor | 12);
constexpr TColor clHighlight = TColor(clSystemColor | 13);
constexpr TColor clHighlightText = TColor(clSystemColor | 14);
constexpr TColor clBtnFace = TColor(clSystemColor | 15);
constexpr TColor clBtnShadow = TColor(clSystemColor | 16);
constexpr TColor clGrayText = TColor(clSystemColor | 17);
constexpr TColor clBtnText = TColor(clSystemColor | 18);
constexpr TColor clInactiveCaptionText = TColor(clSystemColor | 19);
constexpr TColor clBtnHighlight = TColor(clSystemColor | 20);
constexpr TColor cl3DDkShadow = TColor(clSystemColor | 21);
constexpr TColor cl3DLight = TColor(clSystemColor | 22);
constexpr TColor clInfoText = TColor(clSystemColor | 23);
constexpr TColor clInfoBk = TColor(clSystemColor | 24);
constexpr TColor clHotLight = TColor(clSystemColor | 26);
constexpr TColor clGradientActiveCaption = TColor(clSystemColor | 27);
constexpr TColor clGradientInactiveCaption = TColor(clSystemColor | 28);
constexpr TColor clMenuHighlight = TColor(clSystemColor | 29);
constexpr TColor clMenuBar = TColor(clSystemColor | 30);
