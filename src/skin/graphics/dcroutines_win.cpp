// Regions, fills, frame strips, DC layout, layered-window entries and PNG loading.
#include "skin/graphics/dcroutines_win.h"

#include <vector>

#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/entrypoints_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/pnggraphic_win.h"
#include "base/colors.h"

namespace {

// Entry points looked up by StartDCRoutines, and the modules they came from. Every field is null
// before that call and after StopDCRoutines, and the wrappers below treat null as missing.
struct TDCEntries {
  HMODULE Gdi32 = nullptr;
  HMODULE User32 = nullptr;
  DWORD(WINAPI* SetLayout)(HDC, DWORD) = nullptr;
  DWORD(WINAPI* GetLayout)(HDC) = nullptr;
  TUpdateLayeredWindow UpdateLayeredWindow = nullptr;
  TSetLayeredWindowAttributes SetLayeredWindowAttributes = nullptr;
};

TDCEntries& DCEntries() {
  static TDCEntries entries;
  return entries;
}

}  // namespace

// Starts from the bitmap's whole rectangle and subtracts each rectangle CollectColorRuns gathers
// for color, one region combine per rectangle.
TRegionHandle CreateRegionFromBitmap(TBitmap& bmp, std::uint32_t color) {
  std::vector<TRect> runs;
  CollectColorRuns(runs, PixelViewOf(bmp), color);
  TRegionHandle region(::CreateRectRgn(0, 0, bmp.Width(), bmp.Height()));
  for (const TRect& r : runs) {
    TRegionHandle run(::CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom));
    ::CombineRgn(region.Get(), region.Get(), run.Get(), RGN_DIFF);
  }
  return region;
}

void FillRectSolid(HDC dc, const TRect& r, TColor color) {
  TSaveDCGuard saved(dc);
  TBrushHandle brush(::CreateSolidBrush(ColorToRGB(color)));
  TSelectGuard select(dc, brush.Get());
  RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  ::FillRect(dc, &rect, brush.Get());
}

// The left strip is full height, the top strip lies right of it, the right strip lies below the
// top, and the bottom strip lies between left and right. With width 100, height 50 and b 5 these
// are (0,0,5,50), (5,0,95,5), (95,5,5,45) and (5,45,95,5). A b of 0 or less gives strips of no
// size, which are skipped.
void CopyBorderStrips(HDC dstDC, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, HDC srcDC, std::int32_t srcX, std::int32_t srcY,
                      std::int32_t b) {
  auto copy = [&](std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h) {
    if (w > 0 && h > 0) ::BitBlt(dstDC, x + dx, y + dy, w, h, srcDC, srcX + dx, srcY + dy, SRCCOPY);
  };
  copy(0, 0, b, height);
  copy(b, 0, width - b, b);
  copy(width - b, b, b, height - b);
  copy(b, height - b, width - b, b);
}

// A system without SetLayout leaves the DC as it is.
void SetDCLayout(HDC dc, DWORD layout) {
  if (DCEntries().SetLayout != nullptr) DCEntries().SetLayout(dc, layout);
}

DWORD GetDCLayout(HDC dc) { return DCEntries().GetLayout != nullptr ? DCEntries().GetLayout(dc) : 0; }

// Only UpdateLayeredWindow decides this; SetLayeredWindowAttributes may still be null.
bool LayeredWindowsAvailable() { return DCEntries().UpdateLayeredWindow != nullptr; }
TUpdateLayeredWindow UpdateLayeredWindowEntry() { return DCEntries().UpdateLayeredWindow; }
TSetLayeredWindowAttributes SetLayeredWindowAttributesEntry() {
  return DCEntries().SetLayeredWindowAttributes;
}

void LoadBitmapFromPngFile(TBitmap& bmp, const String& fileName) {
  TPNGGraphic png;
  png.LoadFromFile(fileName);
  bmp.SetTransparent(png.Transparent());  // as assigning the picture first makes it
  AssignPngToBitmap32(bmp, std::move(png));
}

// Unlike the file load, the bitmap's own Transparent setting is put back after the assignment.
void LoadBitmapFromPngStream(TBitmap& bmp, TStream& stream) {
  TPNGGraphic png;
  png.LoadFromStream(stream);
  const bool transparent = bmp.Transparent();
  bmp.SetTransparent(png.Transparent());  // as assigning the picture first makes it
  AssignPngToBitmap32(bmp, std::move(png));
  bmp.SetTransparent(transparent);
}

// User32 is loaded and searched only while UpdateLayeredWindow is still null; gdi32 is loaded on
// each call.
void StartDCRoutines() {
  TDCEntries& e = DCEntries();
  e.Gdi32 = ::LoadLibraryW(L"gdi32.dll");
  if (e.Gdi32 != nullptr) {
    LookUpEntry(e.Gdi32, "SetLayout", e.SetLayout);
    LookUpEntry(e.Gdi32, "GetLayout", e.GetLayout);
  }
  if (e.UpdateLayeredWindow == nullptr) {
    e.User32 = ::LoadLibraryW(L"user32.dll");
    if (e.User32 != nullptr) {
      LookUpEntry(e.User32, "UpdateLayeredWindow", e.UpdateLayeredWindow);
      LookUpEntry(e.User32, "SetLayeredWindowAttributes", e.SetLayeredWindowAttributes);
    }
  }
}

// Resetting every field makes the layout and layered-window wrappers behave as on a system without
// these entries.
void StopDCRoutines() {
  TDCEntries& e = DCEntries();
  if (e.User32 != nullptr) ::FreeLibrary(e.User32);
  if (e.Gdi32 != nullptr) ::FreeLibrary(e.Gdi32);
  e = {};
}
