// The property library's class for each data type, as a preset read makes it. Header-only, so that
// kpreset makes the same objects as the plug-in without linking the codec.
#pragma once

#include "format/KDataTypeNames.h"
#include "properties/CKOptionalProperty.h"
#include "ruvoproperties/ruvoproperties.h"

namespace Kestrune {

namespace property_classes {

template <class T>
IKProperty* Make(bool switchable, IKServicesManager* services) {
  if (switchable) return new CKOptionalProperty<T>(services, nullptr);
  return new T(services, nullptr);
}

// Enumerations are always built on the DWORD data type; the number read from the file follows.
template <>
inline IKProperty* Make<CKEnumProperty>(bool switchable, IKServicesManager* services) {
  if (switchable) return new CKOptionalProperty<CKEnumProperty>(services, nullptr);
  return new CKEnumProperty(services, nullptr, KDataType_DWORD);
}

}  // namespace property_classes

/// The object a preset read makes for data type `type`: the library's class for a type with a `Type`
/// text, wrapped in CKOptionalProperty when `switchable` and the type has a switchable form; custom data
/// (CKProperty, never wrapped) for any other number. Returns the object's main pointer with one
/// reference.
inline IKProperty* MakeLibraryProperty(KDataType type, bool switchable, IKServicesManager* services) {
  using property_classes::Make;
  const KDataTypeInfo* info = DataTypeInfo(type);
  if (info == nullptr || !info->hasTypeText) return new CKProperty(services, nullptr);
  const bool wrapped = switchable && info->switchable;
  switch (type) {
    case KDataType_BOOL:
      return Make<CKBoolProperty>(wrapped, services);
    case KDataType_DWORD:
    case KDataType_LONG:
      return Make<CKLongProperty>(wrapped, services);
    case KDataType_ENUM:
      return Make<CKEnumProperty>(wrapped, services);
    case KDataType_FLOAT:
      return Make<CKFloatProperty>(wrapped, services);
    case KDataType_GROUP:
      return Make<CKGroupProperty>(wrapped, services);
    case KDataType_ENUMLONG:
      return Make<CKEnumLongProperty>(wrapped, services);
    case KDataType_WSTRING:
    case KDataType_FOLDER:
      return Make<CKWStringProperty>(wrapped, services);
    case KDataType_RATIO:
      return Make<CKRatioProperty>(wrapped, services);
    case KDataType_EXENUM:
      return Make<CKExEnumProperty>(wrapped, services);
    default:  // custom data
      return new CKProperty(services, nullptr);
  }
}

/// Whether a vault setter saves `property` at all: one whose value holds no bytes (GetPropertyData's size
/// query) is left out of every vault. `status`, when given, receives the query's result.
inline bool HoldsSavedData(IKProperty* property, KResult* status = nullptr) {
  std::uint32_t size = 0;
  const KResult result = property->GetPropertyData(nullptr, &size);
  if (status != nullptr) *status = result;
  return size != 0;
}

}  // namespace Kestrune
