// Property objects and vaults of the property library, to and from the tool's model.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/preset_model.h"
#include "ruvoproperties/CKPropertyVault.h"

namespace kpreset {

/// The tool's model of a vault: every property read through the interfaces a host sees
/// (IKPropertySerializer, IKOptionalProperty).
Vault VaultModelOf(Kestrune::CKPropertyVault& vault);

/// A new vault holding new property objects made from `model`, each marked to be saved in every
/// section. `where` is the vault's JSON path, for messages; throws ToolError when a property cannot be
/// made.
std::unique_ptr<Kestrune::CKPropertyVault> MakeVault(const Vault& model,
                                                     Kestrune::IKServicesManager* services,
                                                     const std::string& where);

/// Throws ToolError naming `where` when `model` cannot be made into a property object: a type a preset
/// cannot store, or a value that is not one of its type.
void CheckProperty(const Property& model, Kestrune::IKServicesManager* services, const std::string& where);

/// Why the object a preset read makes for a `Property` of `type` (switchable and switched on or off when
/// `switchedOn` is given) does not take `data` as its value, such as "\"29,97\" is not a value of a FLOAT
/// property (expected ...)"; nothing when it does. The reader hands out no vault holding such a property.
std::optional<std::string> WhyNotAValue(Kestrune::KDataType type, std::optional<bool> switchedOn,
                                        const std::string& data);

/// Whether the value the object a preset read makes of `data` (as WhyNotAValue) holds no bytes, such as
/// empty custom data: every vault setter leaves such a property out, so a save drops it. False when `data`
/// is no value of the type.
bool SaveLeavesOut(Kestrune::KDataType type, std::optional<bool> switchedOn, const std::string& data);

/// The byte size the property library gives `model`'s type and data, or nothing when no property can be
/// made of them.
std::optional<std::uint32_t> SizeOfData(const Property& model, Kestrune::IKServicesManager* services);

}  // namespace kpreset
