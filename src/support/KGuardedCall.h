// The one place where exceptions become result codes at the interface boundary.
#pragma once

#include <new>

#include <xercesc/util/OutOfMemoryException.hpp>

#include "KResult.h"

namespace Kestrune {

/// Runs `body` and returns its result; anything thrown (std::bad_alloc, Xerces-C's XMLException,
/// DOMException, OutOfMemoryException, ...) becomes `onThrow`. So that no exception crosses into the
/// host, the factory and every interface operation run what can throw through here, in the operation
/// itself or in the shared helper it calls (GetHeaderText, WriteIntoEntry, ...); what stays outside
/// throws nothing: argument checks, reference counting, QueryInterface, reading fields.
template <class Body>
KResult GuardedCall(KResult onThrow, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return onThrow;
  }
}

/// As above, but running out of memory (std::bad_alloc, Xerces-C's OutOfMemoryException) becomes
/// `onNoMemory`, for callers that must tell a shortage from bad input.
template <class Body>
KResult GuardedCall(KResult onThrow, KResult onNoMemory, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return onNoMemory;
  } catch (const xercesc::OutOfMemoryException&) {
    return onNoMemory;
  } catch (...) {
    return onThrow;
  }
}

}  // namespace Kestrune
