// Connection strings: "Key=Value;" pairs as the register's connection carries them, with quoted
// values and keys that ignore letter case.
#pragma once

#include <utility>
#include <vector>

#include "base/ustring.h"

class TConnectionString {
 public:
  // Pairs separated by ";" (a final ";" is allowed). A value may be enclosed in double or single
  // quotes, a doubled quote standing for one inside; blanks around keys and bare values are
  // dropped. Text that is not such a list raises EDatabaseError.
  static TConnectionString Parse(StringView text);

  // The value of `key` (ASCII case ignored); empty when the key is absent. A key given twice
  // keeps its last value.
  String Value(StringView key) const;
  bool Has(StringView key) const;
  const std::vector<std::pair<String, String>>& Pairs() const { return FPairs; }

 private:
  std::vector<std::pair<String, String>> FPairs;
};
