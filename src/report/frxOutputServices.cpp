// The table of hooks to the report output.
#include "report/frxOutputServices.h"

TfrxOutputServices& OutputServices() {
  static TfrxOutputServices services;
  return services;
}

TfrxPrinterList& ReportPrinters() {
  if (!OutputServices().Printers) throw EInvalidOperation(u"The report output is not started");
  return OutputServices().Printers();
}
