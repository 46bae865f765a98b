// The text property class.
#include "CKWStringProperty.h"

#include "KTypedPropertyImpl.h"

namespace Kestrune {

using namespace property_forms;

namespace {

// The bytes of a text: its units and a zero unit.
std::vector<std::uint8_t> TextBytes(const std::u16string& text) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(text.c_str());
  return std::vector<std::uint8_t>(first, first + (text.size() + 1) * sizeof(char16_t));
}

// The text that value bytes hold (their units up to the first zero unit).
std::u16string BytesText(const std::vector<std::uint8_t>& bytes) {
  std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
  return text.substr(0, text.find(u'\0'));
}

}  // namespace

template class CKTypedProperty<CKWStringProperty, IKWStringProperty>;

CKWStringProperty::CKWStringProperty(IKServicesManager*, IKPropertyMediator* mediator)
    : CKTypedProperty(mediator, KDataType_WSTRING, TextBytes(std::u16string())) {}

CKWStringProperty::CKWStringProperty(const CKWStringProperty& other) = default;

CKWStringProperty::~CKWStringProperty() = default;

KResult CKWStringProperty::GetCurString(char16_t* buffer, std::uint32_t* length) {
  return GuardedCall(ErrorOutOfMemory, [&] { return CopyTextOut(BytesText(Value()), buffer, length); });
}

KResult CKWStringProperty::SetCurString(const char16_t* text) {
  return GuardedCall(ErrorOutOfMemory,
                     [&] { return StoreValue(TextBytes(text == nullptr ? u"" : text), true); });
}

KResult CKWStringProperty::SetDirectCurString(const char16_t* text) {
  return GuardedCall(ErrorOutOfMemory,
                     [&] { return StoreValue(TextBytes(text == nullptr ? u"" : text), false); });
}

KResult CKWStringProperty::GetMaxStringLength(std::uint32_t* length) { return StoreOut(length, m_maxLength); }

KResult CKWStringProperty::SetMaxStringLength(std::uint32_t length) {
  const std::uint32_t previous = m_maxLength;
  m_maxLength = length;
  if (AcceptValue(Value())) return ResultOk;
  m_maxLength = previous;
  return ErrorFailure;
}

bool CKWStringProperty::AcceptValue(const std::vector<std::uint8_t>& value) const {
  const std::size_t units = value.size() / sizeof(char16_t);
  if (value.size() % sizeof(char16_t) != 0 || units == 0) return false;
  const std::u16string text = BytesText(value);
  // Only the terminator may be a zero unit: a text cut short would not round-trip.
  if (text.size() != units - 1) return false;
  return m_maxLength == 0 || text.size() <= m_maxLength;
}

std::u16string CKWStringProperty::ValueText() const { return BytesText(Value()); }

bool CKWStringProperty::ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const {
  if (text.find(u'\0') != std::u16string::npos) return false;
  value = TextBytes(text);
  return true;
}

}  // namespace Kestrune
