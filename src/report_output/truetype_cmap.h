// The cmap table: the format-4 subtable of platform 3 encoding 1, which maps character codes to
// glyphs when a subset is asked for by character codes.
#pragma once

#include <cstdint>
#include <vector>

#include "report_output/truetype_table.h"

class CmapTableClass : public TrueTypeTable {
 public:
  using TrueTypeTable::TrueTypeTable;

  void Load(const TTrueTypeView& font) override { LoadCmapTable(font); }
  // Reads every platform 3 / encoding 1 subtable; the last one of format 4 is kept, others of
  // formats beyond 6 are passed over, and formats 0, 2 and 6 raise (they are not implemented).
  void LoadCmapTable(const TTrueTypeView& font);
  // The glyph of ch; 0 when no segment maps it.
  std::uint16_t GetGlyphIndex(std::uint16_t ch) const;

 private:
  void LoadFormat4(const TTrueTypeView& subtable);

  std::uint16_t segment_count = 0;
  std::vector<std::uint16_t> endCount, startCount;
  std::vector<std::int16_t> idDelta;
  std::vector<std::uint16_t> idRangeOffset, GlyphIndexArray;
};
