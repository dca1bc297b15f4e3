// PDF/A output of the PDF export: the XMP metadata packet, the sRGB output intent and the
// structure tree root, and the date forms that the information dictionary shares with the packet.
#pragma once

#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/ustring.h"

// The part and conformance level the files claim: level B, because the export writes no tagged
// logical structure, which level A would promise.
inline constexpr std::string_view kPdfAPart = "2";
inline constexpr std::string_view kPdfAConformance = "B";

// The packet template (UTF-8, CR LF line ends) and the ICC profile, embedded by the build.
std::string_view PdfAMetafileTemplate();
std::string_view PdfAColorProfile();

// What the packet says of a document; the same values go into its information dictionary.
struct TfrxPDFAMetadata {
  String Title, Author, Subject, Keywords, Creator, Producer;
  String FileId;  // the file identifier as hex digits, also the document and instance id
  TZonedTime Moment;
};

// "2025-03-14T09:30:05+01:00": the local time with its real offset.
std::string XmpDate(const TZonedTime& moment);
// "D:20250314093005+01'00'": the same moment in the form of the information dictionary.
std::string PdfDate(const TZonedTime& moment);
// The text as UTF-8 XML character data: markup characters escaped, characters that XML 1.0
// does not allow (control characters, lone surrogates, U+FFFE, U+FFFF) dropped.
std::string XmlText(StringView text);
// Replaces each "{n}" of `templ` by values[n] in a single pass: an inserted value is never
// searched again, so a title holding "{3}" stays as it is. Other braces are kept.
std::string FillTemplate(std::string_view templ, const std::string* values, std::size_t count);
// The filled packet followed by CR LF: the data of the metadata stream.
std::string MetadataPacket(const TfrxPDFAMetadata& metadata);

// The objects of the structure tree, from the header to "endobj", lines ending in CR LF: the role
// map as object `roleMap`, the root as object `root`.
std::string RoleMapObject(int roleMap);
std::string StructTreeRootObject(int root, int roleMap);
// The output intent as object `intent`, referring to the profile stream object `profile`.
std::string OutputIntentObject(int intent, int profile);
