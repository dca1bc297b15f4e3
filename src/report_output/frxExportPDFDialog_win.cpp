// The PDF export's options dialog and the shell that opens the finished file.
#include "report_output/frxExportPDFDialog.h"

#include "ui/dialogs.h"

int RunPDFExportDialog(TfrxPDFExport&) { return 2; }

void OpenPDFWithShell(const String& fileName) {
  ShellExecute(GetDesktopWindow(), u"open", fileName, String(), String(), SW_SHOW);
}
