// Packed skin names and the preview search (Boyer-Moore-Horspool over the container's bytes).
#include "skin/engine/skinlist.h"

#include <array>
#include <cstdint>

#include "base/files.h"
#include "base/strutils.h"

// Only a name whose extension compares equal to ".asz" is taken, and entries beginning with "."
// are skipped; an empty name is refused before it is indexed.
std::optional<String> PackedSkinName(const String& fileName) {
  if (fileName.empty() || fileName[0] == u'.' || ExtractFileExt(fileName) != u".asz")
    return std::nullopt;
  String name = fileName;
  // The lower-cased copy is searched so that the first ".asz" in any case is removed. For example,
  // "Blue.asz" becomes "Blue" and "Dark.ASZ.asz" becomes "Dark.asz".
  name.erase(LowerCase(name).find(u".asz"), 4);
  return name;
}

std::optional<Bytes> FindPreviewImage(std::span<const Byte> data) {
  static constexpr std::array<Byte, 10> marker = {'p', 'r', 'e', 'v', 'i',
                                                  'e', 'w', 'i', 'm', 'g'};
  constexpr std::size_t m = marker.size();
  if (data.size() < m) return std::nullopt;
  std::array<std::size_t, 256> skip;
  skip.fill(m);
  // In the Horspool shift table, a byte that is not in the marker shifts by 10. Each marker byte
  // except the last shifts by its distance from the end, and later positions overwrite earlier
  // ones: 'i' at 4 and 7 ends with 2, and 'e' at 3 and 5 ends with 4.
  for (std::size_t i = 0; i + 1 < m; ++i) skip[marker[i]] = m - 1 - i;
  for (std::size_t at = 0; at + m <= data.size(); at += skip[data[at + m - 1]]) {
    std::size_t k = m;
    while (k > 0 && data[at + k - 1] == marker[k - 1]) --k;
    if (k != 0) continue;
    const std::size_t lengthAt = at + m;
    // Only the first match is used: if fewer than 4 bytes follow it, the search gives nothing.
    if (data.size() - lengthAt < 4) return std::nullopt;
    // The top byte is widened to unsigned before its shift; for example, bytes 10 00 00 00 give
    // 16.
    const std::int32_t length = static_cast<std::int32_t>(
        data[lengthAt] | data[lengthAt + 1] << 8 | data[lengthAt + 2] << 16 |
        static_cast<std::uint32_t>(data[lengthAt + 3]) << 24);
    const std::size_t start = lengthAt + 4;
    // The length is the sender's word: trusted only when it stays within the data.
    if (length < 0 || static_cast<std::size_t>(length) > data.size() - start) return std::nullopt;
    return Bytes(data.begin() + static_cast<std::ptrdiff_t>(start),
                 data.begin() + static_cast<std::ptrdiff_t>(start + static_cast<std::size_t>(length)));
  }
  return std::nullopt;
}
