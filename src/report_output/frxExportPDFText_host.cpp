// Host side of the PDF export's memo text: without the system's shaper and fonts a memo gives
// its frame only.
#include "report/frxMemoView.h"
#include "report_output/frxExportPDF.h"

void TfrxPDFExport::DrawMemo(TfrxCustomMemoView* memo) { DrawFrame(memo); }
