// The size of a task-bar thumbnail: a picture fitted into the box the desktop asks for.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"

// Width x height fitted into maxWidth x maxHeight keeping its proportions, to the nearest pixel;
// (0, 0) for an empty picture or box.
TSize FitThumbnail(std::int32_t width, std::int32_t height, std::int32_t maxWidth, std::int32_t maxHeight);
