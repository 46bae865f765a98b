// Texts of properties and vaults read the way a host reads them, for comparisons in tests.
#pragma once

#include <cstdint>
#include <string>

#include "CKPropertyVault.h"
#include "IKProperty.h"

namespace ktest {

/// A text by the two-call convention: `get(nullptr, &length)`, then a buffer of length + 1.
template <class Getter>
std::u16string TwoCallText(Getter&& get) {
  std::uint32_t length = 0;
  get(nullptr, &length);
  std::u16string text(std::size_t{length} + 1, u'\0');
  if (length != 0) get(text.data(), &length);
  text.resize(length);
  return text;
}

/// The property's name.
std::u16string PropertyName(Kestrune::IKProperty* property);
/// The vault's version text.
std::u16string VaultVersion(Kestrune::CKPropertyVault* vault);

}  // namespace ktest
