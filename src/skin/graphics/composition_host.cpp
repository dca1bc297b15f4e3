// The host has no desktop compositor.
#include "skin/graphics/composition.h"

bool QueryCompositionEnabled() { return false; }
