// Taking a skin editor's preview data without trusting its size.
#include "skin/engine/previewdata.h"

#include <algorithm>
#include <cstring>

bool TakePreviewData(std::uintptr_t kind, const void* data, std::size_t size,
                     std::span<Byte> buffer) {
  // A null block, a wrong kind, or a block too short for the signature is refused before anything
  // is read.
  if (data == nullptr || kind != PreviewDataKind || size < sizeof(std::uint32_t)) return false;
  std::uint32_t signature = 0;
  std::memcpy(&signature, data, sizeof(signature));
  if (signature != PreviewDataSignature) return false;
  // A 10-byte block in a 16-byte buffer copies 10 bytes and zeroes 6; a 20-byte block copies only
  // the first 16.
  const std::size_t taken = std::min(size, buffer.size());
  std::memcpy(buffer.data(), data, taken);
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(taken), buffer.end(), Byte{0});
  return true;
}
