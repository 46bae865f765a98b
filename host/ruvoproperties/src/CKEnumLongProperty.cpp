// The property class of a choice among 32-bit integers.
#include "CKEnumLongProperty.h"

#include "KTypedPropertyImpl.h"

namespace Kestrune {

using namespace property_forms;

template class CKTypedProperty<CKEnumLongProperty, IKEnumLongProperty>;

CKEnumLongProperty::CKEnumLongProperty(IKServicesManager*, IKPropertyMediator* mediator)
    : CKTypedProperty(mediator, KDataType_ENUMLONG, PodBytes<std::uint32_t>(0)) {}

CKEnumLongProperty::CKEnumLongProperty(const CKEnumLongProperty& other) = default;

CKEnumLongProperty::~CKEnumLongProperty() = default;

KResult CKEnumLongProperty::GetEnumCount(std::uint32_t* count) {
  return StoreOut(count, static_cast<std::uint32_t>(m_values.size()));
}

KResult CKEnumLongProperty::GetEnumLongValue(std::uint32_t index, std::int32_t* value) {
  if (value == nullptr) return ErrorInvalidPointer;
  if (index >= m_values.size()) return ErrorBadIndex;
  *value = m_values[index];
  return ResultOk;
}

KResult CKEnumLongProperty::GetCurSelIndex(std::uint32_t* index) {
  return StoreOut(index, ReadPod<std::uint32_t>(Value(), 0));
}

KResult CKEnumLongProperty::GetCurSelLongValue(std::int32_t* value) {
  std::uint32_t index = 0;
  GetCurSelIndex(&index);
  return GetEnumLongValue(index, value);
}

KResult CKEnumLongProperty::SetCurSelIndex(std::uint32_t index) {
  if (!m_values.empty() && index >= m_values.size()) return ErrorBadIndex;
  return StorePod(index, true);
}

KResult CKEnumLongProperty::SetCurSelLongValue(std::int32_t value) {
  for (std::size_t i = 0; i < m_values.size(); ++i)
    if (m_values[i] == value) return SetCurSelIndex(static_cast<std::uint32_t>(i));
  return ErrorBadIndex;
}

KResult CKEnumLongProperty::AddEnumLongValue(std::int32_t value) {
  return GuardedCall(ErrorOutOfMemory, [&] {
    m_values.push_back(value);
    return ResultOk;
  });
}

bool CKEnumLongProperty::AcceptValue(const std::vector<std::uint8_t>& value) const {
  if (value.size() != sizeof(std::uint32_t)) return false;
  return m_values.empty() || ReadPod<std::uint32_t>(value, 0) < m_values.size();
}

std::u16string CKEnumLongProperty::ValueText() const {
  return DecimalText(ReadPod<std::uint32_t>(Value(), 0));
}

bool CKEnumLongProperty::ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const {
  std::uint32_t index = 0;
  if (!ParseUnsigned32(text, index)) return false;
  value = PodBytes(index);
  return true;
}

}  // namespace Kestrune
