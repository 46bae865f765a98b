/// \file
/// The main interface of every property object of the host's property library.
#pragma once

#include <cstdint>

#include "IKUnknown.h"
#include "KDataType.h"

namespace Kestrune {

class IKPropertyMediator;

/// A named, typed value with flags. Reference-counted: a property handed out (CKPropertyVault::GetPropertyAt,
/// CloneProperty) carries one reference for the receiver, who releases it; a new property object carries
/// one for its creator. Every property a reader makes also answers IKPropertySerializer (the value as the
/// file's text) and, when switchable, IKOptionalProperty; ask with QueryInterface.
/// Strings follow the two-call convention (null buffer: length only,
/// then a buffer of length + 1 units); the length pointer is required. The five operations shared with
/// IKPropertySerializer have the same signatures, so one override serves both tables.
///
/// Property flags (GetPropertyFlags / IKPropertySerializer::SetPropertyFlag):
///   bit value 1 (KPropertyFlag_SaveInPreset): saved in presets; every vault setter except the writer
///     preferences requires it;
///   bit value 8 (KPropertyFlag_SaveInMetadata): also saved in the metadata section, which requires 1 and 8.
/// A new property carries both (KPropertyFlags_Default), so a preset read and written back keeps every
/// property.
class IKProperty : public IKUnknown {
 public:
  /// The identifier every property object answers: {BE523AD5-D930-40AD-875F-D7D602F42E6A}.
  static constexpr _KGUID kIID = {
      0xBE523AD5, 0xD930, 0x40AD, {0x87, 0x5F, 0xD7, 0xD6, 0x02, 0xF4, 0x2E, 0x6A}};

  /// The property's name.
  virtual KResult GetPropertyName(char16_t* buffer, std::uint32_t* length) = 0;
  /// A text for people; empty unless the host set one.
  virtual KResult GetPropertyDescription(char16_t* buffer, std::uint32_t* length) = 0;
  /// The identifier a preset stores in `ID`.
  virtual KResult GetPropertyID(std::uint32_t* id) = 0;
  /// The identifier of the group the property belongs to (0: none).
  virtual KResult GetPropertyGroupID(std::uint32_t* groupId) = 0;
  /// The number last given to SetPropertyDataType (initially the class's natural type).
  virtual KResult GetPropertyDataType(KDataType* type) = 0;
  /// The default value's bytes; null buffer: stores the byte size only. `*size` is the buffer's room.
  virtual KResult GetPropertyDefaultData(void* buffer, std::uint32_t* size) = 0;
  /// The value's bytes; null buffer: stores the byte size only, 0 when there is nothing to save.
  /// With a buffer, `*size` is its room: too little gives ErrorFailure with the needed size stored.
  virtual KResult GetPropertyData(void* buffer, std::uint32_t* size) = 0;
  /// Applies a value in the byte form GetPropertyData gives and tells the mediator; a form the class
  /// refuses gives ErrorFailure and changes nothing.
  virtual KResult SetPropertyData(const void* buffer, std::uint32_t size) = 0;
  /// The property flags word (bits above).
  virtual KResult GetPropertyFlags(std::uint32_t* flags) = 0;
  /// The capability word the host set (0 by default).
  virtual KResult GetCapabilities(std::uint32_t* capabilities) = 0;
  /// A new, independent copy with one reference for the caller (no mediator).
  virtual KResult CloneProperty(IKProperty** out) = 0;
  /// Sets the mediator told of changes, or null. The mediator is not referenced: it outlives its properties.
  virtual KResult SetProperyMediator(IKPropertyMediator* mediator) = 0;
  /// A number unique to this object among the live ones.
  virtual KResult GetObjectId(std::uint32_t* id) = 0;
  /// Puts the default value back and tells the mediator.
  virtual KResult Reset() = 0;

 protected:
  ~IKProperty() = default;
};

/// Saved in presets.
constexpr std::uint32_t KPropertyFlag_SaveInPreset = 0x1;
/// Saved in the metadata section (together with KPropertyFlag_SaveInPreset).
constexpr std::uint32_t KPropertyFlag_SaveInMetadata = 0x8;
/// The flags of a new property.
constexpr std::uint32_t KPropertyFlags_Default = KPropertyFlag_SaveInPreset | KPropertyFlag_SaveInMetadata;

}  // namespace Kestrune
