// What a preset file holds beyond the reader's reach, for the commands that read presets: the same
// findings `check` reports as losses.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "check/preset_check.h"
#include "plugin/beside_load.h"

namespace kpreset {

/// What the reader cannot reach in the preset file at `path`. Nothing when the file cannot be read
/// again: the load says why it fails.
std::vector<Finding> UnreachableInFile(const std::string& path);

/// UnreachableInFile(path) on a thread of its own while the library loads the file at `path`: pass
/// Starter() to the load, and Take() the findings once it is read.
class UnreachableSearch : public BesideLoad<std::vector<Finding>> {
 public:
  explicit UnreachableSearch(const std::string& path)
      : BesideLoad([path] { return UnreachableInFile(path); }) {}
};

/// Something the reader cannot reach, and the file it is in.
struct UnreachablePart {
  std::string file;
  Finding finding;
};

/// "not compared: PATH:LINE:COLUMN: message [rule]" lines, each ending with a line feed.
std::string NotComparedLines(const std::vector<UnreachablePart>& parts);

/// One object per part: file, line, column, rule, message.
nlohmann::ordered_json NotComparedJson(const std::vector<UnreachablePart>& parts);

/// "PATH:LINE:COLUMN: message [rule]".
std::string LocatedFinding(const std::string& path, const Finding& finding);

/// Warns on standard error of every part of the file at `path` that the reader cannot reach.
void WarnOfUnreachable(const std::string& path, const std::vector<Finding>& unreachable);

/// Takes out of `findings` one that is `finding` in another version of the file: the same rule and
/// message, the places a message names aside (an edit elsewhere moves them). False when none is.
bool TakeSameFinding(std::vector<Finding>& findings, const Finding& finding);

/// For a command whose output would leave out what the reader cannot reach in the file at `path`
/// (`output` names it, such as "the JSON form"): throws ToolError listing it, or with `allowLoss` warns
/// of it.
void RefuseUnreachable(const std::string& path, const std::vector<Finding>& unreachable,
                       const std::string& output, bool allowLoss);

}  // namespace kpreset
