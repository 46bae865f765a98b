// diff: two presets as the interfaces read them, so formatting never counts and order does.
#include <nlohmann/json.hpp>

#include "command_line/console.h"
#include "command_line/tool_error.h"
#include "commands/commands.h"
#include "commands/unreachable_content.h"
#include "plugin/preset_diff.h"
#include "plugin/preset_file.h"
#include "text/difference_text.h"

namespace kpreset {
namespace {

using Json = nlohmann::ordered_json;

Json Side(const Difference& d, const std::optional<std::string>& value) {
  if (!value) return Json();
  // A move's sides are positions.
  if (d.kind == DifferenceKind::Moved) return Json(std::stoull(*value));
  return Json(*value);
}

std::string JsonReport(const std::vector<Difference>& differences,
                       const std::vector<UnreachablePart>& unseen) {
  Json out = Json::object();
  out["equal"] = differences.empty() && unseen.empty();
  out["differences"] = Json::array();
  for (const auto& d : differences)
    out["differences"].push_back({{"path", d.path},
                                  {"change", DifferenceKindName(d.kind)},
                                  {"before", Side(d, d.before)},
                                  {"after", Side(d, d.after)}});
  if (!unseen.empty()) out["notCompared"] = NotComparedJson(unseen);
  return out.dump(2) + "\n";
}

}  // namespace

int RunDiff(const PluginHost& host, const std::string& a, const std::string& b, const DiffOptions& options) {
  Preset left;
  Preset right;
  try {
    left = LoadPreset(host, a);
    right = LoadPreset(host, b);
  } catch (const ToolError& error) {
    throw ToolError(error.what(), kExitUnreadable);
  }
  const std::vector<Difference> differences = ComparePresets(host, left, right, options.ignoreOrder);
  // What the reader cannot reach is not compared: two files are not called equal over it.
  const std::vector<UnreachablePart> unseen = UnreachableInFiles({a, b});
  if (options.json) {
    WriteOut(JsonReport(differences, unseen));
  } else if (options.stat && !differences.empty()) {
    WriteOut(DifferenceStat(a, b, differences, {ColourOnStandardOutput()}));
  } else if (!options.quiet && !options.stat) {
    WriteOut(DiffText(a, b, differences));
  }
  if (!options.json && !options.quiet) WriteOut(NotComparedLines(unseen));
  if (!differences.empty()) return kExitFailure;
  return unseen.empty() ? kExitOk : kExitUnreadable;
}

}  // namespace kpreset
