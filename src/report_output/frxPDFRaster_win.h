// Views the PDF export cannot draw as vectors, drawn on GDI bitmaps and encoded as JPEG, with the
// bytes of a soft mask when the view is to stay transparent.
#pragma once

#include <string>

#include "report_output/frxPDFImages.h"

class TfrxView;

// The view drawn as `plan` says; `transparency` and `quality` are the filter's Transparency and
// Quality. Errors while drawing leave the bitmaps as far as they got, as a printed page would.
TfrxPDFRaster RasterizeView(TfrxView* view, const TfrxPDFRasterPlan& plan, bool transparency,
                            int quality);

// What the raster plan needs of `view` (picture views, memos, bar codes, brushes).
TfrxPDFRasterView RasterViewOf(TfrxView* view);
