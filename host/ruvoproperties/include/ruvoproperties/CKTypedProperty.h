// The part every typed property class shares: identity, references, and the common operations kept in
// an inner CKProperty.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "CKPresetInfo.h"
#include "CKProperty.h"
#include "IKProperty.h"
#include "IKPropertyMediator.h"
#include "IKPropertySerializer.h"
#include "KExportProperties.h"

namespace Kestrune {

/// Base of the nine typed classes (Derived names the class, TypeInterface its type interface). It adds
/// no virtual operation of its own, so the main table is the type interface's followed by Derived's.
/// The value lives as bytes in the inner property; Derived supplies, as private members reached by
/// friendship: `bool AcceptValue(const std::vector<std::uint8_t>&) const` (is this a value of the
/// class?), `std::u16string ValueText() const` (the text form) and
/// `bool ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const`.
/// Public setters tell the mediator; the direct ones and LoadDirectDataFromPreset do not.
template <class Derived, class TypeInterface>
class RUVOPROPERTIES_API CKTypedProperty : public TypeInterface, public IKPropertySerializer {
 public:
  CKTypedProperty& operator=(const CKTypedProperty&) = delete;

  // IKUnknown: answers IKUnknown, IKProperty, TypeInterface, IKPropertySerializer, IKPropertyPresetInfo.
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
  /// A copy made by Derived's copy constructor.
  KResult CloneProperty(IKProperty** out) override;
  KResult SetProperyMediator(IKPropertyMediator* mediator) override;
  KResult GetObjectId(std::uint32_t* id) override;
  KResult Reset() override;

  // IKPropertySerializer.
  /// The byte size of the value (what GetPropertyData gives for a null buffer).
  KResult GetDataSize(std::uint32_t* size) override;
  /// The value's text form (Derived's header says which).
  KResult GetPropertyDataToSave(char16_t* buffer, std::uint32_t* length) override;
  KResult SetPropertyName(const char* name) override;
  KResult SetPropertyID(std::uint32_t id) override;
  KResult SetPropertyDataType(KDataType type) override;
  /// The byte size follows the value, so the recorded size is accepted and not kept.
  KResult SetDataSize(std::uint32_t size) override;
  KResult SetPropertyFlag(std::uint32_t flags) override;
  /// Parses the whole text as the value's form, silently; a text that is no value of the class (trailing
  /// characters, a comma decimal, a number out of range, an empty text where the class has none) gives
  /// ErrorFailure and changes nothing.
  KResult LoadDirectDataFromPreset(const char16_t* text, std::uint32_t length) override;

  /// Replaces the description (null: empty).
  KResult SetPropertyDescription(const char16_t* text);
  /// Sets the group identifier.
  void SetPropertyGroupID(std::uint32_t groupId);
  /// Sets the capability word.
  void SetCapabilities(std::uint32_t capabilities);
  /// Replaces the default value (in the byte form of GetPropertyData); refused forms give ErrorFailure.
  KResult SetDefaultData(const void* data, std::uint32_t size);

 protected:
  /// A property of data type `natural` whose value and default are `initial`.
  CKTypedProperty(IKPropertyMediator* mediator, KDataType natural, const std::vector<std::uint8_t>& initial);
  /// A copy with its own reference and no mediator.
  CKTypedProperty(const CKTypedProperty& other);
  ~CKTypedProperty();

  /// The inner property holding the common state and the value bytes.
  CKProperty& InnerProperty() { return m_inner; }
  const CKProperty& InnerProperty() const { return m_inner; }
  /// The value bytes.
  const std::vector<std::uint8_t>& Value() const { return m_inner.DirectData(); }
  /// The data type last set, for text forms that depend on it.
  KDataType DataType() const { return m_inner.DataType(); }
  /// Stores a value Derived accepts (else ErrorFailure, unchanged); tells the mediator when `notify`.
  KResult StoreValue(const std::vector<std::uint8_t>& value, bool notify);
  /// StoreValue for a value that is one plain number (its bytes in native order).
  template <class Pod>
  KResult StorePod(const Pod& value, bool notify);

 private:
  std::atomic<std::uint32_t> m_references{1};
  IKPropertyMediator* m_mediator;
  CKPresetInfo m_presetInfo;
  CKProperty m_inner;
};

}  // namespace Kestrune
