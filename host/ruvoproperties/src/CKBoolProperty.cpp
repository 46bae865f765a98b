// The on/off property class.
#include "CKBoolProperty.h"

#include "KTypedPropertyImpl.h"

namespace Kestrune {

using namespace property_forms;

template class CKTypedProperty<CKBoolProperty, IKBoolProperty>;

CKBoolProperty::CKBoolProperty(IKServicesManager*, IKPropertyMediator* mediator)
    : CKTypedProperty(mediator, KDataType_BOOL, PodBytes<std::uint32_t>(0)) {}

CKBoolProperty::CKBoolProperty(const CKBoolProperty& other) = default;

CKBoolProperty::~CKBoolProperty() = default;

KResult CKBoolProperty::GetCurValue(bool* value) {
  return StoreOut(value, ReadPod<std::uint32_t>(Value(), 0) != 0);
}

KResult CKBoolProperty::SetCurValue(bool value) { return StorePod<std::uint32_t>(value ? 1 : 0, true); }

KResult CKBoolProperty::SetDirectCurValue(bool value) {
  return StorePod<std::uint32_t>(value ? 1 : 0, false);
}

bool CKBoolProperty::AcceptValue(const std::vector<std::uint8_t>& value) const {
  return value.size() == sizeof(std::uint32_t) && ReadPod<std::uint32_t>(value, 0) <= 1;
}

std::u16string CKBoolProperty::ValueText() const {
  return ReadPod<std::uint32_t>(Value(), 0) != 0 ? u"1" : u"0";
}

bool CKBoolProperty::ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const {
  if (text != u"0" && text != u"1") return false;
  value = PodBytes<std::uint32_t>(text == u"1" ? 1 : 0);
  return true;
}

}  // namespace Kestrune
