// The property class of a choice whose entries carry data of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CKChoiceProperty.h"
#include "IKExEnumProperty.h"

namespace Kestrune {

class CKExEnumProperty;
// Instantiated and exported by the library (the type interface alone would make them hidden).
extern template class RUVOPROPERTIES_API CKTypedProperty<CKExEnumProperty, IKExEnumProperty>;
extern template class RUVOPROPERTIES_API CKChoiceProperty<CKExEnumProperty, IKExEnumProperty>;

/// A selection among choices with sub-data plus the free custom data, index 0 and no custom data
/// initially. Bytes: the selected index (32 bits) followed by the custom data. Text: the index in
/// decimal, then, when there is custom data, ";" and the data in hexadecimal ("3", "1;00FF").
class RUVOPROPERTIES_API CKExEnumProperty : public CKChoiceProperty<CKExEnumProperty, IKExEnumProperty> {
 public:
  /// No choices, no custom or no-sub-data identifier; the services manager is not needed and not held.
  CKExEnumProperty(IKServicesManager* services, IKPropertyMediator* mediator);
  /// A copy with its own reference.
  CKExEnumProperty(const CKExEnumProperty& other);

  KResult GetEnumSubDataDataType(KDataType* type) override;
  KResult GetCustomEnumID(std::uint32_t* id) override;
  KResult GetNoSubDataEnumID(std::uint32_t* id) override;
  KResult GetEnumStringAndSubData(std::uint32_t index, char16_t* text, std::uint32_t* textLength,
                                  void* subData, std::uint32_t* subDataSize) override;
  KResult GetCurSelSubData(void* buffer, std::uint32_t* size) override;
  KResult GetCustomData(void* buffer, std::uint32_t* size) override;
  KResult SetCustomData(const void* data, std::uint32_t size) override;

  // The class's own operations follow the type interface's in the main table, the destructor first.
  virtual ~CKExEnumProperty();
  /// Replaces the custom data without telling the mediator.
  virtual KResult SetDirectCustomData(const void* data, std::uint32_t size);

  using CKChoiceProperty<CKExEnumProperty, IKExEnumProperty>::AddEnumEntry;
  /// Appends a choice with sub-data bytes.
  KResult AddEnumEntry(const char16_t* text, std::uint32_t id, const void* subData, std::uint32_t size);
  /// Names the choice that takes the custom data.
  void SetCustomEnumId(std::uint32_t id) { m_customId = id; }

 private:
  friend class CKTypedProperty<CKExEnumProperty, IKExEnumProperty>;
  friend class CKChoiceProperty<CKExEnumProperty, IKExEnumProperty>;
  bool AcceptValue(const std::vector<std::uint8_t>& value) const;
  std::u16string ValueText() const;
  bool ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const;

  KDataType m_subDataType = KDataType_CUSTOMDATA;
  std::uint32_t m_customId = 0xFFFFFFFFu;
  std::uint32_t m_noSubDataId = 0xFFFFFFFFu;
};

}  // namespace Kestrune
