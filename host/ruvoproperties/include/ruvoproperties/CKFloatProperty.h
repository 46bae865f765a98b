// The floating-point property class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CKTypedProperty.h"
#include "IKFloatProperty.h"

namespace Kestrune {

class CKFloatProperty;
// Instantiated and exported by the library (the type interface alone would make them hidden).
extern template class RUVOPROPERTIES_API CKTypedProperty<CKFloatProperty, IKFloatProperty>;

/// A finite double, natural type KDataType_FLOAT, initially 0, range all finite doubles unless the host
/// narrows it. Bytes: the 8-byte double. Text: the shortest decimal that reads back to the same bits
/// ("0.1", "-0", "1e+300"); infinities, NaN and numbers outside the range are refused.
class RUVOPROPERTIES_API CKFloatProperty : public CKTypedProperty<CKFloatProperty, IKFloatProperty> {
 public:
  /// The value 0; the services manager is not needed and not held.
  CKFloatProperty(IKServicesManager* services, IKPropertyMediator* mediator);
  /// A copy with its own reference.
  CKFloatProperty(const CKFloatProperty& other);

  KResult GetMinRange(double* minimum) override;
  KResult GetMaxRange(double* maximum) override;
  KResult GetCurValue(double* value) override;
  KResult SetCurValue(double value) override;
  KResult GetSignificantDigitAfterPoint(std::uint32_t* digits) override;

  // The class's own operations follow the type interface's in the main table, the destructor first.
  virtual ~CKFloatProperty();
  /// Sets the digits after the point a host shows (2 by default).
  virtual KResult SetSignificantDigitAfterPoint(std::uint32_t digits);

  /// Narrows the range (not finite, or minimum above maximum: ErrorFailure); the value is brought into it.
  KResult SetRange(double minimum, double maximum);

 private:
  friend class CKTypedProperty<CKFloatProperty, IKFloatProperty>;
  bool AcceptValue(const std::vector<std::uint8_t>& value) const;
  std::u16string ValueText() const;
  bool ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const;

  double m_minimum;
  double m_maximum;
  std::uint32_t m_digits = 2;
};

}  // namespace Kestrune
