// PDF/A output of the PDF export: the structure tree root, the XMP metadata stream and the sRGB
// output intent, written after the pages tree.
#include "report_output/frxExportPDF.h"
#include "report_output/frxPDFA.h"

void TfrxPDFExport::WriteStructTree() {
  const int roleMap = NewObject();
  FOut->Write(RoleMapObject(roleMap));
  FStructId = NewObject();
  FOut->Write(StructTreeRootObject(FStructId, roleMap));
}

void TfrxPDFExport::WriteMetadata() {
  TfrxPDFAMetadata metadata{Title,   Author,  Subject, Keywords, Creator,
                            Producer, String(FFileID.begin(), FFileID.end()), FMoment};
  FMetaFileId = NewObject();
  FOut->WriteLine(ObjectHeader(FMetaFileId));
  FOut->WriteLine("<< /Type /Metadata /Subtype /XML ");
  // Readers find the packet by scanning the file, so it is neither compressed nor encrypted.
  WriteStreamObject(*FOut, MetadataPacket(metadata), false, true, false, false, FMetaFileId);
}

void TfrxPDFExport::WriteColorProfile() {
  const int profile = NewObject();
  FOut->WriteLine(ObjectHeader(profile));
  FOut->WriteLine("<<");
  FOut->WriteLine("/N 3");
  WriteStreamObject(*FOut, std::string(PdfAColorProfile()), false, true, false, Compressed,
                    profile);
  FColorProfileId = NewObject();
  FOut->Write(OutputIntentObject(FColorProfileId, profile));
}
