// Folders are searched recursively for preset files, whatever the case of their extension; links to
// folders are not followed, so a link cycle cannot trap the search.
#include "files/preset_search.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "files/input_file.h"

namespace kpreset {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPresetExtension = ".kpreset";

bool IsPresetFile(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == kPresetExtension;
}

}  // namespace

std::vector<PresetTarget> FindPresets(const std::vector<std::string>& paths,
                                      std::vector<PresetTarget>& withoutPresets) {
  std::vector<PresetTarget> targets;
  for (const auto& path : paths) {
    if (path == kStandardStream) {
      targets.push_back({path, {}});
      continue;
    }
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) {
      withoutPresets.push_back({path, "no presets found (no such file or folder)"});
      continue;
    }
    if (!fs::is_directory(status)) {
      targets.push_back({path, {}});
      continue;
    }
    std::vector<std::string> found;
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
      if (it->is_regular_file(error) && IsPresetFile(it->path())) found.push_back(it->path().string());
    if (error) {
      targets.push_back({path, "cannot search the folder: " + error.message()});
    } else if (found.empty()) {
      withoutPresets.push_back(
          {path, "no presets found (no *" + std::string(kPresetExtension) + " file in the folder)"});
    }
    std::sort(found.begin(), found.end());
    for (auto& file : found) targets.push_back({std::move(file), {}});
  }
  return targets;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace kpreset
