// The 32-bit integer property class.
#include "CKLongProperty.h"

#include <algorithm>
#include <limits>

#include "KTypedPropertyImpl.h"

namespace Kestrune {

using namespace property_forms;

template class CKTypedProperty<CKLongProperty, IKLongProperty>;

CKLongProperty::CKLongProperty(IKServicesManager*, IKPropertyMediator* mediator)
    : CKTypedProperty(mediator, KDataType_LONG, PodBytes<std::int32_t>(0)),
      m_minimum(std::numeric_limits<std::int32_t>::min()),
      m_maximum(std::numeric_limits<std::int32_t>::max()) {}

CKLongProperty::CKLongProperty(const CKLongProperty& other) = default;

CKLongProperty::~CKLongProperty() = default;

KResult CKLongProperty::GetMinRange(std::int32_t* minimum) { return StoreOut(minimum, m_minimum); }

KResult CKLongProperty::GetMaxRange(std::int32_t* maximum) { return StoreOut(maximum, m_maximum); }

KResult CKLongProperty::GetCurValue(std::int32_t* value) {
  return StoreOut(value, ReadPod<std::int32_t>(Value(), 0));
}

KResult CKLongProperty::SetCurValue(std::int32_t value) { return StorePod(value, true); }

KResult CKLongProperty::SetDirectCurValue(std::int32_t value) { return StorePod(value, false); }

KResult CKLongProperty::SetRange(std::int32_t minimum, std::int32_t maximum) {
  if (minimum > maximum) return ErrorFailure;
  m_minimum = minimum;
  m_maximum = maximum;
  return SetDirectCurValue(std::clamp(ReadPod<std::int32_t>(Value(), 0), minimum, maximum));
}

bool CKLongProperty::AcceptValue(const std::vector<std::uint8_t>& value) const {
  if (value.size() != sizeof(std::int32_t)) return false;
  const std::int32_t number = ReadPod<std::int32_t>(value, 0);
  return number >= m_minimum && number <= m_maximum;
}

// A DWORD is the same 32 bits read as unsigned, so that its text never turns negative.
std::u16string CKLongProperty::ValueText() const {
  const std::int32_t number = ReadPod<std::int32_t>(Value(), 0);
  if (DataType() == KDataType_DWORD) return DecimalText(static_cast<std::uint32_t>(number));
  return DecimalText(number);
}

// A DWORD also reads in the signed form the file gives its other numbers ("-1" for 4294967295), as files
// written that way hold it; both forms name the same 32 bits.
bool CKLongProperty::ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const {
  std::int64_t number = 0;
  const std::int64_t maximum = DataType() == KDataType_DWORD ? std::numeric_limits<std::uint32_t>::max()
                                                             : std::numeric_limits<std::int32_t>::max();
  if (!ParseDecimal(text, std::numeric_limits<std::int32_t>::min(), maximum, number)) return false;
  value = PodBytes(static_cast<std::int32_t>(static_cast<std::uint32_t>(number)));
  return true;
}

}  // namespace Kestrune
