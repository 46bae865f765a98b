// The parts of a preset by the paths `diff` prints and `set` takes ("Media[Video]/Codec/Bitrate").
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/preset_model.h"

namespace kpreset {

/// One part of a preset: a value, a property, or the presence of a section or list item.
struct PresetPart {
  std::string path;
  /// The value's text; "present" for a part that stands only for the presence of something.
  std::string value;
  bool marker = false;
  /// A property's other fields ("type", "id", "optional", "size"), compared one by one.
  std::vector<std::pair<std::string, std::string>> fields;
  /// The ordered list the part is an item of (streams, a vault's properties, custom entries, ...), or
  /// empty; keys within one list are unique.
  std::string list;
  std::size_t position = 0;
  /// The property, for a part that is one.
  Property* property = nullptr;
  /// True for an item of a vault: a property, or the place of one the reader could not read.
  bool vaultItem = false;
  /// Sets the value from its text; empty where the part has no value of its own. Throws ToolError.
  std::function<void(const std::string&)> assign;
  /// Takes the part out of the preset; empty where it cannot be.
  std::function<void()> remove;
};

/// Where a property can be added: a vault by its path.
struct VaultPlace {
  std::string path;
  Vault* vault = nullptr;
};

/// Every part of a preset in document order, and its vaults. The pointers and functions refer into
/// the preset and hold until it changes.
struct PresetParts {
  std::vector<PresetPart> parts;
  std::vector<VaultPlace> vaults;
  std::vector<CustomEntry>* custom = nullptr;
  /// The texts and numbers the preset lacks (a header text, a vault's version, a target's ID), by the
  /// paths they would have, so that an edit can give them; no part of the preset, so nothing compares them.
  std::vector<PresetPart> absent;
};

PresetParts PartsOf(Preset& preset);

/// The path of a custom header entry of the given name.
std::string CustomEntryPath(const std::string& name);
/// The name in a custom header entry's path, or nothing for another path.
std::optional<std::string> CustomEntryName(const std::string& path);
/// The path of a vault's property of the given name.
std::string PropertyPath(const std::string& vault, const std::string& name);
/// True when a text starts with the name of a section of a preset ("Header/...", "Media[Video]/...").
bool StartsWithSectionName(const std::string& text);

}  // namespace kpreset
