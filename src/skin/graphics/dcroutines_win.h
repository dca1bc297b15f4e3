// Device-context services of the skinning library: window regions cut from a bitmap by a key
// colour, solid fills, frame strips copied between DCs, DC layout, the layered-window entry
// points, and PNG files and streams made into 32-bit bitmaps with alpha.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "base/streams.h"
#include "base/ustring.h"
#include "ui/bitmap.h"
#include "ui/gdi_handles.h"
#include "ui/win32.h"

// The bitmap's rectangle without its pixels equal to Color (the whole 32-bit pixel value).
TRegionHandle CreateRegionFromBitmap(TBitmap& bmp, std::uint32_t color);
void FillRectSolid(HDC dc, const TRect& r, TColor color);
// The frame of width borderWidth of (x, y, width, height) copied from srcDC at (srcX, srcY);
// the area inside it is never touched.
void CopyBorderStrips(HDC dstDC, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, HDC srcDC, std::int32_t srcX, std::int32_t srcY,
                      std::int32_t borderWidth);

// Through gdi32's SetLayout and GetLayout when the system has them (GetDCLayout 0 otherwise).
void SetDCLayout(HDC dc, DWORD layout);
DWORD GetDCLayout(HDC dc);
bool LayeredWindowsAvailable();
// The entry points, nullptr where missing; callers check LayeredWindowsAvailable first.
using TUpdateLayeredWindow = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                           BLENDFUNCTION*, DWORD);
using TSetLayeredWindowAttributes = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
TUpdateLayeredWindow UpdateLayeredWindowEntry();
TSetLayeredWindowAttributes SetLayeredWindowAttributesEntry();

// Bmp becomes the PNG picture, 32 bits per pixel with its alpha; a decoding error propagates
// and leaves Bmp as it was.
void LoadBitmapFromPngFile(TBitmap& bmp, const String& fileName);
void LoadBitmapFromPngStream(TBitmap& bmp, TStream& stream);

// The unit's start-up and shut-down, called by the library's.
void StartDCRoutines();
void StopDCRoutines();
