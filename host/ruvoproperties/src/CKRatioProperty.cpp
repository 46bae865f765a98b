// The property class of a ratio chosen from a list or given freely.
#include "CKRatioProperty.h"

#include "KTypedPropertyImpl.h"

namespace Kestrune {

using namespace property_forms;

namespace {

// Value bytes: selected index, numerator, denominator.
constexpr std::size_t kNumeratorAt = sizeof(std::uint32_t);
constexpr std::size_t kDenominatorAt = 2 * sizeof(std::uint32_t);
constexpr std::size_t kValueSize = 3 * sizeof(std::uint32_t);

std::vector<std::uint8_t> RatioBytes(std::uint32_t selection, std::uint32_t numerator,
                                     std::uint32_t denominator) {
  std::vector<std::uint8_t> bytes;
  AppendPod(bytes, selection);
  AppendPod(bytes, numerator);
  AppendPod(bytes, denominator);
  return bytes;
}

}  // namespace

template class CKTypedProperty<CKRatioProperty, IKRatioProperty>;
template class CKChoiceProperty<CKRatioProperty, IKRatioProperty>;

CKRatioProperty::CKRatioProperty(IKServicesManager*, IKPropertyMediator* mediator)
    : CKChoiceProperty(mediator, KDataType_RATIO, RatioBytes(0, 1, 1)) {}

CKRatioProperty::CKRatioProperty(const CKRatioProperty& other) = default;

CKRatioProperty::~CKRatioProperty() = default;

KResult CKRatioProperty::GetEnumString(std::uint32_t index, char16_t* buffer, std::uint32_t* length) {
  return ChoiceText(index, buffer, length);
}

KResult CKRatioProperty::GetCustomRatio(std::uint32_t* numerator, std::uint32_t* denominator) {
  if (numerator == nullptr || denominator == nullptr) return ErrorInvalidPointer;
  *numerator = ReadPod<std::uint32_t>(Value(), kNumeratorAt);
  *denominator = ReadPod<std::uint32_t>(Value(), kDenominatorAt);
  return ResultOk;
}

KResult CKRatioProperty::SetCustomRatio(std::uint32_t numerator, std::uint32_t denominator) {
  return GuardedCall(ErrorOutOfMemory,
                     [&] { return StoreValue(RatioBytes(Selection(), numerator, denominator), true); });
}

KResult CKRatioProperty::GetCustomEuumId(std::uint32_t* id) { return StoreOut(id, m_customId); }

bool CKRatioProperty::AcceptValue(const std::vector<std::uint8_t>& value) const {
  return value.size() == kValueSize && AcceptsSelection(ReadPod<std::uint32_t>(value, 0));
}

std::u16string CKRatioProperty::ValueText() const {
  return DecimalText(Selection()) + u';' + DecimalText(ReadPod<std::uint32_t>(Value(), kNumeratorAt)) + u':' +
         DecimalText(ReadPod<std::uint32_t>(Value(), kDenominatorAt));
}

bool CKRatioProperty::ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const {
  std::u16string selectionText, ratioText, numeratorText, denominatorText;
  std::uint32_t selection = 0, numerator = 0, denominator = 0;
  if (!SplitAt(text, u';', selectionText, ratioText) ||
      !SplitAt(ratioText, u':', numeratorText, denominatorText))
    return false;
  if (!ParseUnsigned32(selectionText, selection) || !ParseUnsigned32(numeratorText, numerator) ||
      !ParseUnsigned32(denominatorText, denominator))
    return false;
  value = RatioBytes(selection, numerator, denominator);
  return true;
}

}  // namespace Kestrune
