// The two places where the PDF export meets the person: its options dialog and the shell that
// opens the finished file. The win side shows the dialog (frxExportPDFDialog_win.cpp) and asks
// the dialog service's shell; the host side has neither.
#pragma once

#include "base/ustring.h"

class TfrxPDFExport;

// Fills the dialog from the filter, shows it and writes the options back on OK; the modal
// result, 1 (OK) or 2 (cancel, also when the save dialog is cancelled).
int RunPDFExportDialog(TfrxPDFExport& filter);
// Opens the file with its associated program.
void OpenPDFWithShell(const String& fileName);
