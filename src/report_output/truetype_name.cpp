// name: records of 12 bytes after a 6-byte header, big-endian UTF-16 strings in the storage.
#include "report_output/truetype_name.h"

#include "base/codepages.h"

void NameTableClass::Load(const TTrueTypeView& font) {
  FTable = View(font);
  RequireLayout(6);
  name_header.TableVersion = FTable.UInt16(0, "version");
  name_header.Count = FTable.UInt16(2, "count");
  name_header.stringOffset = FTable.UInt16(4, "stringOffset");
  // This checks that all Count records lie inside the table, so LookupName reads them without
  // further checks.
  namerecord_ptr = FTable.At(6, std::size_t(12) * name_header.Count, "name records");
}

String NameTableClass::LookupName(Byte nameID) const {
  for (std::size_t i = 0; i < name_header.Count; ++i) {
    const Byte* record = namerecord_ptr + 12 * i;
    const std::uint16_t platform = GetUInt16(record);
    const std::uint16_t encoding = GetUInt16(record + 2);
    // Platform 0 matches with any encoding.
    if (!((platform == 3 && encoding == 1) || platform == 0)) continue;
    // Only the low byte is compared, so ID 257 also matches nameID 1.
    if (Byte(GetUInt16(record + 6)) != nameID) continue;
    const std::uint16_t length = GetUInt16(record + 8);
    const std::size_t offset = std::size_t(name_header.stringOffset) + GetUInt16(record + 10);
    const Byte* text = FTable.At(offset, length, "name string");
    // An odd length drops its last byte: length 11 gives 5 characters.
    String name(length / 2, u'\0');
    for (std::size_t k = 0; k < name.size(); ++k) name[k] = Char(GetUInt16(text + 2 * k));
    // Characters outside the ANSI code page are lost in this round trip.
    return AnsiToString(StringToAnsi(name));
  }
  return {};
}
