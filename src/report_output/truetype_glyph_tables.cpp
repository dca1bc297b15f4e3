// loca, hmtx and glyf: locations, advance widths and composite-glyph components.
#include "report_output/truetype_glyph_tables.h"

#include "base/exceptions.h"

// Fills FOffsets from the loca bytes, in the format that head gives; FFormat stays set even when a
// later check throws.
void IndexToLocationClass::LoadIndexToLocation(const TTrueTypeView& font,
                                               const FontHeaderClass& font_header,
                                               std::uint16_t numGlyphs) {
  const TTrueTypeView table = View(font);
  FFormat = font_header.Header().indexToLocFormat;
  if (FFormat != 0 && FFormat != 1) throw Exception(u"Unsupported Index to Location format");
  const std::size_t width = FFormat == 0 ? 2 : 4;
  // Entries are counted from the table's size rather than from numGlyphs, so extra trailing
  // entries are kept, and a trailing partial entry is dropped by the division.
  const std::size_t count = table.Size() / width;
  if (count < std::size_t(numGlyphs) + 1)
    RaiseTrueTypeFormatError("table \"loca\" holds " + std::to_string(count) + " entries for " +
                             std::to_string(numGlyphs) + " glyphs");
  FOffsets.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Byte* p = table.Data() + width * i;
    // Format 0 stores half offsets, so a stored 0x0010 becomes byte offset 32; format 1 stores
    // byte offsets directly.
    FOffsets[i] = FFormat == 0 ? 2 * std::uint32_t(GetUInt16(p)) : GetUInt32(p);
  }
}

// A glyph's end is the next entry, so the last glyph it accepts is Count() - 2: with 4 entries,
// glyphs 0 to 2.
std::uint32_t IndexToLocationClass::GetGlyph(std::uint16_t i2l_idx, std::uint32_t& location) const {
  if (std::size_t(i2l_idx) + 1 >= FOffsets.size())
    RaiseTrueTypeFormatError("glyph " + std::to_string(i2l_idx) + " is past the " +
                             std::to_string(FOffsets.size() - 1) + " glyphs of table \"loca\"");
  location = FOffsets[i2l_idx];
  // Rejecting a decreasing pair before the subtraction keeps the unsigned size from wrapping to a
  // huge value.
  if (FOffsets[i2l_idx + 1] < location)
    RaiseTrueTypeFormatError("table \"loca\" ends glyph " + std::to_string(i2l_idx) +
                             " before its start (" + std::to_string(FOffsets[i2l_idx + 1]) + " < " +
                             std::to_string(location) + ")");
  return FOffsets[i2l_idx + 1] - location;
}

// Each pair is 4 bytes, the advance and then the lsb; the left side bearings that follow the pairs
// are not read.
void HorizontalMetrixClass::Load(const TTrueTypeView& font) {
  const TTrueTypeView table = View(font);
  // At least one pair is required because AdvanceWidth falls back on the last pair.
  if (NumberOfMetrics == 0) RaiseTrueTypeFormatError("table \"hhea\" gives no horizontal metrics");
  if (table.Size() / 4 < NumberOfMetrics)
    RaiseTrueTypeFormatError("table \"hmtx\" (" + std::to_string(table.Size()) +
                             " bytes) holds fewer than the " + std::to_string(NumberOfMetrics) +
                             " metrics that \"hhea\" gives");
  MetrixTable.resize(NumberOfMetrics);
  for (std::size_t i = 0; i < NumberOfMetrics; ++i)
    MetrixTable[i] = {GetUInt16(table.Data() + 4 * i), GetInt16(table.Data() + 4 * i + 2)};
}

std::uint16_t HorizontalMetrixClass::AdvanceWidth(std::uint16_t glyph) const {
  // With 3 pairs, glyph 7 takes the advance of pair 2.
  return MetrixTable[glyph < MetrixTable.size() ? glyph : MetrixTable.size() - 1].advanceWidth;
}

TTrueTypeView GlyphTableClass::GlyphData(std::uint16_t glyph, std::uint32_t glyph_offset,
                                         std::uint32_t glyph_size) const {
  const std::string name = "glyph " + std::to_string(glyph);
  // The glyph's number is passed as the sub-view's name, so a bounds error says which glyph
  // overran glyf.
  return FTable.Sub(glyph_offset, glyph_size, name.c_str(), name);
}

std::vector<std::uint16_t> GlyphTableClass::CheckGlyph(const TTrueTypeView& glyph) {
  constexpr std::uint16_t ARG_1_AND_2_ARE_WORDS = 1 << 0, WE_HAVE_A_SCALE = 1 << 3,
                          MORE_COMPONENTS = 1 << 5, WE_HAVE_AN_X_AND_Y_SCALE = 1 << 6,
                          WE_HAVE_A_TWO_BY_TWO = 1 << 7;
  std::vector<std::uint16_t> components;
  // A non-negative contour count marks a simple glyph; only a negative count starts component
  // records.
  if (std::int16_t(glyph.UInt16(0, "numberOfContours")) >= 0) return components;
  // That is 2 bytes of numberOfContours plus four 16-bit bounds.
  std::size_t at = 10;  // past numberOfContours and the bounding box
  std::uint16_t flags;
  do {
    const Byte* record = glyph.At(at, 4, "component record");
    flags = GetUInt16(record);
    components.push_back(GetUInt16(record + 2));
    // Flags and glyph index take 4 bytes, and the two arguments take 2 or 4 more: words plus an
    // x-and-y scale gives 4 + 4 + 4 = 12.
    std::size_t size = 4 + ((flags & ARG_1_AND_2_ARE_WORDS) ? 4 : 2);
    // Only the first scale flag set, in this order, adds bytes.
    if (flags & WE_HAVE_A_SCALE)
      size += 2;
    else if (flags & WE_HAVE_AN_X_AND_Y_SCALE)
      size += 4;
    else if (flags & WE_HAVE_A_TWO_BY_TWO)
      size += 8;
    // The earlier At checked only the first 4 bytes; this checks the whole record before moving
    // past it.
    glyph.At(at, size, "component record");
    at += size;
  } while (flags & MORE_COMPONENTS);
  return components;
}
