// 128-bit interface identifiers and the trait that ties one to its interface.
#pragma once

#include <cstdint>

namespace Kestrune {

/// Interface identifier, compared field by field.
struct _KGUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};
static_assert(sizeof(_KGUID) == 16, "_KGUID crosses the boundary and must stay 16 bytes");

constexpr bool operator==(const _KGUID& a, const _KGUID& b) noexcept {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
constexpr bool operator!=(const _KGUID& a, const _KGUID& b) noexcept { return !(a == b); }

/// The identifier an interface declares as its `kIID` member.
template <class Interface>
constexpr const _KGUID& iidOf() noexcept {
  return Interface::kIID;
}

}  // namespace Kestrune
