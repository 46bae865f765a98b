// Helpers for tests of the property library: value bytes and texts, a counting mediator.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "KComPtr.h"
#include "ruvoproperties/ruvoproperties.h"
#include "support/KUnknownObject.h"

namespace ktest {

/// The object's current reference count (one AddRef and Release around it).
std::uint32_t RefCount(Kestrune::IKUnknown* object);
/// The value bytes GetPropertyData gives (size query, then copy).
std::vector<std::uint8_t> DataBytes(Kestrune::IKProperty* property);
/// The serializer interface of `property`; fails the test when it does not answer.
Kestrune::KComPtr<Kestrune::IKPropertySerializer> SerializerOf(Kestrune::IKProperty* property);
/// GetPropertyDataToSave by the two-call convention.
std::u16string SavedText(Kestrune::IKProperty* property);
/// LoadDirectDataFromPreset with the whole text.
Kestrune::KResult LoadText(Kestrune::IKProperty* property, const std::u16string& text);

/// Counts the changes it is told of; lives on the stack of a test.
class CountingMediator final
    : public Kestrune::KUnknownObject<Kestrune::KRefCounting::kNone, Kestrune::IKPropertyMediator> {
 public:
  Kestrune::KResult PropertyChanged(Kestrune::IKProperty* property) override {
    ++changes;
    last = property;
    return Kestrune::ResultOk;
  }

  int changes = 0;
  Kestrune::IKProperty* last = nullptr;
};

}  // namespace ktest
