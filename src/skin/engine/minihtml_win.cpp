// Measuring and drawing the mini-HTML runs in a bitmap's canvas.
#include "skin/engine/minihtml_win.h"

#include "skin/graphics/textdraw_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "base/colors.h"
#include "ui/win32.h"

// The renderer's working font is the bitmap canvas's own font, so a tag that changes it also
// changes what TextExtent measures and what TextOut draws.
TFont& TacBitmapHtmlCanvas::Font() { return *FBitmap.Canvas()->Font(); }

TSize TacBitmapHtmlCanvas::TextExtent(StringView text) { return FBitmap.Canvas()->TextExtent(String(text)); }

void TacBitmapHtmlCanvas::TextOut(std::int32_t x, std::int32_t y, StringView text) {
  TCanvas* canvas = FBitmap.Canvas();
  // A clear brush leaves the pixels behind the glyphs untouched, which gives the transparent
  // background TextOut promises.
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(x, y, String(text));
}

void TacBitmapHtmlCanvas::DrawTextMasked(const TRect& r, StringView text) {
  // The colour comes from the canvas font, so the colour set by a FONT tag or a link reaches the
  // masked text as plain RGB.
  DrawTextMasked32(FBitmap, text, true, r, DT_SINGLELINE | DT_NOPREFIX,
                   ColorToRGB(FBitmap.Canvas()->Font()->Color()));
}
