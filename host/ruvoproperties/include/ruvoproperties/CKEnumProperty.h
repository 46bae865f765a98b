// The property class of a choice among texts with identifiers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CKChoiceProperty.h"
#include "IKEnumProperty.h"

namespace Kestrune {

class CKEnumProperty;
// Instantiated and exported by the library (the type interface alone would make them hidden).
extern template class RUVOPROPERTIES_API CKTypedProperty<CKEnumProperty, IKEnumProperty>;
extern template class RUVOPROPERTIES_API CKChoiceProperty<CKEnumProperty, IKEnumProperty>;

/// A selection among choices (AddEnumEntry), index 0 initially. Bytes: the selected index (32 bits).
/// Text: the index in decimal. With choices an index beyond them is refused; without, any is kept.
class RUVOPROPERTIES_API CKEnumProperty : public CKChoiceProperty<CKEnumProperty, IKEnumProperty> {
 public:
  /// No choices. `type` is the data type the property starts with (hosts pass KDataType_DWORD for an
  /// enumeration of 32-bit identifiers; a preset read sets KDataType_ENUM after). The services manager is
  /// not needed and not held.
  CKEnumProperty(IKServicesManager* services, IKPropertyMediator* mediator, KDataType type);
  /// A copy with its own reference.
  CKEnumProperty(const CKEnumProperty& other);

  KResult GetEnumString(std::uint32_t index, char16_t* buffer, std::uint32_t* length) override;

  // The class's own operations follow the type interface's in the main table, the destructor first.
  virtual ~CKEnumProperty();
  /// GetEnumString for hosts that count choices in 64 bits.
  virtual KResult GetEnumString64(std::uint64_t index, char16_t* buffer, std::uint32_t* length);

 private:
  friend class CKTypedProperty<CKEnumProperty, IKEnumProperty>;
  friend class CKChoiceProperty<CKEnumProperty, IKEnumProperty>;
  bool AcceptValue(const std::vector<std::uint8_t>& value) const;
  std::u16string ValueText() const;
  bool ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const;
};

}  // namespace Kestrune
