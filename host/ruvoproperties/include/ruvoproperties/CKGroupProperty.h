// The group heading property class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CKTypedProperty.h"
#include "IKGroupProperty.h"

namespace Kestrune {

class CKGroupProperty;
// Instantiated and exported by the library (the type interface alone would make them hidden).
extern template class RUVOPROPERTIES_API CKTypedProperty<CKGroupProperty, IKGroupProperty>;

/// A group heading, natural type KDataType_GROUP, state initially 0. Bytes: the 32-bit state. Text: the
/// state in unsigned decimal.
class RUVOPROPERTIES_API CKGroupProperty : public CKTypedProperty<CKGroupProperty, IKGroupProperty> {
 public:
  /// State 0 and attribute 0; the services manager is not needed and not held.
  CKGroupProperty(IKServicesManager* services, IKPropertyMediator* mediator);
  /// A copy with its own reference.
  CKGroupProperty(const CKGroupProperty& other);

  KResult GetGroupAttribute(std::uint32_t* attribute) override;
  KResult SetGroupState(std::uint32_t state) override;
  KResult GetGroupState(std::uint32_t* state) override;

  // The class's own operations follow the type interface's in the main table, the destructor first.
  virtual ~CKGroupProperty();
  /// Sets the state without telling the mediator.
  virtual KResult SetDirectGroupState(std::uint32_t state);

 private:
  friend class CKTypedProperty<CKGroupProperty, IKGroupProperty>;
  bool AcceptValue(const std::vector<std::uint8_t>& value) const;
  std::u16string ValueText() const;
  bool ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const;

  std::uint32_t m_attribute = 0;
};

}  // namespace Kestrune
