// The property library's boundary: no exception leaves one of its interface operations.
#pragma once

#include "KResult.h"

namespace Kestrune {

/// Runs `body` and returns its result; anything thrown becomes `onThrow`.
template <class Body>
KResult GuardedCall(KResult onThrow, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return onThrow;
  }
}

}  // namespace Kestrune
