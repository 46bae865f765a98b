// The property class of a choice among texts with identifiers.
#include "CKEnumProperty.h"

#include <limits>

#include "KTypedPropertyImpl.h"

namespace Kestrune {

using namespace property_forms;

template class CKTypedProperty<CKEnumProperty, IKEnumProperty>;
template class CKChoiceProperty<CKEnumProperty, IKEnumProperty>;

CKEnumProperty::CKEnumProperty(IKServicesManager*, IKPropertyMediator* mediator, KDataType type)
    : CKChoiceProperty(mediator, type, PodBytes<std::uint32_t>(0)) {}

CKEnumProperty::CKEnumProperty(const CKEnumProperty& other) = default;

CKEnumProperty::~CKEnumProperty() = default;

KResult CKEnumProperty::GetEnumString(std::uint32_t index, char16_t* buffer, std::uint32_t* length) {
  return ChoiceText(index, buffer, length);
}

KResult CKEnumProperty::GetEnumString64(std::uint64_t index, char16_t* buffer, std::uint32_t* length) {
  if (index > std::numeric_limits<std::uint32_t>::max())
    return length == nullptr ? ErrorInvalidPointer : ErrorBadIndex;
  return GetEnumString(static_cast<std::uint32_t>(index), buffer, length);
}

bool CKEnumProperty::AcceptValue(const std::vector<std::uint8_t>& value) const {
  return value.size() == sizeof(std::uint32_t) && AcceptsSelection(ReadPod<std::uint32_t>(value, 0));
}

std::u16string CKEnumProperty::ValueText() const { return DecimalText(Selection()); }

bool CKEnumProperty::ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const {
  std::uint32_t index = 0;
  if (!ParseUnsigned32(text, index)) return false;
  value = PodBytes(index);
  return true;
}

}  // namespace Kestrune
