// The PDF/A objects of the PDF export and the text of its XMP packet.
#include "report_output/frxPDFA.h"

#include <cstdio>

namespace {

// The header carries its CR LF, so callers append the dictionary text right after it.
std::string Obj(int number) { return std::to_string(number) + " 0 obj\r\n"; }
std::string Ref(int number) { return std::to_string(number) + " 0 R"; }

// The offset as sign, hours and minutes, joined by `separator` and closed by `close`.
std::string Offset(int minutes, const char* separator, const char* close) {
  char text[16];
  // The sign comes from minutes and the digits from the magnitude. -330 gives 5 hours and 30
  // minutes: "-05:30" with ":" and "", or "-05'30'" with "'" and "'".
  const int magnitude = minutes < 0 ? -minutes : minutes;
  std::snprintf(text, sizeof text, "%c%02d%s%02d%s", minutes < 0 ? '-' : '+', magnitude / 60,
                separator, magnitude % 60, close);
  return text;
}

// The surrogate range D800..DFFF falls between D7FF and E000, so it is excluded here, and so are
// FFFE and FFFF.
bool XmlAllows(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

std::string XmpDate(const TZonedTime& moment) {
  const TSystemTime& t = moment.Local;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.Year, t.Month, t.Day,
                t.Hour, t.Minute, t.Second);
  return text + Offset(moment.UtcOffsetMinutes, ":", "");
}

std::string PdfDate(const TZonedTime& moment) {
  const TSystemTime& t = moment.Local;
  char text[32];
  std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", t.Year, t.Month, t.Day, t.Hour,
                t.Minute, t.Second);
  return text + Offset(moment.UtcOffsetMinutes, "'", "'");
}

std::string XmlText(StringView text) {
  String kept;
  kept.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    // A high surrogate followed by a low one is kept as a pair, and the index steps past the low
    // half. A surrogate unit in any other position is dropped.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      kept += c;
      kept += text[++i];
    } else if (XmlAllows(c) && !(c >= 0xD800 && c <= 0xDFFF)) {
      kept += c;
    }
  }
  // Escaping after the UTF-8 conversion can go byte by byte, because the escaped characters are
  // ASCII and never occur inside a multi-byte sequence.
  std::string utf8 = StringToUtf8(kept);
  std::string escaped;
  escaped.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      // A raw CR would reach the reader as LF; the reference keeps the title as it is.
      case '\r': escaped += "&#xD;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string FillTemplate(std::string_view templ, const std::string* values, std::size_t count) {
  std::string filled;
  filled.reserve(templ.size());
  std::size_t i = 0;
  while (i < templ.size()) {
    if (templ[i] == '{') {
      std::size_t j = i + 1;
      std::size_t index = 0;
      // At most four digits are read. A placeholder counts only with at least one digit, a closing
      // '}' and an index below count. Otherwise the '{' is copied and the scan resumes at the next
      // character: with 11 values, "{10}" is filled while "{x}" and "{99}" stay literal.
      while (j < templ.size() && j - i <= 4 && templ[j] >= '0' && templ[j] <= '9')
        index = index * 10 + (templ[j++] - '0');
      if (j > i + 1 && j < templ.size() && templ[j] == '}' && index < count) {
        filled += values[index];
        i = j + 1;
        continue;
      }
    }
    filled += templ[i++];
  }
  return filled;
}

std::string MetadataPacket(const TfrxPDFAMetadata& m) {
  const std::string id = XmlText(m.FileId);
  // dc:creator holds the document's author, as /Author does; an empty author gives no creator.
  std::string creator;
  // With no author, creator stays empty, so its placeholder is replaced by nothing.
  if (!m.Author.empty())
    creator = "      <dc:creator>\r\n        <rdf:Seq>\r\n          <rdf:li>" + XmlText(m.Author) +
              "</rdf:li>\r\n        </rdf:Seq>\r\n      </dc:creator>\r\n";
  // The array order fixes the placeholder numbers: {0} creator tool, {3} date, {6} and {7} the
  // file id, {8} part, {9} conformance, {10} creator block. The template must use the same
  // numbers.
  const std::string values[] = {
      XmlText(m.Creator),  XmlText(m.Subject),         XmlText(m.Title),
      XmpDate(m.Moment),   XmlText(m.Keywords),        XmlText(m.Producer),
      id,                  id,                         std::string(kPdfAPart),
      std::string(kPdfAConformance), creator,
  };
  return FillTemplate(PdfAMetafileTemplate(), values, std::size(values)) + "\r\n";
}

std::string RoleMapObject(int roleMap) {
  // The role map is fixed text that maps each custom structure type onto a standard one. It takes
  // no input but its object number.
  return Obj(roleMap) +
         "<<\r\n"
         "/Footnote /Note\r\n/Endnote /Note\r\n/Textbox /Sect\r\n/Header /Sect\r\n"
         "/Footer /Sect\r\n/InlineShape /Sect\r\n/Annotation /Sect\r\n/Artifact /Sect\r\n"
         "/Workbook /Document\r\n/Worksheet /Part\r\n/Macrosheet /Part\r\n/Chartsheet /Part\r\n"
         "/Dialogsheet /Part\r\n/Slide /Part\r\n/Chart /Sect\r\n/Diagram /Figure\r\n"
         ">>\r\nendobj\r\n";
}

std::string StructTreeRootObject(int root, int roleMap) {
  return Obj(root) + "<<\r\n/Type /StructTreeRoot\r\n/RoleMap " + Ref(roleMap) +
         "\r\n>>\r\nendobj\r\n";
}

std::string OutputIntentObject(int intent, int profile) {
  // The sRGB output intent points at the profile stream by reference, so object `profile` must
  // hold the embedded ICC data.
  return Obj(intent) +
         "<<\r\n/Type /OutputIntent\r\n/S /GTS_PDFA1\r\n"
         "/OutputCondition (sRGB IEC61966-2.1)\r\n"
         "/OutputConditionIdentifier (sRGB IEC61966-2.1)\r\n"
         "/Info (sRGB IEC61966-2.1)\r\n"
         "/DestOutputProfile " + Ref(profile) + "\r\n>>\r\nendobj\r\n";
}
