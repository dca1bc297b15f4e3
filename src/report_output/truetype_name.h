// The name table: the face's names (family, full name) looked up by name ID.
#pragma once

#include <cstdint>

#include "report_output/truetype_table.h"

struct NamingTableHeader {
  std::uint16_t TableVersion, Count, stringOffset;
};

class NameTableClass : public TrueTypeTable {
 public:
  using TrueTypeTable::TrueTypeTable;

  // Checks the header and that the Count records lie inside the table.
  void Load(const TTrueTypeView& font) override;
  // The text of the first record of platform 3 encoding 1, or of platform 0, whose name ID's
  // low byte is nameID, after conversion to the system ANSI code page (characters it cannot
  // hold become '?'); empty when no record matches. A record whose string leaves the table
  // raises the format error.
  String LookupName(Byte nameID) const;

 private:
  NamingTableHeader name_header{};
  const Byte* namerecord_ptr = nullptr;
  TTrueTypeView FTable{nullptr, 0, {}};
};
