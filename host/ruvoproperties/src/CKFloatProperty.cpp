// The floating-point property class.
#include "CKFloatProperty.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "KTypedPropertyImpl.h"

namespace Kestrune {

using namespace property_forms;

template class CKTypedProperty<CKFloatProperty, IKFloatProperty>;

CKFloatProperty::CKFloatProperty(IKServicesManager*, IKPropertyMediator* mediator)
    : CKTypedProperty(mediator, KDataType_FLOAT, PodBytes<double>(0.0)),
      m_minimum(std::numeric_limits<double>::lowest()),
      m_maximum(std::numeric_limits<double>::max()) {}

CKFloatProperty::CKFloatProperty(const CKFloatProperty& other) = default;

CKFloatProperty::~CKFloatProperty() = default;

KResult CKFloatProperty::GetMinRange(double* minimum) { return StoreOut(minimum, m_minimum); }

KResult CKFloatProperty::GetMaxRange(double* maximum) { return StoreOut(maximum, m_maximum); }

KResult CKFloatProperty::GetCurValue(double* value) { return StoreOut(value, ReadPod<double>(Value(), 0)); }

KResult CKFloatProperty::SetCurValue(double value) { return StorePod(value, true); }

KResult CKFloatProperty::GetSignificantDigitAfterPoint(std::uint32_t* digits) {
  return StoreOut(digits, m_digits);
}

KResult CKFloatProperty::SetSignificantDigitAfterPoint(std::uint32_t digits) {
  m_digits = digits;
  return ResultOk;
}

KResult CKFloatProperty::SetRange(double minimum, double maximum) {
  if (!std::isfinite(minimum) || !std::isfinite(maximum) || minimum > maximum) return ErrorFailure;
  m_minimum = minimum;
  m_maximum = maximum;
  return StorePod(std::clamp(ReadPod<double>(Value(), 0), minimum, maximum), false);
}

bool CKFloatProperty::AcceptValue(const std::vector<std::uint8_t>& value) const {
  if (value.size() != sizeof(double)) return false;
  const double number = ReadPod<double>(value, 0);
  return std::isfinite(number) && number >= m_minimum && number <= m_maximum;
}

std::u16string CKFloatProperty::ValueText() const { return DoubleText(ReadPod<double>(Value(), 0)); }

bool CKFloatProperty::ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const {
  double number = 0;
  if (!ParseDouble(text, number)) return false;
  value = PodBytes(number);
  return true;
}

}  // namespace Kestrune
