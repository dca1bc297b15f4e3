// The spreadsheet server's in-memory workbook: one sheet of typed cells, saved as an Office Open
// XML workbook (.xlsx) that any spreadsheet program opens.
#pragma once

#include <map>
#include <string>

struct TCell {
  enum class TKind { Empty, Number, Date, Text, Boolean };
  TKind Kind = TKind::Empty;
  double Number = 0;  // also a date as a day count from 30 December 1899, and 0/1 for Boolean
  std::string Text;   // UTF-8
};

class TWorkbook {
 public:
  // Rows and columns count from 1, as the automation interface numbers them.
  void SetCell(int row, int column, TCell cell);
  const TCell* Cell(int row, int column) const;
  // Sizes every used column to its widest cell, as a person would by double-clicking the edge.
  void AutoFitColumns();
  std::string SaveToXlsx() const;

  static std::string ColumnName(int column);  // 1 -> "A", 27 -> "AA"

 private:
  std::map<int, std::map<int, TCell>> FRows;
  std::map<int, double> FColumnWidths;
};
