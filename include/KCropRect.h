// The crop rectangle of the filter settings.
#pragma once

#include <cstdint>

namespace Kestrune {

/// Crop margins in pixels, in the order the interface passes them.
struct KCropRect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};
static_assert(sizeof(KCropRect) == 16, "KCropRect crosses the boundary");

}  // namespace Kestrune
