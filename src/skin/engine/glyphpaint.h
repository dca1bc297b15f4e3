// Glyphs of the skinned tool bars, menus and buttons: one image of an image list, or one part
// of a glyph strip, drawn into a bitmap or onto a canvas with the skin's state, blend, tint, grey
// and reflection, and the image of a tool-bar button placed and drawn.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "ui/toolbar.h"

class TBitmap;
class TCanvas;
class TCustomImageList;
class TsSkinManager;

struct TacGlyphPaintParams {
  std::int32_t Blend = 0;       // transparency percent in the normal state
  std::int32_t SkinIndex = -1;  // section drawn on
  std::int32_t NumGlyphs = 1;
  std::int32_t ImageIndex = -1;
  std::int32_t State = 0;  // 0 normal, 1 hot, 2 pressed
  bool Down = false;
  bool Grayed = false;  // grey, tinted with BlendColor
  bool Enabled = true;
  bool Reflected = false;
  TBitmap* DstBmp = nullptr;  // 32-bit target, or nil to draw on Canvas
  TBitmap* SrcBmp = nullptr;  // glyph strip used without an image list
  TRect R;
  TCanvas* Canvas = nullptr;
  TColor BlendColor = clNone;
  TCustomImageList* ImageList = nullptr;
  TsSkinManager* Manager = nullptr;
  // Bit 1: a disabled glyph at least half transparent; bit 2: a disabled glyph grey.
  Byte Effects = 0;
};

void DrawListGlyph(TacGlyphPaintParams& params);
TRect ToolButtonGlyphRect(TToolBar& bar, TToolButton& button, TCanvas& canvas);
void DrawToolButtonGlyph(TToolBar& bar, TToolButton& button, TCustomDrawState flags,
                         TBitmap& bitmap);
