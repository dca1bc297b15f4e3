// Workbook cells and their .xlsx form: the package parts, a style for dates, inline strings.
#include "app/spreadsheet_server/workbook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/spreadsheet_server/zip_writer.h"

namespace {

// Escapes the XML markup characters of a UTF-8 string, e.g. a<b&c becomes a&lt;b&amp;c. Bytes 0x80
// and above pass through, so multibyte characters stay whole.
std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // XML 1.0 has no form for other control characters; a cell cannot carry them.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
        out += static_cast<char>(c);
    }
  }
  return out;
}

// %.17g gives enough digits to read the same double back, e.g. 0.1 is written as
// 0.10000000000000001.
std::string NumberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// The characters a cell shows, which AutoFitColumns turns into a column width.
size_t DisplayLength(const TCell& cell) {
  switch (cell.Kind) {
    case TCell::TKind::Text: {
      size_t n = 0;  // characters, not UTF-8 bytes
      // Counts each byte that is not a UTF-8 continuation byte, so é, two bytes long, counts as
      // one.
      for (unsigned char c : cell.Text) n += (c & 0xC0) != 0x80;
      return n;
    }
    case TCell::TKind::Date: return 16;  // dd/mm/yyyy hh:mm
    case TCell::TKind::Number: return NumberText(cell.Number).size();
    // Five characters, the length of FALSE.
    case TCell::TKind::Boolean: return 5;
    default: return 0;
  }
}

// Each part that SaveToXlsx adds is covered here, either by its own override or by the rels and
// xml defaults.
constexpr char kContentTypes[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";

constexpr char kPackageRels[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

// A single sheet whose r:id rId1 resolves through kWorkbookRels to worksheets/sheet1.xml.
constexpr char kWorkbook[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Feuil1" sheetId="1" r:id="rId1"/></sheets></workbook>)";

constexpr char kWorkbookRels[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

// Style 0 is general, style 1 a date with time of day.
constexpr char kStyles[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="dd/mm/yyyy hh:mm"/></numFmts>)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
    R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>)"
    R"(</styleSheet>)";

}  // namespace

// Bijective base 26: subtracting 1 before each digit makes 26 Z rather than A0. E.g. 28 gives 27 %
// 26 = 1, B, then 27 / 26 = 1, A, so AB.
std::string TWorkbook::ColumnName(int column) {
  std::string name;
  for (; column > 0; column = (column - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
  }
  return name;
}

void TWorkbook::SetCell(int row, int column, TCell cell) {
  // Putting an empty cell erases it. The row's map may be left empty, which SaveToXlsx then skips.
  if (cell.Kind == TCell::TKind::Empty) {
    auto r = FRows.find(row);
    if (r != FRows.end()) r->second.erase(column);
    return;
  }
  FRows[row][column] = std::move(cell);
}

// Returns null for an unset cell; the pointer stays valid only until that cell is erased.
const TCell* TWorkbook::Cell(int row, int column) const {
  auto r = FRows.find(row);
  if (r == FRows.end()) return nullptr;
  auto c = r->second.find(column);
  return c == r->second.end() ? nullptr : &c->second;
}

void TWorkbook::AutoFitColumns() {
  // Starts over each time, so the widths follow only the cells present now.
  FColumnWidths.clear();
  for (const auto& [row, cells] : FRows) {
    for (const auto& [column, cell] : cells) {
      // Two characters of margin, capped at 255, and the widest cell of a column sets its width;
      // e.g. the eight-character text Montants gives 10.
      double width = std::min(255.0, static_cast<double>(DisplayLength(cell)) + 2);
      FColumnWidths[column] = std::max(FColumnWidths[column], width);
    }
  }
}

std::string TWorkbook::SaveToXlsx() const {
  std::string sheet =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
  // Column widths go before sheetData, as the worksheet schema orders them. Each fitted column
  // gets its own col element, with customWidth so the width is applied.
  if (!FColumnWidths.empty()) {
    sheet += "<cols>";
    for (const auto& [column, width] : FColumnWidths) {
      const std::string n = std::to_string(column);
      sheet += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + NumberText(width) +
               "\" customWidth=\"1\"/>";
    }
    sheet += "</cols>";
  }
  sheet += "<sheetData>";
  for (const auto& [row, cells] : FRows) {
    // Rows that SetCell left empty write nothing.
    if (cells.empty()) continue;
    sheet += "<row r=\"" + std::to_string(row) + "\">";
    for (const auto& [column, cell] : cells) {
      const std::string ref = ColumnName(column) + std::to_string(row);
      switch (cell.Kind) {
        case TCell::TKind::Number:
          sheet += "<c r=\"" + ref + "\"><v>" + NumberText(cell.Number) + "</v></c>";
          break;
        case TCell::TKind::Date:
          // Style 1 is the date-and-time format in kStyles; the value is the VARIANT date number,
          // written unchanged.
          sheet += "<c r=\"" + ref + "\" s=\"1\"><v>" + NumberText(cell.Number) + "</v></c>";
          break;
        case TCell::TKind::Boolean:
          sheet += "<c r=\"" + ref + "\" t=\"b\"><v>" + (cell.Number != 0 ? "1" : "0") + "</v></c>";
          break;
        case TCell::TKind::Text:
          // Inline strings need no shared-string part, and xml:space=preserve keeps leading and
          // trailing spaces.
          sheet += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
                   Escaped(cell.Text) + "</t></is></c>";
          break;
        case TCell::TKind::Empty:
          break;
      }
    }
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";

  // These part names must match the targets in kPackageRels and kWorkbookRels and the overrides in
  // kContentTypes.
  TZipWriter zip;
  zip.Add("[Content_Types].xml", kContentTypes);
  zip.Add("_rels/.rels", kPackageRels);
  zip.Add("xl/workbook.xml", kWorkbook);
  zip.Add("xl/_rels/workbook.xml.rels", kWorkbookRels);
  zip.Add("xl/styles.xml", kStyles);
  zip.Add("xl/worksheets/sheet1.xml", sheet);
  return zip.Finish();
}
