// cmap: encoding records, subtable formats, and the format-4 segment lookup.
#include "report_output/truetype_cmap.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "base/exceptions.h"

void CmapTableClass::LoadCmapTable(const TTrueTypeView& font) {
  const TTrueTypeView table = View(font);
  const std::uint16_t count = table.UInt16(2, "number of encoding records");
  const Byte* records = table.At(4, std::size_t(8) * count, "encoding records");
  // A later format-4 subtable replaces an earlier one, so only the last is read.
  std::optional<std::uint32_t> format4;
  for (std::size_t i = 0; i < count; ++i) {
    const Byte* record = records + 8 * i;
    if (GetUInt16(record) != 3 || GetUInt16(record + 2) != 1) continue;
    const std::uint32_t offset = GetUInt32(record + 4);
    switch (table.UInt16(offset, "subtable format")) {
      case 0:
        throw Exception(u"TO DO: ByteEncoding cmap format not implemented");
      case 2:
        throw Exception(u"TO DO: HighByteMapping cmap format not implemented");
      case 6:
        throw Exception(u"TO DO: TrimmedTable cmap format not implemented");
      case 4:
        format4 = offset;
        break;
      default:
        break;
    }
  }
  if (format4) {
    const std::uint16_t length = table.UInt16(std::size_t(*format4) + 2, "subtable length");
    LoadFormat4(table.Sub(*format4, length, "format 4 subtable", "the cmap format 4 subtable"));
  }
}

void CmapTableClass::LoadFormat4(const TTrueTypeView& subtable) {
  const std::size_t n = subtable.UInt16(6, "segCountX2") / 2;
  subtable.At(14, 8 * n + 2, "segment arrays");
  auto array = [&](std::size_t start, auto& target) {
    target.resize(n);
    for (std::size_t i = 0; i < n; ++i)
      target[i] = static_cast<std::remove_reference_t<decltype(target[i])>>(
          GetUInt16(subtable.Data() + start + 2 * i));
  };
  // endCount, the reserved word, then startCount, idDelta and idRangeOffset.
  array(14, endCount);
  array(16 + 2 * n, startCount);
  array(16 + 4 * n, idDelta);
  array(16 + 6 * n, idRangeOffset);
  const std::size_t glyphs = 16 + 8 * n;
  GlyphIndexArray.resize((subtable.Size() - glyphs) / 2);
  for (std::size_t i = 0; i < GlyphIndexArray.size(); ++i)
    GlyphIndexArray[i] = GetUInt16(subtable.Data() + glyphs + 2 * i);
  segment_count = std::uint16_t(n);
}

std::uint16_t CmapTableClass::GetGlyphIndex(std::uint16_t ch) const {
  // Segments are sorted by endCount: the first one that reaches ch is the only candidate.
  const std::size_t i = std::size_t(
      std::lower_bound(endCount.begin(), endCount.begin() + segment_count, ch) - endCount.begin());
  if (i < segment_count) {
    if (ch < startCount[i]) return 0;
    if (idRangeOffset[i] == 0) return std::uint16_t(ch + idDelta[i]);
    // The offset counts from the segment's own idRangeOffset word to the glyph index array.
    const std::size_t index = idRangeOffset[i] / 2 + (ch - startCount[i]) + i - segment_count;
    if (idRangeOffset[i] / 2 + i < segment_count || index >= GlyphIndexArray.size())
      RaiseTrueTypeFormatError("cmap segment " + std::to_string(i) +
                               " points past the glyph index array");
    const std::uint16_t glyph = GlyphIndexArray[index];
    return glyph == 0 ? 0 : std::uint16_t(glyph + idDelta[i]);
  }
  return 0;
}
