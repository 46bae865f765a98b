#include "support/KPropertyText.h"

namespace ktest {

std::u16string PropertyName(Kestrune::IKProperty* property) {
  return TwoCallText(
      [&](char16_t* buffer, std::uint32_t* length) { property->GetPropertyName(buffer, length); });
}

std::u16string VaultVersion(Kestrune::CKPropertyVault* vault) {
  return TwoCallText(
      [&](char16_t* buffer, std::uint32_t* length) { vault->GetVaultVersion(buffer, length); });
}

}  // namespace ktest
