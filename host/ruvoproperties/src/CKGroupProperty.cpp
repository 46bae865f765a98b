// The group heading property class.
#include "CKGroupProperty.h"

#include "KTypedPropertyImpl.h"

namespace Kestrune {

using namespace property_forms;

template class CKTypedProperty<CKGroupProperty, IKGroupProperty>;

CKGroupProperty::CKGroupProperty(IKServicesManager*, IKPropertyMediator* mediator)
    : CKTypedProperty(mediator, KDataType_GROUP, PodBytes<std::uint32_t>(0)) {}

CKGroupProperty::CKGroupProperty(const CKGroupProperty& other) = default;

CKGroupProperty::~CKGroupProperty() = default;

KResult CKGroupProperty::GetGroupAttribute(std::uint32_t* attribute) {
  return StoreOut(attribute, m_attribute);
}

KResult CKGroupProperty::SetGroupState(std::uint32_t state) { return StorePod(state, true); }

KResult CKGroupProperty::GetGroupState(std::uint32_t* state) {
  return StoreOut(state, ReadPod<std::uint32_t>(Value(), 0));
}

KResult CKGroupProperty::SetDirectGroupState(std::uint32_t state) { return StorePod(state, false); }

bool CKGroupProperty::AcceptValue(const std::vector<std::uint8_t>& value) const {
  return value.size() == sizeof(std::uint32_t);
}

std::u16string CKGroupProperty::ValueText() const { return DecimalText(ReadPod<std::uint32_t>(Value(), 0)); }

bool CKGroupProperty::ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const {
  std::uint32_t state = 0;
  if (!ParseUnsigned32(text, state)) return false;
  value = PodBytes(state);
  return true;
}

}  // namespace Kestrune
