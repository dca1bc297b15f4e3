// Text for skinned windows and controls: the capped DrawTextW every text path goes through,
// fitting with an ellipsis, measuring, the blurred glow behind captions, and text drawn into
// 32-bit pixels through a coverage mask.
#pragma once

#include <cstdint>
#include <memory>

#include "base/graphtypes.h"
#include "base/ustring.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/win32.h"

// The longest text handed to DrawTextW.
constexpr std::int32_t MaxDrawTextLength = 5460;

int DrawTextCapped(HDC dc, StringView text, TRect& r, UINT format);
// The whole text, not capped.
int DrawTextOnCanvas(TCanvas& canvas, const Char* text, TRect& r, UINT format);
// Shortened with "..." to fit; empty when not even one character fits with it.
String FitTextWithEllipsis(TCanvas& canvas, const String& text, std::int32_t maxWidth);
std::int32_t CanvasTextWidth(TCanvas& canvas, const String& text);
std::int32_t CanvasTextHeight(TCanvas& canvas, const String& text);
void CanvasTextExtent(TCanvas& canvas, const String& text, TSize& size);
void CanvasTextRect(TCanvas& canvas, TRect& r, std::int32_t x, std::int32_t y, const String& text);
// With dc 0 the screen DC, with font selected when given.
BOOL GetTextExtentOnDC(HDC dc, StringView text, TSize& size, HFONT font);
// On the screen DC; with wrap, the DT_CALCRECT size within maxWidth, else the one-line extent.
void MeasureTextBlock(HFONT font, StringView text, UINT format, bool wrap, std::int32_t maxWidth,
                      TSize& size);
// Style, size, colour and name; not the character set or pitch.
bool SameFontAttributes(const TFont& a, const TFont& b);

// A glow of glowColor around the text's place, blurred by glowSize (at most 255). Contours
// bits 1, 2, 4, 8 draw the text also moved left, up, right, down. A mask of the right size from
// an earlier call is used as it is.
void PaintTextGlow(TBitmap& bmp, StringView text, const TRect& r, UINT format, std::int32_t contours,
                   std::int32_t glowSize, TColor glowColor, std::unique_ptr<TBitmap>& mask);
// The text in Bmp's canvas font, drawn black on white in a bitmap of R's size and mixed into Bmp
// at R in Color (RGB).
void DrawTextMasked32(TBitmap& bmp, StringView text, bool alphaMode, const TRect& r, UINT format,
                      TColor color);
