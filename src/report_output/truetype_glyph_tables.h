// The tables that place and measure glyphs: loca (where each glyph's data lies), hmtx (advance
// widths) and glyf (the glyph data, read for the components of composite glyphs).
#pragma once

#include <cstdint>
#include <vector>

#include "report_output/truetype_header_tables.h"

class IndexToLocationClass : public TrueTypeTable {
 public:
  using TrueTypeTable::TrueTypeTable;

  // Reads the entries in head's indexToLocFormat (0: 16-bit halves, 1: 32-bit offsets; any
  // other raises "Unsupported Index to Location format"). Fewer than numGlyphs + 1 entries
  // raise the format error.
  void LoadIndexToLocation(const TTrueTypeView& font, const FontHeaderClass& font_header,
                           std::uint16_t numGlyphs);
  std::int16_t Format() const { return FFormat; }
  std::size_t Count() const { return FOffsets.size(); }
  // Where glyph i2l_idx's data starts inside glyf, and its size (0 for an empty glyph). The
  // entries must not decrease.
  std::uint32_t GetGlyph(std::uint16_t i2l_idx, std::uint32_t& location) const;

 private:
  std::int16_t FFormat = 0;
  std::vector<std::uint32_t> FOffsets;  // in bytes, whatever the format
};

struct longHorMetric {
  std::uint16_t advanceWidth;
  std::int16_t lsb;
};

class HorizontalMetrixClass : public TrueTypeTable {
 public:
  using TrueTypeTable::TrueTypeTable;

  // Reads NumberOfMetrics pairs; set it from hhea's numberOfHMetrics first. No pairs, or more
  // than the table holds, raise the format error.
  void Load(const TTrueTypeView& font) override;
  // The glyph's advance width; glyphs past the last pair share its advance, as TrueType says.
  std::uint16_t AdvanceWidth(std::uint16_t glyph) const;

  std::uint16_t NumberOfMetrics = 0;

 private:
  std::vector<longHorMetric> MetrixTable;
};

class GlyphTableClass : public TrueTypeTable {
 public:
  using TrueTypeTable::TrueTypeTable;

  void Load(const TTrueTypeView& font) override { FTable = View(font); }
  // The data of glyph `glyph` at glyph_offset inside glyf; raises the format error when it
  // leaves the table.
  TTrueTypeView GlyphData(std::uint16_t glyph, std::uint32_t glyph_offset,
                          std::uint32_t glyph_size) const;
  // The component glyph indices of a glyph's data, in file order; empty for a simple glyph.
  // Component records that leave the glyph raise the format error.
  static std::vector<std::uint16_t> CheckGlyph(const TTrueTypeView& glyph);

 private:
  TTrueTypeView FTable{nullptr, 0, {}};
};
