// Edits of a preset as `set` takes them on the command line, by the paths `diff` prints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/preset_model.h"
#include "ruvoproperties/CKServicesRegistry.h"

namespace kpreset {

/// One edit: `PATH=VALUE` sets a value, `+PATH:TYPE=VALUE` (or `+PATH:TYPE#ID=VALUE`) adds a property
/// and `+Header/Custom[NAME]=VALUE` a custom entry, `-PATH` removes a part.
struct Edit {
  enum class Kind { Set, Add, Remove };
  Kind kind = Kind::Set;
  std::string argument;  ///< as given, for messages
  std::string path;
  std::string value;
  std::optional<Kestrune::KDataType> type;  ///< for an added property
  std::optional<std::uint32_t> id;          ///< for an added property; unset: one above the vault's highest
};

/// True for a command-line argument that is an edit rather than a file name: it starts with `+` or `-`,
/// or it is `PATH=VALUE` with a path that starts with a section's name.
bool LooksLikeEdit(const std::string& argument);

/// The edit an argument spells; throws ToolError (usage) when it is malformed or names an unknown type.
Edit ParseEdit(const std::string& argument);

/// Applies `edit` to `preset`, checking the new value by the rules of the JSON form (a property's value
/// as its type reads it, texts a preset can store, integers in their range). Throws ToolError naming
/// the path when it names nothing in this preset or the value does not fit; `unreached`, when not empty,
/// follows the message of a path that names nothing, saying what of the file the preset lacks.
void ApplyEdit(const Edit& edit, Preset& preset, Kestrune::IKServicesManager* services,
               const std::string& unreached = {});

}  // namespace kpreset
