// The generic property: custom data bytes, and the common part inside every typed property.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "CKPresetInfo.h"
#include "IKProperty.h"
#include "IKPropertyMediator.h"
#include "IKPropertySerializer.h"
#include "IKServicesManager.h"
#include "KExportProperties.h"

namespace Kestrune {

/// A property whose value is a block of bytes (KDataType_CUSTOMDATA, and every type a preset names that
/// the library does not know). Text form of custom data: the bytes in hexadecimal, two upper-case digits
/// per byte ("00FF7A"; lower-case digits are read too); an empty block has the empty text and byte size
/// 0, so it is not saved. Any other data type keeps its text exactly as read (its bytes are the UTF-16
/// units), so a value of a type this library does not know survives a read and a write. Every typed property
/// class keeps its name, identifier, flags and value bytes in an inner CKProperty. A new object carries one
/// reference; the last Release deletes it.
class RUVOPROPERTIES_API CKProperty : public IKProperty, public IKPropertySerializer {
 public:
  /// An empty property of data type KDataType_CUSTOMDATA and flags KPropertyFlags_Default. The services
  /// manager is not needed and not held.
  CKProperty(IKServicesManager* services, IKPropertyMediator* mediator);
  /// A copy with its own reference, object id and preset flags, and no mediator.
  CKProperty(const CKProperty& other);
  CKProperty& operator=(const CKProperty&) = delete;

  // IKUnknown: answers IKUnknown, IKProperty, IKPropertySerializer and IKPropertyPresetInfo.
  KResult QueryInterface(const _KGUID& iid, void** out) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;

  // IKProperty (the first five are shared with IKPropertySerializer).
  KResult GetPropertyName(char16_t* buffer, std::uint32_t* length) override;
  KResult GetPropertyDescription(char16_t* buffer, std::uint32_t* length) override;
  KResult GetPropertyID(std::uint32_t* id) override;
  KResult GetPropertyGroupID(std::uint32_t* groupId) override;
  KResult GetPropertyDataType(KDataType* type) override;
  KResult GetPropertyDefaultData(void* buffer, std::uint32_t* size) override;
  KResult GetPropertyData(void* buffer, std::uint32_t* size) override;
  KResult SetPropertyData(const void* buffer, std::uint32_t size) override;
  KResult GetPropertyFlags(std::uint32_t* flags) override;
  KResult GetCapabilities(std::uint32_t* capabilities) override;
  KResult CloneProperty(IKProperty** out) override;
  KResult SetProperyMediator(IKPropertyMediator* mediator) override;
  KResult GetObjectId(std::uint32_t* id) override;
  KResult Reset() override;

  // IKPropertySerializer.
  /// The byte size of the value (what GetPropertyData gives for a null buffer).
  KResult GetDataSize(std::uint32_t* size) override;
  /// Custom data in hexadecimal; any other type's text as it was read.
  KResult GetPropertyDataToSave(char16_t* buffer, std::uint32_t* length) override;
  /// Takes 8-bit text in the local code page (UTF-8 here); bytes that are not UTF-8 become one unit each.
  KResult SetPropertyName(const char* name) override;
  KResult SetPropertyID(std::uint32_t id) override;
  KResult SetPropertyDataType(KDataType type) override;
  /// The byte size follows the value, so the recorded size is accepted and not kept.
  KResult SetDataSize(std::uint32_t size) override;
  /// Replaces the whole flags word.
  KResult SetPropertyFlag(std::uint32_t flags) override;
  /// Custom data: reads hexadecimal text (the empty text gives the empty block); any other type: keeps
  /// the text as it stands.
  KResult LoadDirectDataFromPreset(const char16_t* text, std::uint32_t length) override;

  virtual ~CKProperty();

  /// Sets the value bytes without telling the mediator.
  KResult SetDirectData(const void* data, std::uint32_t size);
  /// Replaces the description (null: empty).
  KResult SetPropertyDescription(const char16_t* text);
  /// Sets the group identifier.
  void SetPropertyGroupID(std::uint32_t groupId);
  /// Sets the capability word.
  void SetCapabilities(std::uint32_t capabilities);
  /// Replaces the default value bytes (what Reset puts back).
  KResult SetDefaultData(const void* data, std::uint32_t size);
  /// The value bytes, for the typed classes that keep their value here.
  const std::vector<std::uint8_t>& DirectData() const { return m_data; }
  /// The data type, for the typed classes whose text form depends on it.
  KDataType DataType() const { return m_dataType; }

 private:
  // True unless the data type is custom data: such a value's text is kept as it was read.
  bool HoldsVerbatimText() const;

  std::atomic<std::uint32_t> m_references{1};
  std::uint32_t m_objectId;
  IKPropertyMediator* m_mediator;
  CKPresetInfo m_presetInfo;
  std::u16string m_name;
  std::u16string m_description;
  std::uint32_t m_id = 0;
  std::uint32_t m_groupId = 0;
  KDataType m_dataType = KDataType_CUSTOMDATA;
  std::uint32_t m_flags = KPropertyFlags_Default;
  std::uint32_t m_capabilities = 0;
  std::vector<std::uint8_t> m_data;
  std::vector<std::uint8_t> m_defaultData;
};

}  // namespace Kestrune
