// The 32-bit integer property class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CKTypedProperty.h"
#include "IKLongProperty.h"

namespace Kestrune {

class CKLongProperty;
// Instantiated and exported by the library (the type interface alone would make them hidden).
extern template class RUVOPROPERTIES_API CKTypedProperty<CKLongProperty, IKLongProperty>;

/// A 32-bit integer, natural type KDataType_LONG, initially 0, range the whole 32-bit span unless the
/// host narrows it. Bytes: the 32-bit integer. Text: decimal, signed for KDataType_LONG ("-1"), unsigned
/// for KDataType_DWORD ("4294967295"), which also reads its signed form ("-1" as 4294967295); a number
/// outside the type's span or the range is refused.
class RUVOPROPERTIES_API CKLongProperty : public CKTypedProperty<CKLongProperty, IKLongProperty> {
 public:
  /// The value 0; the services manager is not needed and not held.
  CKLongProperty(IKServicesManager* services, IKPropertyMediator* mediator);
  /// A copy with its own reference.
  CKLongProperty(const CKLongProperty& other);

  KResult GetMinRange(std::int32_t* minimum) override;
  KResult GetMaxRange(std::int32_t* maximum) override;
  KResult GetCurValue(std::int32_t* value) override;
  KResult SetCurValue(std::int32_t value) override;

  // The class's own operations follow the type interface's in the main table, the destructor first.
  virtual ~CKLongProperty();
  /// Sets a value within the range without telling the mediator.
  virtual KResult SetDirectCurValue(std::int32_t value);

  /// Narrows the range (minimum above maximum: ErrorFailure); the value is brought into it.
  KResult SetRange(std::int32_t minimum, std::int32_t maximum);

 private:
  friend class CKTypedProperty<CKLongProperty, IKLongProperty>;
  bool AcceptValue(const std::vector<std::uint8_t>& value) const;
  std::u16string ValueText() const;
  bool ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const;

  std::int32_t m_minimum;
  std::int32_t m_maximum;
};

}  // namespace Kestrune
