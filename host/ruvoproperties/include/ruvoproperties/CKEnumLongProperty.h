// The property class of a choice among 32-bit integers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CKTypedProperty.h"
#include "IKEnumLongProperty.h"

namespace Kestrune {

class CKEnumLongProperty;
// Instantiated and exported by the library (the type interface alone would make them hidden).
extern template class RUVOPROPERTIES_API CKTypedProperty<CKEnumLongProperty, IKEnumLongProperty>;

/// A selection among integer choices (AddEnumLongValue), index 0 initially. Bytes: the selected index
/// (32 bits). Text: the index in decimal. With choices an index beyond them is refused; without, any is
/// kept.
class RUVOPROPERTIES_API CKEnumLongProperty : public CKTypedProperty<CKEnumLongProperty, IKEnumLongProperty> {
 public:
  /// No choices; the services manager is not needed and not held.
  CKEnumLongProperty(IKServicesManager* services, IKPropertyMediator* mediator);
  /// A copy with its own reference.
  CKEnumLongProperty(const CKEnumLongProperty& other);

  KResult GetEnumCount(std::uint32_t* count) override;
  KResult GetEnumLongValue(std::uint32_t index, std::int32_t* value) override;
  KResult GetCurSelIndex(std::uint32_t* index) override;
  KResult GetCurSelLongValue(std::int32_t* value) override;
  KResult SetCurSelIndex(std::uint32_t index) override;
  KResult SetCurSelLongValue(std::int32_t value) override;

  // The class's own operations follow the type interface's in the main table, the destructor first.
  virtual ~CKEnumLongProperty();

  /// Appends a choice. The selection is not changed.
  KResult AddEnumLongValue(std::int32_t value);

 private:
  friend class CKTypedProperty<CKEnumLongProperty, IKEnumLongProperty>;
  bool AcceptValue(const std::vector<std::uint8_t>& value) const;
  std::u16string ValueText() const;
  bool ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const;

  std::vector<std::int32_t> m_values;
};

}  // namespace Kestrune
