// The ordered list of property objects that a preset section carries.
#include "CKPropertyVault.h"

#include "KGuarded.h"
#include "KLiveCount.h"
#include "KPropertyForms.h"

namespace Kestrune {

using property_forms::StoreOut;

CKPropertyVault::CKPropertyVault(IKServicesManager*) { live_count::Born(); }

CKPropertyVault::~CKPropertyVault() {
  RemoveAll();
  live_count::Died();
}

KResult CKPropertyVault::GetPropertyCount(std::uint32_t* count) {
  return StoreOut(count, static_cast<std::uint32_t>(m_properties.size()));
}

KResult CKPropertyVault::GetPropertyAt(std::uint32_t index, IKProperty** property) {
  if (property == nullptr) return ErrorInvalidPointer;
  if (index >= m_properties.size()) {
    *property = nullptr;
    return ErrorBadIndex;
  }
  *property = m_properties[index];
  (*property)->AddRef();
  return ResultOk;
}

KResult CKPropertyVault::GetVaultVersion(char16_t* buffer, std::uint32_t* length) {
  return property_forms::CopyTextOut(m_version, buffer, length);
}

KResult CKPropertyVault::AddProperty(IKProperty* property) {
  if (property == nullptr) return ResultOk;
  return GuardedCall(ErrorOutOfMemory, [&] {
    m_properties.push_back(property);
    property->AddRef();
    return ResultOk;
  });
}

KResult CKPropertyVault::SetVaultVersion(const char16_t* text) {
  return GuardedCall(ErrorOutOfMemory, [&] {
    m_version = text == nullptr ? std::u16string() : std::u16string(text);
    return ResultOk;
  });
}

KResult CKPropertyVault::FindPropertyByID(std::uint32_t id, IKProperty** property) {
  if (property == nullptr) return ErrorInvalidPointer;
  for (IKProperty* candidate : m_properties) {
    std::uint32_t candidateId = 0;
    if (candidate->GetPropertyID(&candidateId) == ResultOk && candidateId == id) {
      *property = candidate;
      candidate->AddRef();
      return ResultOk;
    }
  }
  *property = nullptr;
  return ErrorBadIndex;
}

void CKPropertyVault::RemoveAll() {
  std::vector<IKProperty*> properties;
  properties.swap(m_properties);
  for (IKProperty* property : properties) property->Release();
}

}  // namespace Kestrune
