// The on/off property class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CKTypedProperty.h"
#include "IKBoolProperty.h"

namespace Kestrune {

class CKBoolProperty;
// Instantiated and exported by the library (the type interface alone would make them hidden).
extern template class RUVOPROPERTIES_API CKTypedProperty<CKBoolProperty, IKBoolProperty>;

/// An on/off value, natural type KDataType_BOOL, initially off. Bytes: a 32-bit integer, 0 or 1 (other
/// numbers are refused). Text: "0" or "1".
class RUVOPROPERTIES_API CKBoolProperty : public CKTypedProperty<CKBoolProperty, IKBoolProperty> {
 public:
  /// An off value; the services manager is not needed and not held.
  CKBoolProperty(IKServicesManager* services, IKPropertyMediator* mediator);
  /// A copy with its own reference.
  CKBoolProperty(const CKBoolProperty& other);

  KResult GetCurValue(bool* value) override;
  KResult SetCurValue(bool value) override;

  // The class's own operations follow the type interface's in the main table, the destructor first.
  virtual ~CKBoolProperty();
  /// Sets the value without telling the mediator.
  virtual KResult SetDirectCurValue(bool value);

 private:
  friend class CKTypedProperty<CKBoolProperty, IKBoolProperty>;
  bool AcceptValue(const std::vector<std::uint8_t>& value) const;
  std::u16string ValueText() const;
  bool ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const;
};

}  // namespace Kestrune
