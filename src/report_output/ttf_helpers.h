// The ground of the TrueType units: big-endian reading and writing, the font format error, and
// the checked view through which every table reads, so that no read leaves its table or the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ustring.h"

// Raises the base exception "TrueType font format error: " + detail.
[[noreturn]] void RaiseTrueTypeFormatError(const std::string& detail);

// The common base of the TrueType classes: byte-order routines that need no instance.
class TTF_Helpers {
 public:
  static std::uint16_t GetUInt16(const Byte* p) { return std::uint16_t(p[0] << 8 | p[1]); }
  static std::int16_t GetInt16(const Byte* p) { return std::int16_t(GetUInt16(p)); }
  static std::uint32_t GetUInt32(const Byte* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
  }
  static void PutUInt16(Byte* p, std::uint16_t v) {
    p[0] = Byte(v >> 8);
    p[1] = Byte(v);
  }
  static void PutUInt32(Byte* p, std::uint32_t v) {
    PutUInt16(p, std::uint16_t(v >> 16));
    PutUInt16(p + 2, std::uint16_t(v));
  }
  static void AppendUInt16(Bytes& out, std::uint16_t v) {
    out.push_back(Byte(v >> 8));
    out.push_back(Byte(v));
  }
  static void AppendUInt32(Bytes& out, std::uint32_t v) {
    AppendUInt16(out, std::uint16_t(v >> 16));
    AppendUInt16(out, std::uint16_t(v));
  }
  // The sum, modulo 2^32, of `length` bytes read as big-endian 32-bit words; a final partial
  // word counts with its missing bytes as zeros.
  static std::uint32_t TableCheckSum(const Byte* p, std::size_t length);
};

// A stretch of the font data that reads may not leave: a table, a subtable, or the whole data.
// `Scope` names it in errors ("table \"cmap\"", "the font data").
class TTrueTypeView : public TTF_Helpers {
 public:
  TTrueTypeView(const Byte* data, std::size_t size, std::string scope)
      : FData(data), FSize(size), FScope(std::move(scope)) {}

  const Byte* Data() const { return FData; }
  std::size_t Size() const { return FSize; }

  // The address of `count` bytes at `offset`; raises the format error naming `what` unless they
  // lie inside.
  const Byte* At(std::size_t offset, std::size_t count, const char* what) const;
  std::uint16_t UInt16(std::size_t offset, const char* what) const {
    return GetUInt16(At(offset, 2, what));
  }
  std::uint32_t UInt32(std::size_t offset, const char* what) const {
    return GetUInt32(At(offset, 4, what));
  }
  // The part of this view at `offset`, `count` bytes long, named `scope` in later errors.
  TTrueTypeView Sub(std::size_t offset, std::size_t count, const char* what,
                    std::string scope) const;

 private:
  const Byte* FData;
  std::size_t FSize;
  std::string FScope;
};
