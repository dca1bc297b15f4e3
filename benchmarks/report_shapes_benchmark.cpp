// Drawing a report page of 300 shapes and lines and the 164 × 190 logo stretched, through the
// report views, beside the same GDI calls made directly (rectangles and ellipses with a brush and
// a pen as wide as the frame at the zoom, polylines, a stretched DIB), at zoom 1 and 2, in one run
// (win build, under Wine). Each round draws the page 20 times; prints the times of seven
// alternating rounds of each and the ratio of the medians per zoom.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench_timing.h"
#include "base/streams.h"
#include "report/frxPictureView.h"
#include "report/frxShapes.h"
#include "report/frxStartup.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/picture.h"

namespace {

constexpr int kObjects = 300;
constexpr int kRounds = 7;
constexpr int kPagesPerRound = 20;
constexpr int kLogoWidth = 164, kLogoHeight = 190;

// Where object i lies on an A4 page (794 × 1123).
TRect Place(int i) {
  const int x = 20 + (i % 10) * 75, y = 20 + (i / 10) * 36;
  return Rect(x, y, x + 60, y + 28);
}

struct TPage {
  std::vector<std::unique_ptr<TfrxView>> Views;
  TfrxPictureView Logo{nullptr};

  explicit TPage(TBitmap& logo) {
    for (int i = 0; i < kObjects; ++i) {
      const TRect r = Place(i);
      if (i % 2 == 0) {
        auto shape = std::make_unique<TfrxShapeView>(nullptr);
        shape->Shape = i % 4 == 0 ? skRectangle : skEllipse;
        shape->SetColor(clYellow);
        shape->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        Views.push_back(std::move(shape));
      } else {
        auto line = std::make_unique<TfrxLineView>(nullptr);
        line->Diagonal = true;
        line->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        Views.push_back(std::move(line));
      }
    }
    Logo.Picture()->SetGraphic(&logo);
    Logo.SetBounds(500, 40, kLogoWidth * 1.5, kLogoHeight * 1.5);
  }

  void Draw(TCanvas* canvas, Extended zoom) {
    for (auto& view : Views) view->Draw(canvas, zoom, zoom, 0, 0);
    Logo.Draw(canvas, zoom, zoom, 0, 0);
  }
};

// The same page with GDI calls of its own.
void DrawDirect(HDC dc, const BITMAPINFO& info, const void* bits, double zoom) {
  auto Z = [zoom](int v) { return static_cast<int>(v * zoom + 0.5); };
  // The frame's width of 1 at the zoom, as the views draw it.
  HPEN pen = ::CreatePen(PS_SOLID, Z(1), RGB(0, 0, 0));
  HBRUSH brush = ::CreateSolidBrush(RGB(255, 255, 0));
  HGDIOBJ oldPen = ::SelectObject(dc, pen), oldBrush = ::SelectObject(dc, brush);
  for (int i = 0; i < kObjects; ++i) {
    const TRect r = Place(i);
    if (i % 2 == 0) {
      if (i % 4 == 0)
        ::Rectangle(dc, Z(r.Left), Z(r.Top), Z(r.Right) + 1, Z(r.Bottom) + 1);
      else
        ::Ellipse(dc, Z(r.Left), Z(r.Top), Z(r.Right) + 1, Z(r.Bottom) + 1);
    } else {
      const POINT points[2] = {{Z(r.Left), Z(r.Top)}, {Z(r.Right), Z(r.Bottom)}};
      ::Polyline(dc, points, 2);
    }
  }
  ::SetStretchBltMode(dc, COLORONCOLOR);
  ::StretchDIBits(dc, Z(500), Z(40), Z(kLogoWidth * 3 / 2), Z(kLogoHeight * 3 / 2), 0, 0,
                  kLogoWidth, kLogoHeight, bits, &info, DIB_RGB_COLORS, SRCCOPY);
  ::SelectObject(dc, oldPen);
  ::SelectObject(dc, oldBrush);
  ::DeleteObject(pen);
  ::DeleteObject(brush);
}

}  // namespace

int main() {
  StartReportEngine();
  // The logo: a 24-bit picture with a gradient, as the register's page headers carry.
  TBitmap logo;
  logo.SetPixelFormat(pf24bit);
  logo.SetSize(kLogoWidth, kLogoHeight);
  std::vector<std::uint8_t> bits(static_cast<size_t>(((kLogoWidth * 3 + 3) & ~3) * kLogoHeight));
  for (int y = 0; y < kLogoHeight; ++y)
    for (int x = 0; x < kLogoWidth; ++x) {
      const auto color = TColor(RGB(x * 255 / kLogoWidth, y * 255 / kLogoHeight, 128));
      logo.Canvas()->SetPixels(x, y, color);
      std::uint8_t* p = &bits[static_cast<size_t>((kLogoHeight - 1 - y) * ((kLogoWidth * 3 + 3) & ~3) + x * 3)];
      p[0] = 128;
      p[1] = static_cast<std::uint8_t>(y * 255 / kLogoHeight);
      p[2] = static_cast<std::uint8_t>(x * 255 / kLogoWidth);
    }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kLogoWidth;
  info.bmiHeader.biHeight = kLogoHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;

  TPage page(logo);
  for (double zoom : {1.0, 2.0}) {
    TBitmap sheet;
    sheet.SetPixelFormat(pf24bit);
    sheet.SetSize(static_cast<int>(794 * zoom), static_cast<int>(1123 * zoom));
    TCanvas* canvas = sheet.Canvas();
    HDC dc = canvas->Handle();
    std::vector<double> viewTimes, gdiTimes;
    for (int round = 0; round < kRounds; ++round) {
      viewTimes.push_back(Milliseconds([&] {
        for (int i = 0; i < kPagesPerRound; ++i) page.Draw(canvas, zoom);
        ::GdiFlush();
      }));
      gdiTimes.push_back(Milliseconds([&] {
        for (int i = 0; i < kPagesPerRound; ++i) DrawDirect(dc, info, bits.data(), zoom);
        ::GdiFlush();
      }));
      std::printf("zoom %.0f round %d: views %.2f ms, GDI %.2f ms\n", zoom, round + 1,
                  viewTimes.back(), gdiTimes.back());
    }
    std::sort(viewTimes.begin(), viewTimes.end());
    std::sort(gdiTimes.begin(), gdiTimes.end());
    std::printf("zoom %.0f median: views %.2f ms, GDI %.2f ms, ratio %.2f\n", zoom,
                viewTimes[kRounds / 2], gdiTimes[kRounds / 2], viewTimes[kRounds / 2] / gdiTimes[kRounds / 2]);
  }
  return 0;
}
