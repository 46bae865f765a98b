// The selection part shared by the enumeration, ratio and extended enumeration classes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CKTypedProperty.h"

namespace Kestrune {

/// One choice: a text, an identifier and (extended enumerations only) sub-data bytes.
struct KPropertyChoice {
  std::u16string text;
  std::uint32_t id = 0;
  std::vector<std::uint8_t> subData;
};

/// Choices and the selected index. The value bytes begin with the selected index (32 bits, native
/// order); Derived may append parts of its own. Without choices any index is accepted, so that a preset
/// read before the host defines the choices keeps its selection. GetEnumString is the classes' own (the
/// extended enumeration has none).
template <class Derived, class TypeInterface>
class RUVOPROPERTIES_API CKChoiceProperty : public CKTypedProperty<Derived, TypeInterface> {
 public:
  KResult GetEnumCount(std::uint32_t* count) override;
  KResult GetCurSel(std::uint32_t* index) override;
  KResult GetCurSelString(char16_t* buffer, std::uint32_t* length) override;
  KResult SetCurSel(std::uint32_t index) override;
  KResult SetCurSelString(const char16_t* text) override;
  KResult GetCurSelId(std::uint32_t* id) override;
  KResult SetCurSelById(std::uint32_t id) override;

  /// Appends a choice (null text: empty). The selection is not changed.
  KResult AddEnumEntry(const char16_t* text, std::uint32_t id);

 protected:
  CKChoiceProperty(IKPropertyMediator* mediator, KDataType natural, const std::vector<std::uint8_t>& initial);
  CKChoiceProperty(const CKChoiceProperty& other) = default;
  ~CKChoiceProperty() = default;

  /// The selected index as the value bytes hold it.
  std::uint32_t Selection() const;
  /// The selected choice, or null when the selection names none.
  const KPropertyChoice* SelectedChoice() const;
  /// True when `index` may be selected.
  bool AcceptsSelection(std::uint32_t index) const;
  /// The choices in order.
  const std::vector<KPropertyChoice>& Choices() const { return m_choices; }
  /// The text of choice `index` by the two-call convention; ErrorBadIndex out of range.
  KResult ChoiceText(std::uint32_t index, char16_t* buffer, std::uint32_t* length) const;
  /// Appends a complete choice.
  KResult AddChoice(KPropertyChoice choice);

 private:
  /// Selects `index` keeping the rest of the value, telling the mediator.
  KResult Select(std::uint32_t index);

  std::vector<KPropertyChoice> m_choices;
};

}  // namespace Kestrune
