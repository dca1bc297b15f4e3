// The shared report routines that draw bitmaps: greying, cutting a strip into image lists, and
// drawing with a transparent colour left out, stretched for the screen and for printers.
#pragma once

#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/imagelist.h"

// Every pixel becomes a light grey: a third of its mean brightness plus 150. Bitmaps whose pixels
// cannot hold every grey (indexed, 15 and 16 bits) become 24-bit first.
void MakeBitmapGrey(TBitmap* bitmap);
// Cuts `bitmap` into tiles row by row, left to right, while a tile's top or left edge lies inside
// it; each tile goes to `mainList` masked by the colour of its bottom-left pixel, then greyed to
// `greyList` (when given) the same way.
void CutBitmapIntoImageList(TBitmap* bitmap, int tileWidth, int tileHeight, TImageList* mainList,
                            TImageList* greyList);
// The bitmap at (x, y), unscaled, without the pixels of its transparent colour. Nothing for
// nullptr.
void DrawBitmapTransparent(TCanvas& canvas, int x, int y, TBitmap* bitmap);
// The bitmap stretched into `rect` with halftone scaling, from its device context (screens) or
// from its device-independent pixels (printers, which need those).
void StretchBitmapDDB(HDC dc, const TRect& rect, TBitmap* bitmap);
void StretchBitmapDIB(HDC dc, const TRect& rect, TBitmap* bitmap);
// The bitmap stretched into `rect` without the pixels of `transparentColor`: the canvas keeps
// what it showed there. `useDIB` paints from the device-independent pixels (printers).
void DrawTransparentStretched(TCanvas& canvas, const TRect& rect, TBitmap* bitmap, bool useDIB,
                              TColor transparentColor);
// How pictures of reports are drawn into `rect`: printing, high quality and transparent pictures
// other than plain bitmaps go through a bitmap of the graphic filled with `transparentColor`
// (unless clNone) first; metafiles and plain bitmaps are drawn as they are.
void DrawGraphicScaled(TCanvas& canvas, const TRect& rect, TGraphic* graphic,
                       TColor transparentColor, bool transparent, bool highQuality, bool printing);
// The shift state as the byte report scripts are given.
inline int frxShiftByte(const TShiftState& shift) { return static_cast<int>(shift.Mask() & 0xFF); }
