/// \file
/// The crop rectangle of the filter settings.
#pragma once

#include <cstdint>

namespace Kestrune {

/// Crop margins in pixels, in the order the interface passes them.
struct KCropRect {
  std::int32_t left;    ///< Pixels cut at the left edge.
  std::int32_t top;     ///< Pixels cut at the top edge.
  std::int32_t right;   ///< Pixels cut at the right edge.
  std::int32_t bottom;  ///< Pixels cut at the bottom edge.
};
static_assert(sizeof(KCropRect) == 16, "KCropRect crosses the boundary");

}  // namespace Kestrune
