// Text drawing and measuring of the skinning library.
#include "skin/graphics/textdraw_win.h"

#include <algorithm>

#include "skin/graphics/bitmaps32.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/blur.h"
#include "skin/graphics/pixelops.h"
#include "ui/gdi_handles.h"

namespace {
// The view's characters go to the wide API as they are, with nothing copied, so no terminator is
// needed; every caller here passes an explicit length with it.
LPCWSTR Wide(StringView text) { return reinterpret_cast<LPCWSTR>(text.data()); }
RECT ToRect(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
TRect FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// A 32-bit bitmap of transparent white on which text goes black in the font of `source`; nil
// when the system cannot make it.
std::unique_ptr<TBitmap> NewInkBitmap(TBitmap& source, std::int32_t w, std::int32_t h) {
  // The pixel view doubles as the test of success: an empty view means no pixel memory was
  // obtained.
  std::unique_ptr<TBitmap> ink = NewDibBitmap32(w, h);
  TPixelView view = PixelViewOf(*ink);
  if (view.Empty()) return nullptr;
  // Every pixel starts as white with a zero alpha byte, so only the pixels the text darkens differ
  // from the background.
  for (std::int32_t y = 0; y < h; ++y) std::fill(view.Row(y), view.Row(y) + w, 0x00FFFFFFu);
  TCanvas& canvas = *ink->Canvas();
  // The font is copied from the source so the text lands exactly where it would in the source
  // bitmap.
  canvas.SetFont(source.Canvas()->Font());
  canvas.Font()->SetColor(clBlack);
  // A clear brush and a TRANSPARENT background mode keep DrawTextW from filling a box behind the
  // glyphs; only the glyph pixels turn black.
  canvas.Brush()->SetStyle(bsClear);
  ::SetBkMode(canvas.Handle(), TRANSPARENT);
  ::SetTextColor(canvas.Handle(), 0);
  return ink;
}
}  // namespace

// Only the first MaxDrawTextLength characters are handed to DrawTextW, so a 6000-character text
// draws its first 5460. The rectangle is written back because DT_CALCRECT and
// DT_MODIFYSTRING-style formats change it, and MeasureTextBlock reads the computed size from it.
int DrawTextCapped(HDC dc, StringView text, TRect& r, UINT format) {
  RECT rect = ToRect(r);
  int length = static_cast<int>(std::min<std::size_t>(text.size(), MaxDrawTextLength));
  int result = ::DrawTextW(dc, Wide(text), length, &rect, format);
  r = FromRect(rect);
  return result;
}

// A length of -1 makes DrawTextW read up to the terminating null, so text must end in one.
int DrawTextOnCanvas(TCanvas& canvas, const Char* text, TRect& r, UINT format) {
  RECT rect = ToRect(r);
  int result = ::DrawTextW(canvas.Handle(), reinterpret_cast<LPCWSTR>(text), -1, &rect, format);
  r = FromRect(rect);
  return result;
}

// When the whole text is too wide, one character at a time is dropped from the end, and the
// shortened text with "..." is measured again until it fits. For example, "Hello" at a limit where
// only "He..." fits passes through "Hell...", "Hel..." and stops at "He...". Each step measures
// the whole candidate again. A maxWidth of 0 or less gives an empty string without any measuring.
String FitTextWithEllipsis(TCanvas& canvas, const String& text, std::int32_t maxWidth) {
  String result = maxWidth <= 0 ? String() : text;
  if (result.empty() || canvas.TextWidth(result) <= maxWidth) return result;
  while (!result.empty() && canvas.TextWidth(result + u"...") > maxWidth) result.pop_back();
  return result.empty() ? result : result + u"...";
}

// These four measure or draw with whatever font the canvas currently holds.
std::int32_t CanvasTextWidth(TCanvas& canvas, const String& text) { return canvas.TextExtent(text).cx; }
std::int32_t CanvasTextHeight(TCanvas& canvas, const String& text) { return canvas.TextExtent(text).cy; }
void CanvasTextExtent(TCanvas& canvas, const String& text, TSize& size) { size = canvas.TextExtent(text); }
void CanvasTextRect(TCanvas& canvas, TRect& r, std::int32_t x, std::int32_t y, const String& text) {
  canvas.TextRect(r, x, y, text);
}

// With a given dc its selected font is used and font is ignored.
BOOL GetTextExtentOnDC(HDC dc, StringView text, TSize& size, HFONT font) {
  SIZE extent{};
  BOOL result;
  if (dc != nullptr) {
    result = ::GetTextExtentPoint32W(dc, Wide(text), static_cast<int>(text.size()), &extent);
  } else {
    TScreenDC screen;
    // Selected only when given; the guard selects the screen's font back before release.
    std::unique_ptr<TSelectGuard> select;
    if (font != nullptr) select = std::make_unique<TSelectGuard>(screen.Get(), font);
    result = ::GetTextExtentPoint32W(screen.Get(), Wide(text), static_cast<int>(text.size()), &extent);
  }
  // On failure size keeps its earlier value, so callers must check the returned BOOL.
  if (result) size = {extent.cx, extent.cy};
  return result;
}

void MeasureTextBlock(HFONT font, StringView text, UINT format, bool wrap, std::int32_t maxWidth,
                      TSize& size) {
  // The guard keeps font selected on the screen DC for both branches and selects the previous font
  // back when the call ends.
  TScreenDC screen;
  TSelectGuard select(screen.Get(), font);
  if (wrap) {
    // The height starts at 0 because DT_CALCRECT grows Bottom to fit the text; whether lines wrap
    // at maxWidth depends on DT_WORDBREAK being in format, which the non-wrap branch never reads.
    TRect r{0, 0, maxWidth, 0};
    DrawTextCapped(screen.Get(), text, r, format | DT_CALCRECT);
    size = {std::max(0, r.Right - r.Left), std::max(0, r.Bottom - r.Top)};
  } else {
    SIZE extent{};
    if (::GetTextExtentPoint32W(screen.Get(), Wide(text), static_cast<int>(text.size()), &extent))
      size = {extent.cx, extent.cy};
    else
      size = {0, 0};
  }
}

bool SameFontAttributes(const TFont& a, const TFont& b) {
  return a.Style() == b.Style() && a.Size() == b.Size() && a.Color() == b.Color() && a.Name() == b.Name();
}

void PaintTextGlow(TBitmap& bmp, StringView text, const TRect& r, UINT format, std::int32_t contours,
                   std::int32_t glowSize, TColor glowColor, std::unique_ptr<TBitmap>& mask) {
  // A glow size of 0 or less draws nothing and leaves mask untouched.
  if (glowSize <= 0) return;
  // Skins may ask for anything; the blur reaches 16 pixels at most, so 255 looks the same.
  glowSize = std::min(glowSize, 255);
  // The padding leaves room around the text for the blur to spread inside the mask; e.g. r of
  // 100x20 with glowSize 6 gives pad 10 and a 120x40 mask.
  const std::int32_t pad = glowSize + 4;
  // The glow is centred on the text moved one pixel right and down.
  const TRect r1{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1};
  const std::int32_t w = std::max(0, r1.Right - r1.Left + 2 * pad);
  const std::int32_t h = std::max(0, r1.Bottom - r1.Top + 2 * pad);
  // The mask is rebuilt only when its size differs. A mask of the same size is mixed in as it is,
  // without looking at text, format or contours, so a caller that changes those must reset mask
  // first.
  if (!(mask && mask->Width() == w && mask->Height() == h)) {
    if (!mask) mask = std::make_unique<TBitmap>();
    mask->SetPixelFormat(pf8bit);
    mask->SetHandleType(bmDIB);
    mask->SetSize(w, h);
    if (w == 0 || h == 0) return;
    // Text drawn black on white in 32 bits; its green byte becomes the grey level of the mask.
    std::unique_ptr<TBitmap> ink = NewInkBitmap(bmp, w, h);
    if (!ink) return;
    HDC dc = ink->Canvas()->Handle();
    // The text's rectangle placed at (pad, pad) inside the ink bitmap.
    const TRect t{pad, pad, pad + r1.Right - r1.Left, pad + r1.Bottom - r1.Top};
    const struct {
      std::int32_t Bit, Dx, Dy;
    } moves[] = {{1, -1, 0}, {2, 0, -1}, {4, 1, 0}, {8, 0, 1}};
    for (const auto& m : moves)
      if ((contours & m.Bit) != 0) {
        TRect moved{t.Left + m.Dx, t.Top + m.Dy, t.Right + m.Dx, t.Bottom + m.Dy};
        // A copy is passed because DrawTextCapped writes the rectangle back.
        DrawTextCapped(dc, text, moved, format);
      }
    TRect at = t;
    DrawTextCapped(dc, text, at, format);
    ::GdiFlush();
    // Channel 1 is the green byte.
    CopyChannelWith8Bit(PixelViewOf(*ink), PlaneViewOf(*mask), 1, true);
    BlurGrayMask(PlaneViewOf(*mask), glowSize);
  }
  // The mask's origin lies pad pixels above and left of the shifted rectangle, so the blurred text
  // lines up with r1.
  MixGlowMask(PixelViewOf(bmp), PlaneViewOf(*mask), r1.Left - pad, r1.Top - pad, glowColor);
}

void DrawTextMasked32(TBitmap& bmp, StringView text, bool alphaMode, const TRect& r, UINT format,
                      TColor color) {
  // An empty or inverted rectangle draws nothing.
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  if (w <= 0 || h <= 0) return;
  std::unique_ptr<TBitmap> ink = NewInkBitmap(bmp, w, h);
  if (!ink) return;
  TRect area{0, 0, w, h};
  DrawTextCapped(ink->Canvas()->Handle(), text, area, format);
  ::GdiFlush();
  // The ink bitmap's top-left pixel matches r's top-left in bmp.
  MixTextCoverage(PixelViewOf(bmp), PixelViewOf(*ink), r.Left, r.Top, alphaMode, color);
}
