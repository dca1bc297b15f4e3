// Host builds draw no views on bitmaps: a view the PDF export would draw as a picture gives only
// its frame there.
#include "report_output/frxExportPDF.h"

void TfrxPDFExport::DrawPicture(TfrxView* view) { DrawFrame(view); }
