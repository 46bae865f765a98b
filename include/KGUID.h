/// \file
/// 128-bit interface identifiers and the trait that ties one to its interface.
#pragma once

#include <cstdint>

namespace Kestrune {

/// Interface identifier, compared field by field.
struct _KGUID {
  std::uint32_t Data1;    ///< First 32 bits.
  std::uint16_t Data2;    ///< Next 16 bits.
  std::uint16_t Data3;    ///< Next 16 bits.
  std::uint8_t Data4[8];  ///< Last 64 bits, in byte order.
};
static_assert(sizeof(_KGUID) == 16, "_KGUID crosses the boundary and must stay 16 bytes");

/// True when every field matches.
constexpr bool operator==(const _KGUID& a, const _KGUID& b) noexcept {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
/// True when any field differs.
constexpr bool operator!=(const _KGUID& a, const _KGUID& b) noexcept { return !(a == b); }

/// The identifier an interface declares as its `kIID` member.
template <class Interface>
constexpr const _KGUID& iidOf() noexcept {
  return Interface::kIID;
}

}  // namespace Kestrune
