// A table of a TrueType face: its directory entry, the checked view of its bytes, and how it is
// written into a subset. The table classes of the kinds the subsetter reads descend from it.
#pragma once

#include <cstdint>
#include <string>

#include "report_output/ttf_helpers.h"

// A table-directory entry. `tag` holds the four bytes as they stand in the file, read as a
// little-endian number ("glyf" is 0x66796C67); the others are in machine order.
struct TableEntry {
  std::uint32_t tag = 0, checkSum = 0, offset = 0, length = 0;
};

// The tag constant of four characters, as `TableEntry::tag` holds it.
constexpr std::uint32_t TrueTypeTag(const char (&name)[5]) {
  return std::uint32_t(Byte(name[0])) | std::uint32_t(Byte(name[1])) << 8 |
         std::uint32_t(Byte(name[2])) << 16 | std::uint32_t(Byte(name[3])) << 24;
}

// Writes `entry` as a big-endian directory entry; returns descriptor_ptr + 16.
Byte* StoreDescriptor(const TableEntry& entry, Byte* descriptor_ptr);

class TrueTypeTable : public TTF_Helpers {
 public:
  // Reads the 16-byte directory entry at entry_ptr.
  explicit TrueTypeTable(const Byte* entry_ptr);
  // A table of a more specific class made from the generic one's entry.
  explicit TrueTypeTable(const TableEntry& parent) : entry(parent) {}
  TrueTypeTable(const TrueTypeTable&) = default;
  TrueTypeTable& operator=(const TrueTypeTable&) = delete;
  virtual ~TrueTypeTable() = default;

  std::uint32_t tag() const { return entry.tag; }
  std::uint32_t checkSum() const { return entry.checkSum; }
  std::uint32_t offset() const { return entry.offset; }
  std::uint32_t length() const { return entry.length; }
  const TableEntry& Entry() const { return entry; }
  // The tag's four characters in file order ("OS/2").
  std::string TAGLINE() const;

  // The table's bytes inside `font`; raises the format error when the entry reaches past it.
  TTrueTypeView View(const TTrueTypeView& font) const;
  // Reads what the class holds; the generic table holds nothing.
  virtual void Load(const TTrueTypeView& font);
  // Appends the table as a subset writes it; the generic table copies its bytes unchanged.
  virtual void Save(const TTrueTypeView& font, Bytes& out) const;
  // The checksum the directory entry should hold for the bytes of `font`.
  virtual std::uint32_t ComputeCheckSum(const TTrueTypeView& font) const;
  Byte* StoreDescriptor(Byte* descriptor_ptr) const {
    return ::StoreDescriptor(entry, descriptor_ptr);
  }

 protected:
  // Raises the format error unless the table is at least `size` bytes long.
  void RequireLayout(std::size_t size) const;

  TableEntry entry;
};
