// The RC4 stream cipher of the PDF export's security handler.
#pragma once

#include <cstddef>

#include "base/ustring.h"

// Each `Crypt` starts the key stream's counters afresh; only the permutation carries over, so
// one `Start` followed by one `Crypt` is the standard RC4 stream.
class TfrxRC4 {
 public:
  // The key schedule over `keyLength` bytes; a length outside 1 to 256 leaves the object as it is.
  void Start(const void* key, std::size_t keyLength);
  // XORs `length` bytes of `source` with the key stream into `target`, which may be `source`.
  void Crypt(const void* source, void* target, std::size_t length);

 private:
  Byte FKey[256] = {};
};
