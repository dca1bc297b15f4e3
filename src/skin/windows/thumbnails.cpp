// The size of a task-bar thumbnail.
#include "skin/windows/thumbnails.h"

#include <cmath>

TSize FitThumbnail(std::int32_t width, std::int32_t height, std::int32_t maxWidth, std::int32_t maxHeight) {
  if (width <= 0 || height <= 0 || maxWidth <= 0 || maxHeight <= 0) return TSize{0, 0};
  // Halves go to the even neighbour, as the library's other conversions.
  const auto nearest = [](double value) { return static_cast<std::int32_t>(std::nearbyint(value)); };
  // The box is wider than the picture (proportions compared without division): full height.
  if (static_cast<std::int64_t>(maxWidth) * height > static_cast<std::int64_t>(width) * maxHeight)
    return TSize{nearest(static_cast<double>(width) * maxHeight / height), maxHeight};
  return TSize{maxWidth, nearest(static_cast<double>(maxWidth) * height / width)};
}
