// The mini-HTML renderer's canvas over a bitmap: its canvas font is the renderer's working font,
// text is drawn with a clear brush, and alpha text goes through the coverage-mask routine.
#pragma once

#include "skin/engine/minihtml.h"

class TBitmap;

class TacBitmapHtmlCanvas : public TacHtmlCanvas {
 public:
  explicit TacBitmapHtmlCanvas(TBitmap& bmp) : FBitmap(bmp) {}
  TFont& Font() override;
  TSize TextExtent(StringView text) override;
  void TextOut(std::int32_t x, std::int32_t y, StringView text) override;
  void DrawTextMasked(const TRect& r, StringView text) override;

 private:
  TBitmap& FBitmap;
};
