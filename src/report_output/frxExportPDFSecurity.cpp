// Protection in the PDF export: the document's keys, made by Start from the passwords, and the
// encryption of its strings and streams and its encryption dictionary.
#include "base/codepages.h"
#include "report_output/frxExportPDF.h"

void TfrxPDFExport::PrepareKeys() {
  // The owner password defaults to the user's, and keeps that value.
  if (OwnerPassword.empty()) OwnerPassword = UserPassword;
  FSecurity.PrepareKeys(OwnerPassword, UserPassword, FEncBits, AnsiToString(FFileID));
}

std::string TfrxPDFExport::PrepareTextString(StringView text, int objectNumber) {
  return FSecurity.PrepareTextString(text, objectNumber);
}

std::string TfrxPDFExport::CryptString(std::string_view bytes, int objectNumber) {
  return FSecurity.CryptString(bytes, objectNumber);
}

std::string TfrxPDFExport::CryptStream(std::string data, int objectNumber) {
  FSecurity.Crypt(reinterpret_cast<Byte*>(data.data()), data.size(), objectNumber);
  return data;
}

int TfrxPDFExport::WriteEncryptionDictionary() {
  int e = NewObject();
  Output().Write(FSecurity.EncryptionDictionary(e));
  return e;
}
