// The preset-flags part of a property object.
#include "CKPresetInfo.h"

#include "KPropertyForms.h"

namespace Kestrune {

using property_forms::StoreOut;

KResult CKPresetInfo::QueryInterface(const _KGUID& iid, void** out) {
  return m_owner->QueryInterface(iid, out);
}

std::uint32_t CKPresetInfo::AddRef() { return m_owner->AddRef(); }

std::uint32_t CKPresetInfo::Release() { return m_owner->Release(); }

KResult CKPresetInfo::SetPresetFlags(std::uint32_t flags) {
  m_flags = flags;
  return ResultOk;
}

KResult CKPresetInfo::GetPresetFlags(std::uint32_t* flags) { return StoreOut(flags, m_flags); }

}  // namespace Kestrune
