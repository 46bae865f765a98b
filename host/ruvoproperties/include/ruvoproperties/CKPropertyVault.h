/// \file
/// The ordered list of property objects that a preset section carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IKProperty.h"
#include "IKServicesManager.h"
#include "KExportProperties.h"

namespace Kestrune {

/// Property objects in order and a version text. Not reference-counted: whoever holds a vault deletes
/// it, and the vault releases its properties.
///
/// Ownership across the plug-in boundary: a vault a reader's getter hands out (GetWriterPreferences,
/// GetMediaProperties, ...) belongs to the caller, who deletes it; a vault passed to a setter stays the
/// caller's and is only read, its properties copied into the document. A property taken out with
/// GetPropertyAt or FindPropertyByID carries one reference for the caller, who releases it; the vault
/// keeps its own.
class RUVOPROPERTIES_API CKPropertyVault {
 public:
  /// An empty vault; the services manager is not needed and not held.
  explicit CKPropertyVault(IKServicesManager* services);
  CKPropertyVault(const CKPropertyVault&) = delete;
  CKPropertyVault& operator=(const CKPropertyVault&) = delete;

  /// The number of properties; ErrorInvalidPointer for null.
  virtual KResult GetPropertyCount(std::uint32_t* count);
  /// The property at `index` with one reference for the caller; out of range: null and ErrorBadIndex.
  virtual KResult GetPropertyAt(std::uint32_t index, IKProperty** property);
  /// The version text, two-call convention; an empty version stores length 0.
  virtual KResult GetVaultVersion(char16_t* buffer, std::uint32_t* length);
  /// Releases the properties.
  virtual ~CKPropertyVault();
  /// Appends `property` with a reference of the vault's own; null is ignored (ResultOk).
  virtual KResult AddProperty(IKProperty* property);
  /// Replaces the version text (null: empty).
  virtual KResult SetVaultVersion(const char16_t* text);

  /// The first property whose identifier is `id`, with one reference for the caller; else null and
  /// ErrorBadIndex.
  KResult FindPropertyByID(std::uint32_t id, IKProperty** property);
  /// Releases and forgets every property.
  void RemoveAll();

 private:
  std::vector<IKProperty*> m_properties;
  std::u16string m_version;
};

}  // namespace Kestrune
