// The points where the archive form of the PDF export (structure tree, metadata, output intent)
// enters the writer.
#include "report_output/frxExportPDF.h"

void TfrxPDFExport::WriteStructTree() {
  throw EfrxPDFExportError(u"PDF/A output is not available");
}

void TfrxPDFExport::WriteMetadata() {}

void TfrxPDFExport::WriteColorProfile() {}
