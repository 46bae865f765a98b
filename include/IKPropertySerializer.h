// The interface through which a property is read from and written to a preset file.
#pragma once

#include <cstdint>

#include "IKUnknown.h"
#include "KDataType.h"

namespace Kestrune {

/// Text-form access to a property; every property class of the host answers it.
/// Strings follow the two-call convention: ask with a null buffer for the length, then pass length + 1.
class IKPropertySerializer : public IKUnknown {
 public:
  static constexpr _KGUID kIID = {0x908DD836, 0xC30C, 0x4F3E, {0xAD, 0xD4, 0x45, 0xE9, 0xC0, 0x7B, 0x70, 0xD5}};

  virtual KResult GetPropertyName(char16_t* buffer, std::uint32_t* length) = 0;
  virtual KResult GetPropertyID(std::uint32_t* id) = 0;
  virtual KResult GetPropertyGroupID(std::uint32_t* groupId) = 0;
  virtual KResult GetPropertyFlags(std::uint32_t* flags) = 0;
  virtual KResult GetPropertyDataType(KDataType* type) = 0;
  /// The size in bytes of the value as the preset records it.
  virtual KResult GetDataSize(std::uint32_t* size) = 0;
  /// The value's text form for the preset's `Data` attribute.
  virtual KResult GetPropertyDataToSave(char16_t* buffer, std::uint32_t* length) = 0;
  /// Takes an 8-bit name.
  virtual KResult SetPropertyName(const char* name) = 0;
  virtual KResult SetPropertyID(std::uint32_t id) = 0;
  virtual KResult SetPropertyDataType(KDataType type) = 0;
  virtual KResult SetDataSize(std::uint32_t size) = 0;
  virtual KResult SetPropertyFlag(std::uint32_t flags) = 0;
  /// Parses the text form that GetPropertyDataToSave gives; refuses a text that does not parse.
  virtual KResult LoadDirectDataFromPreset(const char16_t* text, std::uint32_t length) = 0;

 protected:
  ~IKPropertySerializer() = default;
};

}  // namespace Kestrune
