// check: the files and folders to check, each file's findings told to the report the options choose,
// and the counts for its summary and the exit code.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "check/check_rules.h"
#include "check/preset_check.h"
#include "command_line/console.h"
#include "command_line/tool_error.h"
#include "commands/check_report.h"
#include "commands/commands.h"
#include "files/input_file.h"
#include "files/preset_search.h"
#include "format/KPresetSchema.h"

namespace kpreset {
namespace {

// Turns the paths of the command line into a list of targets, runs one checker over them in order
// and passes what the options let through to a text or JSON report. RunCheck drives the run,
// CheckFile handles one target and Shown filters its findings. A single summary is carried
// through: each target adds one to exactly one of valid, invalid and unreadable. The exit code
// comes from those counts and the paths without presets, so hiding findings does not change it.
bool Shown(const Finding& finding, const CheckOptions& options) {
  // Tested before --all and --deviation, so under --quiet a warning stays hidden even when its
  // rule was asked for.
  if (options.quiet && finding.severity != Severity::Error) return false;
  if (finding.kind != FindingKind::Deviation || options.all) return true;
  // Without --deviation the list is empty, so the search finds nothing and the deviation is
  // hidden.
  return std::find(options.deviations.begin(), options.deviations.end(), finding.rule) !=
         options.deviations.end();
}

// Checks one file, telling `report` what the options show and counting it in `summary`.
void CheckFile(PresetChecker& checker, const PresetTarget& target, const CheckOptions& options,
               CheckReport& report, CheckSummary& summary) {
  std::string bytes;
  try {
    // A problem already noted on the target is thrown so that it takes the same path as a failed
    // read: one handler reports and counts both.
    if (!target.problem.empty()) throw ToolError(target.path + ": " + target.problem);
    bytes = ReadInput(target.path);
  } catch (const ToolError& error) {
    // The report is told first because the text report clears its progress line here; the error
    // message would otherwise land on that line.
    report.Unchecked(target.path, Rule::kUnreadableFile, error.what());
    ReportError(error.what());
    ++summary.unreadable;
    return;
  }
  const FileCheck check = checker.Check(bytes, target.path);
  for (const auto& f : check.findings) {
    // A finding held back is in neither the error nor the warning count. Without --quiet, two
    // plain warnings and three deviations nobody asked for add 2 to warnings and 3 to
    // hiddenDeviations.
    if (!Shown(f, options)) {
      // Under --quiet no warning shows: the deviations are then no more hidden than the rest.
      if (f.kind == FindingKind::Deviation && !options.quiet) ++summary.hiddenDeviations;
      continue;
    }
    (f.severity == Severity::Error ? summary.errors : summary.warnings)++;
    report.Found(target.path, f);
  }
  report.FileDone(target.path);
  // The verdict asks the check itself and not the counts of shown findings, which depend on the
  // options.
  if (!check.wellFormed) {
    ++summary.unreadable;
  } else if (check.HasErrors()) {
    ++summary.invalid;
  } else {
    ++summary.valid;
  }
}

}  // namespace

int CheckExitCode(const CheckSummary& summary) {
  // Tested before invalid files, so 2 wins over 1: five invalid files and one unreadable file give
  // 2.
  if (summary.unreadable > 0 || summary.withoutPresets > 0) return kExitUnreadable;
  return summary.invalid > 0 ? kExitFailure : kExitOk;
}

int RunCheck(const std::vector<std::string>& paths, const CheckOptions& options) {
  const Schema schema = ParseSchema(Kestrune::SchemaFileBytes());
  std::vector<PresetTarget> withoutPresets;
  const std::vector<PresetTarget> targets = FindPresets(paths, withoutPresets);
  const std::unique_ptr<CheckReport> report =
      options.json ? JsonCheckReport() : TextCheckReport(options.progress, targets.size());
  CheckSummary summary;
  // Counts targets only, so after the loop it equals valid + invalid + unreadable; paths without
  // presets are counted apart.
  summary.files = targets.size();
  summary.withoutPresets = withoutPresets.size();
  for (const auto& path : withoutPresets) {
    report->Unchecked(path.path, Rule::kNoPresets, path.problem);
    ReportError(path.path + ": " + path.problem);
  }
  PresetChecker checker(schema);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    // Has to come before CheckFile: the text report resets its per-file count of printed findings
    // here. The index starts at 0 and is shown as 1.
    report->Starting(i, targets[i].path);
    CheckFile(checker, targets[i], options, *report, summary);
  }
  report->Finish(summary);
  // Both reports flush at the end of Finish, so a failed write shows in the stream's state by now.
  // The error carries kExitFailure in place of the code from the counts.
  if (!std::cout) throw ToolError("cannot write standard output");
  return CheckExitCode(summary);
}

Command DeclareCheck(CLI::App& app) {
  struct Options {
    std::vector<std::string> paths;
    CheckOptions check;
    bool noProgress = false;
  };
  // CLI11 keeps references to these members and fills them while parsing, after this function has
  // returned. The callback shares ownership and so keeps them alive.
  auto options = std::make_shared<Options>();
  CLI::App* check = app.add_subcommand("check",
                                       "Validate presets against the library's schema and what its reader "
                                       "reaches (folders: every *.kpreset below them, in any case)");
  check->add_option("PATH", options->paths, "Preset files and folders")->required();
  check->add_flag("-q,--quiet", options->check.quiet, "Print only errors and the summary");
  check->add_flag("--no-progress", options->noProgress, "No progress line, even on a terminal");
  check->add_flag("--json", options->check.json,
                  "Print the findings as JSON: one object per finding (file, line, column, severity, rule, "
                  "message) and a summary");
  check->add_flag("--all", options->check.all, "Show the known deviations of the library's own output too");
  // A vector option would take several values in a row. Limited to one per use, `--deviation
  // negative-ui4 built.kpreset` leaves the file name for PATH.
  check->add_option("--deviation", options->check.deviations, "Show the known deviation RULE (repeatable)")
      ->type_name("RULE")
      ->allow_extra_args(false)
      ->check(CLI::IsMember(KnownDeviationRules()));
  check->footer(
      std::string("Known deviations: ") + kKnownDeviationMeaning +
      ". man kpreset-check lists every rule, one line each.\n"
      "Exit codes: 0 every file valid (warnings allowed); 1 a file invalid; 2 a file that cannot be "
      "read or is not well-formed XML, or a path with no presets.\n"
      "Example: kpreset check presets/\n"
      "Example: kpreset check --json presets/ | jq '.findings[] | select(.severity == \"error\")'\n"
      "Example: kpreset check --deviation negative-ui4 built.kpreset");
  // The host is not used, but check runs as the other commands on presets do.
  return {check,
          [options](const PluginHost&) {
            options->check.progress = !options->noProgress;
            return RunCheck(options->paths, options->check);
          },
          {}};
}

}  // namespace kpreset
