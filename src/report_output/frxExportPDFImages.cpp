// Views the PDF export draws as pictures (pictures, hatched or tagged memos, the page
// background): their frame, and the page's picture resources.
#include "report_output/frxExportPDF.h"

void TfrxPDFExport::DrawPicture(TfrxView* view) { DrawFrame(view); }

void TfrxPDFExport::WriteXObjectResources() {}

void TfrxPDFExport::ResetXObjects() {}
