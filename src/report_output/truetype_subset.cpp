// Packing a face's subset: the kept glyphs' data with a new loca, the kept tables one after the
// other in their source order, a directory for them, and the checksums of the bytes written.
#include <algorithm>
#include <numeric>

#include "base/exceptions.h"
#include "report_output/truetype_font.h"

namespace {

constexpr std::uint32_t kFileCheckSum = 0xB1B0AFBA;

void PadToFourBytes(Bytes& out) { out.resize((out.size() + 3) & ~std::size_t(3), 0); }

// searchRange, entrySelector and rangeShift for numTables entries.
void SetSearchFields(TableDirectory& dir) {
  dir.entrySelector = 0;
  while ((2u << dir.entrySelector) <= dir.numTables) ++dir.entrySelector;
  dir.searchRange = std::uint16_t(16u << dir.entrySelector);
  dir.rangeShift = std::uint16_t(16u * dir.numTables - dir.searchRange);
}

// Directory entries are sorted by the tag's bytes in file order.
std::uint32_t TagOrder(std::uint32_t tag) {
  return (tag & 0xFF) << 24 | (tag & 0xFF00) << 8 | (tag >> 8 & 0xFF00) | tag >> 24;
}

}  // namespace

Bytes TrueTypeFont::SubsetGlyphData(Bytes& loca) const {
  std::vector<std::uint16_t> sorted = Indices;
  std::sort(sorted.begin(), sorted.end());
  // Glyphs that are not kept get zero-length entries pointing at the next kept glyph.
  std::vector<std::uint32_t> offsets(index_to_location->Count());
  Bytes glyphs;
  std::size_t next = 0;
  for (const std::uint16_t glyph : sorted) {
    std::uint32_t location;
    const std::uint32_t size = index_to_location->GetGlyph(glyph, location);
    while (next <= glyph) offsets[next++] = std::uint32_t(glyphs.size());
    if (size > 0) {
      const TTrueTypeView data = glyph_table->GlyphData(glyph, location, size);
      glyphs.append(data.Data(), data.Size());
    }
  }
  while (next < offsets.size()) offsets[next++] = std::uint32_t(glyphs.size());

  const bool shortFormat = index_to_location->Format() == 0;
  if (shortFormat && glyphs.size() > 2 * 0xFFFFu)
    RaiseTrueTypeFormatError("the kept glyphs (" + std::to_string(glyphs.size()) +
                             " bytes) outgrow the short loca format");
  loca.clear();
  for (const std::uint32_t offset : offsets) {
    if (shortFormat)
      AppendUInt16(loca, std::uint16_t(offset / 2));
    else
      AppendUInt32(loca, offset);
  }
  return glyphs;
}

Bytes TrueTypeFont::PackFont(TKeepList keep) {
  if (!glyph_table) throw Exception(u"Glyph table not found");
  if (!CanSubset())
    RaiseTrueTypeFormatError("the face lacks one of the tables head, hhea, hmtx, loca and maxp");
  CollectGlyphs(keep);
  Bytes loca;
  const Bytes glyphs = SubsetGlyphData(loca);

  TableDirectory packed = dir;
  // A collection's face may carry any tag in its directory (the collection's reader never looks
  // at it), but the subset is a file of its own: a single font of TrueType outlines.
  packed.sfntversion = kTrueTypeOutlinesVersion;
  packed.numTables = std::uint16_t(ListOfTables.size());
  SetSearchFields(packed);

  // Tables keep their source order; each starts on a 4-byte boundary after the directory.
  std::vector<std::size_t> order(ListOfTables.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return ListOfTables[a]->offset() < ListOfTables[b]->offset();
  });
  Bytes out(12 + 16 * std::size_t(packed.numTables), 0);
  std::vector<TableEntry> entries;
  std::size_t headOffset = 0;
  for (const std::size_t i : order) {
    const TrueTypeTable* table = ListOfTables[i].get();
    TableEntry written{table->tag(), 0, std::uint32_t(out.size()), 0};
    if (table == glyph_table)
      out += glyphs;
    else if (table == index_to_location)
      out += loca;
    else
      table->Save(font_data, out);
    if (table == font_header) headOffset = written.offset;
    written.length = std::uint32_t(out.size() - written.offset);
    written.checkSum = TableCheckSum(out.data() + written.offset, written.length);
    entries.push_back(written);
    PadToFourBytes(out);
  }

  std::sort(entries.begin(), entries.end(), [](const TableEntry& a, const TableEntry& b) {
    return TagOrder(a.tag) < TagOrder(b.tag);
  });
  PutUInt32(out.data(), packed.sfntversion);
  PutUInt16(out.data() + 4, packed.numTables);
  PutUInt16(out.data() + 6, packed.searchRange);
  PutUInt16(out.data() + 8, packed.entrySelector);
  PutUInt16(out.data() + 10, packed.rangeShift);
  Byte* descriptor = out.data() + 12;
  for (const TableEntry& entry : entries) descriptor = StoreDescriptor(entry, descriptor);

  // Last, over the final bytes: the adjustment that makes the whole file sum to the constant.
  FontHeaderClass::SaveFontHeader(out.data() + headOffset,
                                  kFileCheckSum - TableCheckSum(out.data(), out.size()));
  return out;
}
