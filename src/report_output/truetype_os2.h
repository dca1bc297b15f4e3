// The OS/2 table, read and written with its own length: the fields its version defines, and
// any bytes past that layout carried over unchanged.
#pragma once

#include <cstdint>

#include "report_output/truetype_table.h"

// Every field up to version 5, in machine order; fields the table's version lacks stay 0.
struct OS2WindowsMetrics {
  std::uint16_t Version;
  std::int16_t xAvgCharWidth;
  std::uint16_t usWeightClass, usWidthClass, fsType;
  std::int16_t ySubscriptXSize, ySubscriptYSize, ySubscriptXOffset, ySubscriptYOffset,
      ySuperscriptXSize, ySuperscriptYSize, ySuperscriptXOffset, ySuperscriptYOffset,
      yStrikeoutSize, yStrikeoutPosition, sFamilyClass;
  Byte panose[10];
  std::uint32_t ulUnicodeRange1, ulUnicodeRange2, ulUnicodeRange3, ulUnicodeRange4;
  Byte achVendID[4];
  std::uint16_t fsSelection, usFirstCharIndex, usLastCharIndex;
  std::int16_t sTypoAscender, sTypoDescender, sTypoLineGap;
  std::uint16_t usWinAscent, usWinDescent;
  std::uint32_t ulCodePageRange1, ulCodePageRange2;
  std::int16_t sxHeight, sCapHeight;
  std::uint16_t usDefaultChar, usBreakChar, usMaxContext, usLowerOpticalPointSize,
      usUpperOpticalPointSize;
};

class OS2WindowsMetricsClass : public TrueTypeTable {
 public:
  using TrueTypeTable::TrueTypeTable;

  // A table shorter than its version's layout raises the format error.
  void Load(const TTrueTypeView& font) override;
  void Save(const TTrueTypeView& font, Bytes& out) const override;

  const OS2WindowsMetrics& Metrics() const { return win_metrix; }
  std::int16_t AvgCharWidth() const { return win_metrix.xAvgCharWidth; }
  std::uint16_t Ascent() const { return win_metrix.usWinAscent; }
  std::uint16_t Descent() const { return win_metrix.usWinDescent; }
  std::uint16_t BreakChar() const { return win_metrix.usBreakChar; }
  std::uint16_t DefaultChar() const { return win_metrix.usDefaultChar; }
  std::uint16_t FirstCharIndex() const { return win_metrix.usFirstCharIndex; }
  std::uint16_t LastCharIndex() const { return win_metrix.usLastCharIndex; }

 private:
  OS2WindowsMetrics win_metrix{};
  std::size_t FLayoutSize = 0;  // bytes of the table that the fields cover
  Bytes FTail;                  // the table's bytes past the layout
};
