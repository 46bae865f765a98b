// diff: two presets as the interfaces read them, so formatting and element order never count.
#include <nlohmann/json.hpp>

#include "commands.h"
#include "preset_compare.h"
#include "preset_file.h"
#include "tool_error.h"

namespace kpreset {
namespace {

// Loads both presets, compares them once and writes the list as one JSON document or as one text
// line per difference. The exit code comes from the same list, so it agrees with the output in
// either form. Side turns an absent value into JSON null, which keeps it apart from an empty
// string.
nlohmann::ordered_json Side(const std::optional<std::string>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

}  // namespace

int RunDiff(const PluginHost& host, const std::string& a, const std::string& b, bool json) {
  Preset left;
  Preset right;
  try {
    left = LoadPreset(host, a);
    right = LoadPreset(host, b);
  } catch (const ToolError& error) {
    // Rethrown with its own exit code, as kExitFailure already says that the presets differ.
    throw ToolError(error.what(), kExitUnreadable);
  }
  const std::vector<Difference> differences = Compare(left, right);
  if (json) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["equal"] = differences.empty();
    out["differences"] = nlohmann::ordered_json::array();
    for (const auto& d : differences)
      out["differences"].push_back({{"path", d.path}, {"before", Side(d.before)}, {"after", Side(d.after)}});
    WriteOut(out.dump(2) + "\n");
  } else {
    std::string lines;
    for (const auto& d : differences) lines += FormatDifference(d) + "\n";
    WriteOut(lines);
  }
  return differences.empty() ? kExitOk : kExitFailure;
}

}  // namespace kpreset
