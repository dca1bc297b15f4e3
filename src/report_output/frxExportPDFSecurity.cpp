// Protection of the PDF export: text strings and literals in their protected and plain forms,
// and the points where a protected document's keys, encryption and encryption dictionary enter
// the writer.
#include "report_output/frxExportPDF.h"

std::string TfrxPDFExport::PrepareTextString(StringView text, int objectNumber) {
  if (FProtection) return "(" + CryptString(TextToUTF16BE(text), objectNumber) + ")";
  return "<" + UnicodeHex(text) + ">";
}

std::string TfrxPDFExport::CryptString(std::string_view bytes, int objectNumber) {
  if (FProtection) return EscapeLiteral(CryptStream(std::string(bytes), objectNumber));
  return EscapeLiteral(bytes);
}

void TfrxPDFExport::PrepareKeys() {
  throw EfrxPDFExportError(u"Password protection of PDF files is not available");
}

std::string TfrxPDFExport::CryptStream(std::string, int) {
  throw EfrxPDFExportError(u"Password protection of PDF files is not available");
}

int TfrxPDFExport::WriteEncryptionDictionary() {
  throw EfrxPDFExportError(u"Password protection of PDF files is not available");
}
