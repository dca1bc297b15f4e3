// Memo text in the PDF export.
#include "report/frxMemoView.h"
#include "report_output/frxExportPDF.h"

void TfrxPDFExport::DrawMemo(TfrxCustomMemoView* memo) { DrawFrame(memo); }
