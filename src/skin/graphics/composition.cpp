// The cached answer to the desktop-composition query.
#include "skin/graphics/composition.h"

namespace {
std::optional<bool>& Cached() {
  static std::optional<bool> value;
  return value;
}
}  // namespace

bool CompositionEnabled() {
  if (!Cached()) Cached() = QueryCompositionEnabled();
  return *Cached();
}

void SetCompositionEnabledForTesting(std::optional<bool> value) { Cached() = value; }
