// The property class of a ratio chosen from a list or given freely.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CKChoiceProperty.h"
#include "IKRatioProperty.h"

namespace Kestrune {

class CKRatioProperty;
// Instantiated and exported by the library (the type interface alone would make them hidden).
extern template class RUVOPROPERTIES_API CKTypedProperty<CKRatioProperty, IKRatioProperty>;
extern template class RUVOPROPERTIES_API CKChoiceProperty<CKRatioProperty, IKRatioProperty>;

/// A selection among named ratios plus the free ratio, index 0 and 1:1 initially. Bytes: the selected
/// index, the numerator and the denominator (32 bits each). Text: "index;numerator:denominator" in
/// decimal ("2;16:9"), always with the free ratio so that it round-trips.
class RUVOPROPERTIES_API CKRatioProperty : public CKChoiceProperty<CKRatioProperty, IKRatioProperty> {
 public:
  /// No choices, no custom identifier; the services manager is not needed and not held.
  CKRatioProperty(IKServicesManager* services, IKPropertyMediator* mediator);
  /// A copy with its own reference.
  CKRatioProperty(const CKRatioProperty& other);

  KResult GetEnumString(std::uint32_t index, char16_t* buffer, std::uint32_t* length) override;

  KResult GetCustomRatio(std::uint32_t* numerator, std::uint32_t* denominator) override;
  KResult SetCustomRatio(std::uint32_t numerator, std::uint32_t denominator) override;
  KResult GetCustomEuumId(std::uint32_t* id) override;

  // The class's own operations follow the type interface's in the main table, the destructor first.
  virtual ~CKRatioProperty();

  /// Names the choice that stands for the free ratio.
  void SetCustomEnumId(std::uint32_t id) { m_customId = id; }

 private:
  friend class CKTypedProperty<CKRatioProperty, IKRatioProperty>;
  friend class CKChoiceProperty<CKRatioProperty, IKRatioProperty>;
  bool AcceptValue(const std::vector<std::uint8_t>& value) const;
  std::u16string ValueText() const;
  bool ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const;

  std::uint32_t m_customId = 0xFFFFFFFFu;
};

}  // namespace Kestrune
