// The type interface of a choice whose entries carry data of their own.
#pragma once

#include <cstdint>

#include "IKProperty.h"

namespace Kestrune {

/// A selection among choices, each a text, an identifier and sub-data bytes; the choice with the custom
/// identifier takes the free custom data bytes instead. The value is the selected index and the custom
/// data; without choices any index is accepted.
class IKExEnumProperty : public IKProperty {
 public:
  static constexpr _KGUID kIID = {
      0x0E36CCE0, 0xD551, 0x43BB, {0xA4, 0xDA, 0xAC, 0x68, 0x70, 0xAF, 0x98, 0x88}};

  /// The data type of the entries' sub-data (KDataType_CUSTOMDATA by default).
  virtual KResult GetEnumSubDataDataType(KDataType* type) = 0;
  /// The identifier of the choice that takes the custom data (0xFFFFFFFF: none).
  virtual KResult GetCustomEnumID(std::uint32_t* id) = 0;
  /// The identifier of the choice that has no sub-data (0xFFFFFFFF: none).
  virtual KResult GetNoSubDataEnumID(std::uint32_t* id) = 0;
  /// The number of choices.
  virtual KResult GetEnumCount(std::uint32_t* count) = 0;
  /// Text (two-call convention) and sub-data (null: size only) of choice `index`; either may be null.
  virtual KResult GetEnumStringAndSubData(std::uint32_t index, char16_t* text, std::uint32_t* textLength,
                                          void* subData, std::uint32_t* subDataSize) = 0;
  /// The selected index.
  virtual KResult GetCurSel(std::uint32_t* index) = 0;
  /// The text of the selected choice.
  virtual KResult GetCurSelString(char16_t* buffer, std::uint32_t* length) = 0;
  /// The sub-data of the selected choice, or the custom data when it is the custom choice.
  virtual KResult GetCurSelSubData(void* buffer, std::uint32_t* size) = 0;
  /// The custom data bytes (null buffer: size only; `*size` is the room otherwise).
  virtual KResult GetCustomData(void* buffer, std::uint32_t* size) = 0;
  /// The identifier of the selected choice.
  virtual KResult GetCurSelId(std::uint32_t* id) = 0;
  /// Selects by index (ErrorBadIndex beyond the choices, when there are any) and tells the mediator.
  virtual KResult SetCurSel(std::uint32_t index) = 0;
  /// Selects the first choice with this text (ErrorBadIndex when none has it).
  virtual KResult SetCurSelString(const char16_t* text) = 0;
  /// Replaces the custom data and tells the mediator.
  virtual KResult SetCustomData(const void* data, std::uint32_t size) = 0;
  /// Selects the first choice with this identifier (ErrorBadIndex when none has it).
  virtual KResult SetCurSelById(std::uint32_t id) = 0;

 protected:
  ~IKExEnumProperty() = default;
};

}  // namespace Kestrune
