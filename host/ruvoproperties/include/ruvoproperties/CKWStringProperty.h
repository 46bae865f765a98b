// The text property class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CKTypedProperty.h"
#include "IKWStringProperty.h"

namespace Kestrune {

class CKWStringProperty;
// Instantiated and exported by the library (the type interface alone would make them hidden).
extern template class RUVOPROPERTIES_API CKTypedProperty<CKWStringProperty, IKWStringProperty>;

/// A UTF-16 text, natural type KDataType_WSTRING, initially empty. Bytes: the text's units followed by
/// a zero unit (the empty text is 2 bytes, so it is saved). Text: the text as it stands; a text holding
/// a zero unit or longer than the maximum is refused.
class RUVOPROPERTIES_API CKWStringProperty : public CKTypedProperty<CKWStringProperty, IKWStringProperty> {
 public:
  /// The empty text, no maximum; the services manager is not needed and not held.
  CKWStringProperty(IKServicesManager* services, IKPropertyMediator* mediator);
  /// A copy with its own reference.
  CKWStringProperty(const CKWStringProperty& other);

  KResult GetCurString(char16_t* buffer, std::uint32_t* length) override;
  KResult SetCurString(const char16_t* text) override;
  KResult GetMaxStringLength(std::uint32_t* length) override;

  // The class's own operations follow the type interface's in the main table, the destructor first.
  virtual ~CKWStringProperty();
  /// Sets the text (null: empty) without telling the mediator.
  virtual KResult SetDirectCurString(const char16_t* text);

  /// Sets the longest text accepted (0: no limit); a longer current text is refused with ErrorFailure.
  KResult SetMaxStringLength(std::uint32_t length);

 private:
  friend class CKTypedProperty<CKWStringProperty, IKWStringProperty>;
  bool AcceptValue(const std::vector<std::uint8_t>& value) const;
  std::u16string ValueText() const;
  bool ParseValueText(const std::u16string& text, std::vector<std::uint8_t>& value) const;

  std::uint32_t m_maxLength = 0;
};

}  // namespace Kestrune
