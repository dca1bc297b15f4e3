// Host side of the PDF export's dialog seam: no dialog and no shell, so an export run with a
// dialog is cancelled and nothing is opened.
#include "report_output/frxExportPDFDialog.h"

int RunPDFExportDialog(TfrxPDFExport&) { return 2; }

void OpenPDFWithShell(const String&) {}
