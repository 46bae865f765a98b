// diff: two presets as the interfaces read them, so formatting never counts and order does.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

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

// Loads two presets, compares them and reports the differences as JSON, as counts per section or
// as text. RunDiff drives: it loads both sides, gathers the differences and the content that was
// not compared, picks one output form and derives the exit code from the two lists. JsonReport
// builds the JSON document and uses Side for the before and after values, where a missing side
// becomes null and not an empty string.
Json Side(const Difference& d, const std::optional<std::string>& value) {
  if (!value) return Json();
  // A move's sides are positions.
  if (d.kind == DifferenceKind::Moved) return Json(std::stoull(*value));
  // Stays text even when it looks like a number: a value of 12 is written as the string "12",
  // while a move's position 12 is written as a number.
  return Json(*value);
}

std::string JsonReport(const std::vector<Difference>& differences,
                       const std::vector<UnreachablePart>& unseen) {
  Json out = Json::object();
  // Agrees with the exit code: with no differences but one part not compared, this is false beside
  // an empty differences array, and RunDiff returns 2.
  out["equal"] = differences.empty() && unseen.empty();
  out["differences"] = Json::array();
  for (const auto& d : differences)
    out["differences"].push_back({{"path", d.path},
                                  {"change", DifferenceKindName(d.kind)},
                                  {"before", Side(d, d.before)},
                                  {"after", Side(d, d.after)}});
  if (!unseen.empty()) out["notCompared"] = NotComparedJson(unseen);
  // A file name need not be UTF-8, and JSON is: each byte that is not becomes U+FFFD.
  return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

int RunDiff(const PluginHost& host, const std::string& a, const std::string& b, const DiffOptions& options) {
  Preset left;
  Preset right;
  // Both searches stand outside the try because their findings are taken after the comparison.
  UnreachableSearch searchA(a);
  UnreachableSearch searchB(b);
  try {
    left = LoadPreset(host, a, searchA.Starter());
    right = LoadPreset(host, b, searchB.Starter());
  } catch (const ToolError& error) {
    // Thrown again with 2, because a load error may carry 1, which from diff means that the
    // presets differ.
    throw ToolError(error.what(), kExitUnreadable);
  }
  const std::vector<Difference> differences = ComparePresets(host, left, right, options.ignoreOrder);
  // What the reader cannot reach is not compared: two files are not called equal over it.
  std::vector<UnreachablePart> unseen;
  auto take = [&unseen](const std::string& file, UnreachableSearch& search) {
    // Each finding is stored with its file's name, since both files share one list, those of `a`
    // first.
    for (auto& finding : search.Take()) unseen.push_back({file, std::move(finding)});
  };
  take(a, searchA);
  take(b, searchB);
  // JSON wins when several forms are set. With --stat and no differences none of the branches
  // writes: the second needs a difference and the third needs stat off.
  if (options.json) {
    WriteOut(JsonReport(differences, unseen));
  } else if (options.stat && !differences.empty()) {
    WriteOut(DifferenceStat(a, b, differences, {ColourOnStandardOutput()}));
  } else if (!options.quiet && !options.stat) {
    WriteOut(DiffText(a, b, differences));
  }
  // Left out for JSON, which already holds these parts under notCompared.
  if (!options.json && !options.quiet) WriteOut(NotComparedLines(unseen));
  // Differences count before content that was not compared: both together give 1, the latter alone
  // gives 2.
  if (!differences.empty()) return kExitFailure;
  return unseen.empty() ? kExitOk : kExitUnreadable;
}

Command DeclareDiff(CLI::App& app) {
  struct Options {
    std::string a, b;
    DiffOptions diff;
  };
  auto options = std::make_shared<Options>();
  CLI::App* diff =
      app.add_subcommand("diff", "List the differences between two presets (exit 1 when they differ)");
  diff->add_option("A", options->a, "First preset file")->required();
  diff->add_option("B", options->b, "Second preset file")->required();
  CLI::Option* json = diff->add_flag("--json", options->diff.json, "Print the differences as JSON");
  CLI::Option* stat =
      diff->add_flag("--stat", options->diff.stat, "Print how many parts of each section differ");
  // With the line for stat below, each pair of --json, --stat and --quiet is shut out while
  // parsing, so a command line brings at most one of them to RunDiff.
  diff->add_flag("-q,--quiet", options->diff.quiet, "Print nothing; only the exit code tells")
      ->excludes(json)
      ->excludes(stat);
  stat->excludes(json);
  diff->add_flag("--ignore-order", options->diff.ignoreOrder,
                 "Streams, targets, entries and properties in another order are no difference");
  diff->footer(
      "Exit codes: 0 equal; 1 different; 2 a file that cannot be read.\n"
      "Environment: colours on a terminal, none when NO_COLOR is set (to anything) or TERM is dumb.\n"
      "Example: kpreset diff old.kpreset new.kpreset\n"
      "Example: kpreset diff --stat --ignore-order old.kpreset new.kpreset");
  return {diff,
          [options](const PluginHost& host) { return RunDiff(host, options->a, options->b, options->diff); },
          {}};
}

}  // namespace kpreset
