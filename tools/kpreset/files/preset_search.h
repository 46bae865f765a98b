// The preset files that command-line paths name: files as given, folders searched for *.kpreset.
#pragma once

#include <string>
#include <vector>

namespace kpreset {

/// A file to work on, or a path that cannot be searched or read with the reason.
struct PresetTarget {
  std::string path;
  std::string problem;  ///< set: the path cannot be searched or read
};

/// Each path as a file, or for a folder every *.kpreset below it (any case, sorted, links to folders not
/// followed; a folder below that may not be entered is a target with its problem). A path that names
/// nothing, or a folder without presets, goes to `withoutPresets` instead.
std::vector<PresetTarget> FindPresets(const std::vector<std::string>& paths,
                                      std::vector<PresetTarget>& withoutPresets);
/// True when `path` names a folder.
bool IsFolder(const std::string& path);

}  // namespace kpreset
