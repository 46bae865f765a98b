// Ownership of the objects Xerces-C hands out with a release operation.
#pragma once

#include <memory>

namespace Kestrune {

/// Calls `release()`, the way Xerces-C's parsers, serializers, outputs and documents are given back.
struct KXercesRelease {
  template <class T>
  void operator()(T* object) const {
    object->release();
  }
};

/// Sole owner of a Xerces-C object that is given back with `release()`.
template <class T>
using KXercesOwned = std::unique_ptr<T, KXercesRelease>;

}  // namespace Kestrune
