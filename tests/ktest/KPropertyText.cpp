/*
 * Each reader wraps a getter in a lambda for ReadTwoCallText, which supplies the buffer and the
 * length; only the `text` of its answer is passed on.
 */
#include "ktest/KPropertyText.h"

#include "support/KTwoCallText.h"

namespace ktest {

std::u16string PropertyName(Kestrune::IKProperty* property) {
  return Kestrune::ReadTwoCallText([&](char16_t* buffer, std::uint32_t* length) {
           return property->GetPropertyName(buffer, length);
         })
      .text;
}

std::u16string VaultVersion(Kestrune::CKPropertyVault* vault) {
  return Kestrune::ReadTwoCallText(
             [&](char16_t* buffer, std::uint32_t* length) { return vault->GetVaultVersion(buffer, length); })
      .text;
}

}  // namespace ktest
