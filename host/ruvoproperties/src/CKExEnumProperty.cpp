// The property class of a choice whose entries carry data of their own.
#include "CKExEnumProperty.h"

#include "KTypedPropertyImpl.h"

namespace Kestrune {

using namespace property_forms;

namespace {

// Value bytes: the selected index, then the custom data.
constexpr std::size_t kCustomDataAt = sizeof(std::uint32_t);

std::vector<std::uint8_t> ExEnumBytes(std::uint32_t selection, const std::uint8_t* custom, std::size_t size) {
  std::vector<std::uint8_t> bytes;
  AppendPod(bytes, selection);
  bytes.insert(bytes.end(), custom, custom + size);
  return bytes;
}

std::vector<std::uint8_t> CustomPart(const std::vector<std::uint8_t>& value) {
  if (value.size() <= kCustomDataAt) return {};
  return std::vector<std::uint8_t>(value.begin() + kCustomDataAt, value.end());
}

}  // namespace

template class CKTypedProperty<CKExEnumProperty, IKExEnumProperty>;
template class CKChoiceProperty<CKExEnumProperty, IKExEnumProperty>;

CKExEnumProperty::CKExEnumProperty(IKServicesManager*, IKPropertyMediator* mediator)
    : CKChoiceProperty(mediator, KDataType_EXENUM, PodBytes<std::uint32_t>(0)) {}

CKExEnumProperty::CKExEnumProperty(const CKExEnumProperty& other) = default;

CKExEnumProperty::~CKExEnumProperty() = default;

KResult CKExEnumProperty::GetEnumSubDataDataType(KDataType* type) { return StoreOut(type, m_subDataType); }

KResult CKExEnumProperty::GetCustomEnumID(std::uint32_t* id) { return StoreOut(id, m_customId); }

KResult CKExEnumProperty::GetNoSubDataEnumID(std::uint32_t* id) { return StoreOut(id, m_noSubDataId); }

KResult CKExEnumProperty::GetEnumStringAndSubData(std::uint32_t index, char16_t* text,
                                                  std::uint32_t* textLength, void* subData,
                                                  std::uint32_t* subDataSize) {
  if (index >= Choices().size()) return ErrorBadIndex;
  const KPropertyChoice& choice = Choices()[index];
  if (textLength != nullptr) CopyTextOut(choice.text, text, textLength);
  if (subDataSize != nullptr) return CopyBytesOut(choice.subData, subData, subDataSize);
  return ResultOk;
}

KResult CKExEnumProperty::GetCurSelSubData(void* buffer, std::uint32_t* size) {
  if (size == nullptr) return ErrorInvalidPointer;
  const KPropertyChoice* choice = SelectedChoice();
  if (choice == nullptr) return ErrorBadIndex;
  if (choice->id == m_customId) return GetCustomData(buffer, size);
  return CopyBytesOut(choice->subData, buffer, size);
}

KResult CKExEnumProperty::GetCustomData(void* buffer, std::uint32_t* size) {
  return GuardedCall(ErrorOutOfMemory, [&] { return CopyBytesOut(CustomPart(Value()), buffer, size); });
}

KResult CKExEnumProperty::SetCustomData(const void* data, std::uint32_t size) {
  if (data == nullptr && size != 0) return ErrorInvalidPointer;
  return GuardedCall(ErrorOutOfMemory, [&] {
    return StoreValue(ExEnumBytes(Selection(), static_cast<const std::uint8_t*>(data), size), true);
  });
}

KResult CKExEnumProperty::SetDirectCustomData(const void* data, std::uint32_t size) {
  if (data == nullptr && size != 0) return ErrorInvalidPointer;
  return GuardedCall(ErrorOutOfMemory, [&] {
    return StoreValue(ExEnumBytes(Selection(), static_cast<const std::uint8_t*>(data), size), false);
  });
}

KResult CKExEnumProperty::AddEnumEntry(const char16_t* text, std::uint32_t id, const void* subData,
                                       std::uint32_t size) {
  if (subData == nullptr && size != 0) return ErrorInvalidPointer;
  return GuardedCall(ErrorOutOfMemory, [&] {
    return AddChoice(KPropertyChoice{text == nullptr ? std::u16string() : std::u16string(text), id,
                                     BytesOf(subData, size)});
  });
}

bool CKExEnumProperty::AcceptValue(const std::vector<std::uint8_t>& value) const {
  return value.size() >= kCustomDataAt && AcceptsSelection(ReadPod<std::uint32_t>(value, 0));
}

std::u16string CKExEnumProperty::ValueText() const {
  std::u16string text = DecimalText(Selection());
  if (Value().size() > kCustomDataAt)
    text += u';' + HexText(Value().data() + kCustomDataAt, Value().size() - kCustomDataAt);
  return text;
}

// "index" or "index;HEX" with at least one byte: one text for each value, so that it round-trips.
bool CKExEnumProperty::ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const {
  std::u16string selectionText = text, customText;
  std::vector<std::uint8_t> custom;
  const bool hasCustom = SplitAt(text, u';', selectionText, customText);
  std::uint32_t selection = 0;
  if (!ParseUnsigned32(selectionText, selection)) return false;
  if (hasCustom && (customText.empty() || !ParseHex(customText, custom))) return false;
  value = ExEnumBytes(selection, custom.data(), custom.size());
  return true;
}

}  // namespace Kestrune
