// Texts of properties and vaults read the way a host reads them, for comparisons in tests.
#pragma once

#include <cstdint>
#include <string>

#include "ruvoproperties/CKPropertyVault.h"
#include "ruvoproperties/IKProperty.h"

namespace ktest {

/// The property's name.
std::u16string PropertyName(Kestrune::IKProperty* property);
/// The vault's version text.
std::u16string VaultVersion(Kestrune::CKPropertyVault* vault);

}  // namespace ktest
