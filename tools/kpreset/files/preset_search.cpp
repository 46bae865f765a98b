// Folders are searched recursively for preset files, whatever the case of their extension; links to
// folders are not followed, so a link cycle cannot trap the search.
#include "files/preset_search.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "command_line/console.h"
#include "files/input_file.h"
#include "platform/KFileIO.h"
#include "platform/KFolderWalk.h"
#include "text/ascii_case.h"

namespace kpreset {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPresetExtension = ".kpreset";

bool IsPresetFile(const std::string& name) {
  return AsciiLower(fs::u8path(name).extension().u8string()) == kPresetExtension;
}

// The *.kpreset files below `folder`, sorted; a pipe, device or socket of that name, or a link to nothing,
// is named, not read, and a folder below it that may not be entered is a target that cannot be searched.
void SearchFolder(const std::string& folder, std::vector<PresetTarget>& targets,
                  std::vector<PresetTarget>& withoutPresets) {
  std::vector<std::string> found;
  const std::size_t refusedBefore = targets.size();
  const int error = Kestrune::KWalkFolder(folder, IsPresetFile, [&](const Kestrune::KFolderEntry& entry) {
    switch (entry.kind) {
      case Kestrune::KFileKind::kFolder:
        // The walk passes over a folder it may not enter, which would leave its presets out in silence.
        if (entry.enterError != 0)
          targets.push_back(
              {entry.path, "cannot search the folder: " + std::string(std::strerror(entry.enterError))});
        break;
      case Kestrune::KFileKind::kRegular:
        found.push_back(entry.path);
        break;
      case Kestrune::KFileKind::kPipe:
      case Kestrune::KFileKind::kCharacter:
      case Kestrune::KFileKind::kBlock:
      case Kestrune::KFileKind::kSocket:
        // Reading a pipe or a device could wait or read for ever; only a named path is read as one.
        ReportWarning(entry.path + ": not checked: it is a pipe, device or socket, not a file");
        break;
      default:
        if (entry.danglingLink) ReportWarning(entry.path + ": not checked: a link to nothing");
        break;
    }
  });
  if (error != 0) {
    targets.push_back({folder, "cannot search the folder: " + std::string(std::strerror(error))});
  } else if (found.empty() && targets.size() == refusedBefore) {
    withoutPresets.push_back(
        {folder, "no presets found (no *" + std::string(kPresetExtension) + " file in the folder)"});
  }
  std::sort(found.begin(), found.end());
  for (auto& file : found) targets.push_back({std::move(file), {}});
}

}  // namespace

std::vector<PresetTarget> FindPresets(const std::vector<std::string>& paths,
                                      std::vector<PresetTarget>& withoutPresets) {
  std::vector<PresetTarget> targets;
  for (const auto& path : paths) {
    if (path == kStandardStream || OwnDescriptor(path) >= 0) {
      targets.push_back({path, {}});
      continue;
    }
    // Walked as a load walks it, so that a file whose path is longer than PATH_MAX is found too.
    int reason = 0;
    const Kestrune::KFileKind kind = Kestrune::KKindOfTarget(path, &reason);
    if (kind == Kestrune::KFileKind::kFolder)
      SearchFolder(path, targets, withoutPresets);
    else if (kind != Kestrune::KFileKind::kMissing)
      targets.push_back({path, {}});
    else if (reason == ENOENT)
      withoutPresets.push_back({path, "no presets found (no such file or folder)"});
    else
      withoutPresets.push_back({path, "no presets found (" + std::string(std::strerror(reason)) + ")"});
  }
  return targets;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(fs::u8path(path), error);
}

}  // namespace kpreset
