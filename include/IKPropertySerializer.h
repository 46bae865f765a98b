/// \file
/// The interface through which a property is read from and written to a preset file.
#pragma once

#include <cstdint>

#include "IKUnknown.h"
#include "KDataType.h"

namespace Kestrune {

/// Text-form access to a property; every property class of the host answers it.
/// Strings follow the two-call convention: ask with a null buffer for the length, then pass length + 1.
class IKPropertySerializer : public IKUnknown {
 public:
  /// The identifier every property class answers: {908DD836-C30C-4F3E-ADD4-45E9C07B70D5}.
  static constexpr _KGUID kIID = {
      0x908DD836, 0xC30C, 0x4F3E, {0xAD, 0xD4, 0x45, 0xE9, 0xC0, 0x7B, 0x70, 0xD5}};

  /// Hands out the property's name by the two-call convention (\ref twocall).
  virtual KResult GetPropertyName(char16_t* buffer, std::uint32_t* length) = 0;
  /// Stores the identifier the file's `ID` attribute holds.
  virtual KResult GetPropertyID(std::uint32_t* id) = 0;
  /// Stores the identifier of the property's group (0: none).
  virtual KResult GetPropertyGroupID(std::uint32_t* groupId) = 0;
  /// Stores the property flags word (bits in IKProperty.h of the host's property library).
  virtual KResult GetPropertyFlags(std::uint32_t* flags) = 0;
  /// Stores the data type the file's `Type` names; KDataType_OPTIONAL for a switchable property,
  /// whose real type IKOptionalProperty::GetOptionalDataType gives.
  virtual KResult GetPropertyDataType(KDataType* type) = 0;
  /// The size in bytes of the value as the preset records it.
  virtual KResult GetDataSize(std::uint32_t* size) = 0;
  /// The value's text form for the preset's `Data` attribute.
  virtual KResult GetPropertyDataToSave(char16_t* buffer, std::uint32_t* length) = 0;
  /// Sets the name from 8-bit (UTF-8) text.
  virtual KResult SetPropertyName(const char* name) = 0;
  /// Sets the identifier.
  virtual KResult SetPropertyID(std::uint32_t id) = 0;
  /// Sets the data type the property reports and saves under.
  virtual KResult SetPropertyDataType(KDataType type) = 0;
  /// Sets the value's recorded size in bytes (the file's `Size`).
  virtual KResult SetDataSize(std::uint32_t size) = 0;
  /// Sets the property flags word.
  virtual KResult SetPropertyFlag(std::uint32_t flags) = 0;
  /// Parses the text form that GetPropertyDataToSave gives; refuses a text that does not parse.
  virtual KResult LoadDirectDataFromPreset(const char16_t* text, std::uint32_t length) = 0;

 protected:
  ~IKPropertySerializer() = default;
};

}  // namespace Kestrune
