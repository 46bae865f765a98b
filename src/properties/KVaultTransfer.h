// The two procedures that every vault operation shares: reading a `PropertyVault` element into a new
// vault object, and writing a vault object as a new `PropertyVault` element.
#pragma once

#include <cstdint>
#include <memory>

#include <xercesc/dom/DOM.hpp>

#include "KResult.h"
#include "ruvoproperties/CKPropertyVault.h"

namespace Kestrune {

/// Whether a setter leaves out the properties whose preset flags carry KPresetFlag_NotInSomeVaults.
enum class KPresetExclusion {
  Ignored,   ///< they are saved like any other
  Honoured,  ///< they are left out
};

/// When a setter's new `Property` element joins the document.
enum class KAttach {
  Always,     ///< as soon as it is created
  OnSuccess,  ///< only when the property's size query succeeded
};

/// How a setter turns the status of its last property call into its result.
enum class KVaultResult {
  Mapped,  ///< ResultOk for ResultOk, ErrorFailure otherwise
  Raw,     ///< the status itself
};

/// What one setter saves and how it reports. A property is saved when its data size is not 0, it has
/// every bit of `requiredFlags` in its property flags and `exclusion` does not leave it out.
struct KVaultRule {
  KPresetExclusion exclusion;
  std::uint32_t requiredFlags;
  KAttach attach;
  KVaultResult result;
};

/// A vault read from the document: `vault` is null when none was made (then `result` says why).
struct KVaultRead {
  std::unique_ptr<CKPropertyVault> vault;
  KResult result = ErrorFailure;
  bool versioned = false;  ///< SetVaultVersion was called; `result` is its result
};

/// Reads the `PropertyVault` element `vaultElement` into a new vault made with `services`: each element
/// child becomes one entry through ReadLibraryProperty, other nodes and elements that make no property
/// (an empty `Property`, an element of another name) are passed over, and a non-empty `Version` is handed
/// to SetVaultVersion. No vault and ErrorFailure when the vault cannot be read exactly: `vaultElement` is
/// null or not an element, it has element children and the preset states no version (`presetHasVersion`
/// false: none of them could be read), a property could not take its `Data` text as its value, or a
/// `Property` that says anything could not be made into a property.
[[nodiscard]] KVaultRead ReadVault(bool presetHasVersion, IKServicesManager* services,
                                   xercesc::DOMNode* vaultElement);

/// Puts a new `PropertyVault` element into `owner`, in front of its child `before` (at the end when null),
/// with one `Property` element per property of `vault` that `rule` saves, and the vault's version; returns
/// by `rule`. A name, data or version text that the file cannot carry refuses the vault at once: its
/// element is removed again, the result is ErrorFailure and `refused`, when given, is set.
[[nodiscard]] KResult WriteVault(xercesc::DOMElement* owner, CKPropertyVault& vault, const KVaultRule& rule,
                                 bool* refused = nullptr, xercesc::DOMNode* before = nullptr);

}  // namespace Kestrune
