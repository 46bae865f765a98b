// check: the files and folders to check, each file's findings told to the report the options choose,
// and the counts for its summary and the exit code.
#include <algorithm>
#include <cctype>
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
#include "format/KPresetSchema.h"

namespace kpreset {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPresetExtension = ".kpreset";

struct Target {
  std::string path;
  std::string problem;  // set: the path cannot be searched or read
};

bool IsPresetFile(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == kPresetExtension;
}

// Folders are searched recursively for preset files, whatever the case of their extension; links to
// folders are not followed, so a link cycle cannot trap the search. A path that names nothing, or a
// folder without presets, is reported and adds no file.
std::vector<Target> Expand(const std::vector<std::string>& paths, std::vector<Target>& withoutPresets) {
  std::vector<Target> targets;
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

bool Shown(const Finding& finding, const CheckOptions& options) {
  if (options.quiet && finding.severity != Severity::Error) return false;
  if (finding.kind != FindingKind::Deviation || options.all) return true;
  return std::find(options.deviations.begin(), options.deviations.end(), finding.rule) !=
         options.deviations.end();
}

// Checks one file, telling `report` what the options show and counting it in `summary`.
void CheckFile(const Schema& schema, const Target& target, const CheckOptions& options, CheckReport& report,
               CheckSummary& summary) {
  std::string bytes;
  try {
    if (!target.problem.empty()) throw ToolError(target.path + ": " + target.problem);
    bytes = ReadInput(target.path);
  } catch (const ToolError& error) {
    report.Unchecked(target.path, Rule::kUnreadableFile, error.what());
    ReportError(error.what());
    ++summary.unreadable;
    return;
  }
  const FileCheck check = CheckPreset(schema, bytes, target.path);
  for (const auto& f : check.findings) {
    if (!Shown(f, options)) {
      // Under --quiet no warning shows: the deviations are then no more hidden than the rest.
      if (f.kind == FindingKind::Deviation && !options.quiet) ++summary.hiddenDeviations;
      continue;
    }
    (f.severity == Severity::Error ? summary.errors : summary.warnings)++;
    report.Found(target.path, f);
  }
  report.FileDone(target.path);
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
  if (summary.unreadable > 0 || summary.withoutPresets > 0) return kExitUnreadable;
  return summary.invalid > 0 ? kExitFailure : kExitOk;
}

int RunCheck(const std::vector<std::string>& paths, const CheckOptions& options) {
  const Schema schema = ParseSchema(Kestrune::SchemaFileBytes());
  std::vector<Target> withoutPresets;
  const std::vector<Target> targets = Expand(paths, withoutPresets);
  const std::unique_ptr<CheckReport> report =
      options.json ? JsonCheckReport() : TextCheckReport(options.progress, targets.size());
  CheckSummary summary;
  summary.files = targets.size();
  summary.withoutPresets = withoutPresets.size();
  for (const auto& path : withoutPresets) {
    report->Unchecked(path.path, Rule::kNoPresets, path.problem);
    ReportError(path.path + ": " + path.problem);
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    report->Starting(i, targets[i].path);
    CheckFile(schema, targets[i], options, *report, summary);
  }
  report->Finish(summary);
  if (!std::cout) throw ToolError("cannot write standard output");
  return CheckExitCode(summary);
}

Command DeclareCheck(CLI::App& app) {
  struct Options {
    std::vector<std::string> paths;
    CheckOptions check;
    bool noProgress = false;
  };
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
  check->add_option("--deviation", options->check.deviations, "Show the known deviation RULE (repeatable)")
      ->type_name("RULE")
      ->allow_extra_args(false)
      ->check(CLI::IsMember(KnownDeviationRules()));
  check->footer(
      "Exit codes: 0 every file valid (warnings allowed); 1 a file invalid; 2 a file that cannot be read or "
      "is not well-formed XML, or a path with no presets.\nExample: kpreset check presets/");
  // The host is not used, but check runs as the other commands on presets do.
  return {check,
          [options](const PluginHost&) {
            options->check.progress = !options->noProgress;
            return RunCheck(options->paths, options->check);
          },
          {}};
}

}  // namespace kpreset
