// Big-endian routines, the table checksum and the checked view of the TrueType units.
#include "report_output/ttf_helpers.h"

#include "base/exceptions.h"

void RaiseTrueTypeFormatError(const std::string& detail) {
  throw Exception(AsciiToString("TrueType font format error: " + detail));
}

std::uint32_t TTF_Helpers::TableCheckSum(const Byte* p, std::size_t length) {
  std::uint32_t sum = 0;
  std::size_t i = 0;
  for (; i + 4 <= length; i += 4) sum += GetUInt32(p + i);
  if (i < length) {
    Byte last[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; i + k < length; ++k) last[k] = p[i + k];
    sum += GetUInt32(last);
  }
  return sum;
}

const Byte* TTrueTypeView::At(std::size_t offset, std::size_t count, const char* what) const {
  // Compared without adding, so that huge offsets from the file cannot wrap around.
  if (offset > FSize || count > FSize - offset)
    RaiseTrueTypeFormatError(std::string(what) + " at offset " + std::to_string(offset) + " (" +
                             std::to_string(count) + " bytes) ends past " + FScope + " (" +
                             std::to_string(FSize) + " bytes)");
  return FData + offset;
}

TTrueTypeView TTrueTypeView::Sub(std::size_t offset, std::size_t count, const char* what,
                                 std::string scope) const {
  return TTrueTypeView(At(offset, count, what), count, std::move(scope));
}
