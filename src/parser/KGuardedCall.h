// The one place where exceptions become result codes at the interface boundary.
#pragma once

#include "KResult.h"

namespace Kestrune {

/// Runs `body` and returns its result; anything thrown (std::bad_alloc, Xerces-C's XMLException,
/// DOMException, OutOfMemoryException, ...) becomes `onThrow`. Every interface operation goes through
/// here so that no exception ever crosses into the host.
template <class Body>
KResult GuardedCall(KResult onThrow, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return onThrow;
  }
}

}  // namespace Kestrune
