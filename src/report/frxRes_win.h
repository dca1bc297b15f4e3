// The report engine's pictures from the program's resources (Windows): the preview's button
// images and the report object images, read on first use, and the cursors the start-up registers with the screen.
#pragma once

#include "ui/controls.h"
#include "ui/imagelist.h"

class TBitmap;

constexpr TCursor crHand = TCursor(150);
constexpr TCursor crZoom = TCursor(151);
constexpr TCursor crFormat = TCursor(152);

// The 16 x 16 preview button images: 0 open, 1 save, 2 print, 4 find, 5 thumbnails, 7 page
// settings, 8 first, 9 prior, 10 next, 11 last, 12 outline, 13 collapse, 14 expand, 15 zoom in,
// 16 zoom out, 17 tab close, 21 edit, 22 full screen, 23 e-mail, 24 PDF. Made from the resource
// "PreviewButtons" while the list is empty.
TImageList* ReadPreviewButtonImages();
// Adds the 16 x 16 tiles of `images`, each masked by its bottom-left pixel's colour (after
// emptying the list with `clear`).
void SetPreviewButtonImages(TBitmap* images, bool clear);
// The 16 x 16 images of report object kinds, by the object registry's ButtonImageIndex: the
// design-time icons. Made from the resource "ObjectButtons" while the list is empty, when the
// program has that resource.
TImageList* ReadObjectImages();
void SetObjectImages(TBitmap* images, bool clear);
// Registers the cursors "frxHAND", "frxZOOM" and "frxFORMAT" of the program's resources.
void LoadReportCursors();
void FreeReportImages();
