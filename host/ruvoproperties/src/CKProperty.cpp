// The generic property: custom data bytes, and the common part inside every typed property.
#include "CKProperty.h"

#include <cstring>

#include "KGuarded.h"
#include "KLiveCount.h"
#include "KPropertyForms.h"
#include "KPropertyIdentity.h"
#include "ruvofoundation/KStrings.h"

namespace Kestrune {

using namespace property_forms;

CKProperty::CKProperty(IKServicesManager*, IKPropertyMediator* mediator)
    : m_objectId(live_count::NextObjectId()),
      m_mediator(mediator),
      m_presetInfo(static_cast<IKProperty*>(this)) {
  live_count::Born();
}

CKProperty::CKProperty(const CKProperty& other)
    : IKProperty(),
      IKPropertySerializer(),
      m_objectId(live_count::NextObjectId()),
      m_mediator(nullptr),
      m_presetInfo(static_cast<IKProperty*>(this)),
      m_name(other.m_name),
      m_description(other.m_description),
      m_id(other.m_id),
      m_groupId(other.m_groupId),
      m_dataType(other.m_dataType),
      m_flags(other.m_flags),
      m_capabilities(other.m_capabilities),
      m_data(other.m_data),
      m_defaultData(other.m_defaultData) {
  m_presetInfo.SetPresetFlags(other.m_presetInfo.Flags());
  live_count::Born();
}

CKProperty::~CKProperty() { live_count::Died(); }

// --- IKUnknown -------------------------------------------------------------------------------------

KResult CKProperty::QueryInterface(const _KGUID& iid, void** out) {
  return property_identity::Answer(iid, out, this, iidOf<IKProperty>(), this, &m_presetInfo);
}

std::uint32_t CKProperty::AddRef() { return ++m_references; }

std::uint32_t CKProperty::Release() {
  const std::uint32_t remaining = --m_references;
  if (remaining == 0) delete this;
  return remaining;
}

// --- Description ----------------------------------------------------------------------------------

KResult CKProperty::GetPropertyName(char16_t* buffer, std::uint32_t* length) {
  return CopyTextOut(m_name, buffer, length);
}

KResult CKProperty::GetPropertyDescription(char16_t* buffer, std::uint32_t* length) {
  return CopyTextOut(m_description, buffer, length);
}

KResult CKProperty::GetPropertyID(std::uint32_t* id) { return StoreOut(id, m_id); }

KResult CKProperty::GetPropertyGroupID(std::uint32_t* groupId) { return StoreOut(groupId, m_groupId); }

KResult CKProperty::GetPropertyDataType(KDataType* type) { return StoreOut(type, m_dataType); }

KResult CKProperty::GetPropertyFlags(std::uint32_t* flags) { return StoreOut(flags, m_flags); }

KResult CKProperty::GetCapabilities(std::uint32_t* capabilities) {
  return StoreOut(capabilities, m_capabilities);
}

KResult CKProperty::GetObjectId(std::uint32_t* id) { return StoreOut(id, m_objectId); }

KResult CKProperty::SetPropertyName(const char* name) {
  return GuardedCall(ErrorOutOfMemory, [&] {
    // Names arrive in the local code page, which is UTF-8 here; bytes that are not UTF-8 are taken one
    // unit each, so no name is ever refused.
    if (Failed(ruvo::KUTF8ToUTF16(name, m_name))) m_name = ruvo::KAsciiToUTF16(name);
    return ResultOk;
  });
}

KResult CKProperty::SetPropertyID(std::uint32_t id) {
  m_id = id;
  return ResultOk;
}

KResult CKProperty::SetPropertyDataType(KDataType type) {
  m_dataType = type;
  return ResultOk;
}

KResult CKProperty::SetDataSize(std::uint32_t) { return ResultOk; }

KResult CKProperty::SetPropertyFlag(std::uint32_t flags) {
  m_flags = flags;
  return ResultOk;
}

KResult CKProperty::SetPropertyDescription(const char16_t* text) {
  return GuardedCall(ErrorOutOfMemory, [&] {
    m_description = text == nullptr ? std::u16string() : std::u16string(text);
    return ResultOk;
  });
}

void CKProperty::SetPropertyGroupID(std::uint32_t groupId) { m_groupId = groupId; }

void CKProperty::SetCapabilities(std::uint32_t capabilities) { m_capabilities = capabilities; }

KResult CKProperty::SetProperyMediator(IKPropertyMediator* mediator) {
  m_mediator = mediator;
  return ResultOk;
}

// --- Value ----------------------------------------------------------------------------------------

KResult CKProperty::GetPropertyDefaultData(void* buffer, std::uint32_t* size) {
  return CopyBytesOut(m_defaultData, buffer, size);
}

KResult CKProperty::GetPropertyData(void* buffer, std::uint32_t* size) {
  return CopyBytesOut(m_data, buffer, size);
}

KResult CKProperty::SetPropertyData(const void* buffer, std::uint32_t size) {
  const KResult result = SetDirectData(buffer, size);
  if (result == ResultOk && m_mediator != nullptr) m_mediator->PropertyChanged(this);
  return result;
}

KResult CKProperty::SetDirectData(const void* data, std::uint32_t size) {
  if (data == nullptr && size != 0) return ErrorInvalidPointer;
  return GuardedCall(ErrorOutOfMemory, [&] {
    m_data = BytesOf(data, size);
    return ResultOk;
  });
}

KResult CKProperty::SetDefaultData(const void* data, std::uint32_t size) {
  if (data == nullptr && size != 0) return ErrorInvalidPointer;
  return GuardedCall(ErrorOutOfMemory, [&] {
    m_defaultData = BytesOf(data, size);
    return ResultOk;
  });
}

KResult CKProperty::Reset() {
  return SetPropertyData(m_defaultData.data(), static_cast<std::uint32_t>(m_defaultData.size()));
}

KResult CKProperty::GetDataSize(std::uint32_t* size) {
  return StoreOut(size, static_cast<std::uint32_t>(m_data.size()));
}

// Custom data is saved as hexadecimal bytes. A property of any other type that ends up in this class
// (one read from a `Type` text the library does not know) keeps its text exactly as it was read, so a
// preset written by a newer host loses nothing when it passes through this one.
bool CKProperty::HoldsVerbatimText() const { return m_dataType != KDataType_CUSTOMDATA; }

KResult CKProperty::GetPropertyDataToSave(char16_t* buffer, std::uint32_t* length) {
  return GuardedCall(ErrorOutOfMemory, [&] {
    if (HoldsVerbatimText()) {
      std::u16string text(m_data.size() / sizeof(char16_t), u'\0');
      if (!text.empty()) std::memcpy(text.data(), m_data.data(), text.size() * sizeof(char16_t));
      return CopyTextOut(text, buffer, length);
    }
    return CopyTextOut(HexText(m_data.data(), m_data.size()), buffer, length);
  });
}

KResult CKProperty::LoadDirectDataFromPreset(const char16_t* text, std::uint32_t length) {
  if (text == nullptr && length != 0) return ErrorInvalidPointer;
  return GuardedCall(ErrorOutOfMemory, [&] {
    std::vector<std::uint8_t> bytes;
    if (HoldsVerbatimText()) {
      bytes.resize(std::size_t{length} * sizeof(char16_t));
      if (length != 0) std::memcpy(bytes.data(), text, bytes.size());
    } else if (!ParseHex(std::u16string(text == nullptr ? u"" : text, length), bytes)) {
      return ErrorFailure;
    }
    m_data = std::move(bytes);
    return ResultOk;
  });
}

KResult CKProperty::CloneProperty(IKProperty** out) {
  if (out == nullptr) return ErrorInvalidPointer;
  return GuardedCall(ErrorOutOfMemory, [&] {
    *out = new CKProperty(*this);
    return ResultOk;
  });
}

}  // namespace Kestrune
