// The checkbook register copied into a new workbook of the spreadsheet application, driven
// through late-bound automation, with a progress bar that follows the records.
#pragma once

#include "base/ustring.h"

class TADOQuery;
class TProgressBar;

// The automation class the export starts; tests name one that is not registered.
extern String SpreadsheetApplicationClass;

// Reopens `query` unfiltered and writes the header row and one row per record into the first
// sheet of a new workbook, then makes the application visible. `progress` counts the records and
// returns to 0 once the workbook is shown; an error leaves it where the walk stopped.
void ExportRegisterToSpreadsheet(TADOQuery* query, TProgressBar* progress);
