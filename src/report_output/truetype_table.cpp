// The generic TrueType table: directory entries, bounds of the table's bytes, plain copies.
#include "report_output/truetype_table.h"

TrueTypeTable::TrueTypeTable(const Byte* entry_ptr) {
  // The first file byte goes in the low byte; TAGLINE and StoreDescriptor shift it back out in
  // file order, while the other fields are read big-endian.
  entry.tag = std::uint32_t(entry_ptr[0]) | std::uint32_t(entry_ptr[1]) << 8 |
              std::uint32_t(entry_ptr[2]) << 16 | std::uint32_t(entry_ptr[3]) << 24;
  entry.checkSum = GetUInt32(entry_ptr + 4);
  entry.offset = GetUInt32(entry_ptr + 8);
  entry.length = GetUInt32(entry_ptr + 12);
}

std::string TrueTypeTable::TAGLINE() const {
  std::string line(4, ' ');
  for (int i = 0; i < 4; ++i) line[i] = char(entry.tag >> (8 * i));
  return line;
}

TTrueTypeView TrueTypeTable::View(const TTrueTypeView& font) const {
  // Comparing length with the room left after offset avoids overflowing offset + length: offset
  // 100 and length 50 in 120 bytes fail because 50 > 20.
  if (entry.offset > font.Size() || entry.length > font.Size() - entry.offset)
    RaiseTrueTypeFormatError("table \"" + TAGLINE() + "\" ends past the font data (offset " +
                             std::to_string(entry.offset) + ", length " +
                             std::to_string(entry.length) + ", data " +
                             std::to_string(font.Size()) + " bytes)");
  return TTrueTypeView(font.Data() + entry.offset, entry.length, "table \"" + TAGLINE() + "\"");
}

// Tables without their own layout load nothing, and the base Save copies their bytes unchanged.
void TrueTypeTable::Load(const TTrueTypeView&) {}

void TrueTypeTable::Save(const TTrueTypeView& font, Bytes& out) const {
  const TTrueTypeView bytes = View(font);
  out.append(bytes.Data(), bytes.Size());
}

std::uint32_t TrueTypeTable::ComputeCheckSum(const TTrueTypeView& font) const {
  const TTrueTypeView bytes = View(font);
  return TableCheckSum(bytes.Data(), bytes.Size());
}

Byte* StoreDescriptor(const TableEntry& entry, Byte* descriptor_ptr) {
  // This is the inverse of the constructor, putting the tag's bytes back in file order.
  for (int i = 0; i < 4; ++i) descriptor_ptr[i] = Byte(entry.tag >> (8 * i));
  TTF_Helpers::PutUInt32(descriptor_ptr + 4, entry.checkSum);
  TTF_Helpers::PutUInt32(descriptor_ptr + 8, entry.offset);
  TTF_Helpers::PutUInt32(descriptor_ptr + 12, entry.length);
  // The next descriptor starts 16 bytes on, so PackFont can chain calls.
  return descriptor_ptr + 16;
}

// This checks only the directory length; View, which the loaders also call, checks that those
// bytes lie inside the data.
void TrueTypeTable::RequireLayout(std::size_t size) const {
  if (entry.length < size)
    RaiseTrueTypeFormatError("table \"" + TAGLINE() + "\" (" + std::to_string(entry.length) +
                             " bytes) is shorter than its " + std::to_string(size) +
                             "-byte layout");
}
