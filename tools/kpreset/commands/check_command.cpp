// check: files and folders, findings as FILE:LINE:COLUMN lines (or JSON), a summary, a progress line on
// a terminal.
#include <unistd.h>

#include <nlohmann/json.hpp>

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
#include "commands/commands.h"
#include "files/input_file.h"
#include "format/KPresetSchema.h"

namespace kpreset {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPresetExtension = ".kpreset";
// Fewer files than this finish before a progress line would help.
constexpr std::size_t kProgressFrom = 20;
// A file that is wrong throughout says so in its first findings; the summary counts them all.
constexpr std::size_t kFindingsShown = 100;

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

nlohmann::ordered_json FindingJson(const std::string& file, const Finding& f) {
  return {{"file", file},       {"line", f.line},
          {"column", f.column}, {"severity", f.severity == Severity::Error ? "error" : "warning"},
          {"rule", f.rule},     {"message", f.message}};
}

class Progress {
 public:
  Progress(bool wanted, std::size_t total)
      : m_shown(wanted && total >= kProgressFrom && isatty(STDERR_FILENO)), m_total(total) {}
  ~Progress() { Clear(); }
  void Show(std::size_t done, const std::string& path) {
    if (!m_shown) return;
    std::string line = "checking " + std::to_string(done + 1) + "/" + std::to_string(m_total) + ": " + path;
    if (line.size() > 100) line = line.substr(0, 97) + "...";
    std::cerr << "\r\033[K" << line << std::flush;
  }
  void Clear() {
    if (m_shown) std::cerr << "\r\033[K" << std::flush;
  }

 private:
  bool m_shown;
  std::size_t m_total;
};

}  // namespace

int RunCheck(const std::vector<std::string>& paths, const CheckOptions& options) {
  const Schema schema = ParseSchema(Kestrune::SchemaFileBytes());
  std::vector<Target> withoutPresets;
  const std::vector<Target> targets = Expand(paths, withoutPresets);
  nlohmann::ordered_json found = nlohmann::ordered_json::array();
  for (const auto& path : withoutPresets) {
    ReportError(path.path + ": " + path.problem);
    if (options.json)
      found.push_back(FindingJson(
          path.path, {0, 0, Severity::Error, FindingKind::Plain, Rule::kNoPresets, path.problem}));
  }
  std::size_t valid = 0, invalid = 0, unreadable = 0, errors = 0, warnings = 0, hidden = 0;
  Progress progress(options.progress && !options.json, targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Target& target = targets[i];
    progress.Show(i, target.path);
    std::string bytes;
    try {
      if (!target.problem.empty()) throw ToolError(target.path + ": " + target.problem);
      bytes = ReadInput(target.path);
    } catch (const ToolError& error) {
      progress.Clear();
      ReportError(error.what());
      if (options.json)
        found.push_back(FindingJson(
            target.path, {0, 0, Severity::Error, FindingKind::Plain, Rule::kUnreadableFile, error.what()}));
      ++unreadable;
      continue;
    }
    const FileCheck check = CheckPreset(schema, bytes, target.path);
    std::size_t printed = 0;
    std::size_t held = 0;
    for (const auto& f : check.findings) {
      if (!Shown(f, options)) {
        if (f.kind == FindingKind::Deviation) ++hidden;
        continue;
      }
      const bool isError = f.severity == Severity::Error;
      (isError ? errors : warnings)++;
      if (options.json) {
        found.push_back(FindingJson(target.path, f));
        continue;
      }
      if (printed == kFindingsShown) {
        ++held;
        continue;
      }
      if (printed++ == 0) progress.Clear();
      std::cout << target.path << ':' << f.line << ':' << f.column << ": " << (isError ? "error" : "warning")
                << ": " << f.message << " [" << f.rule << "]\n";
    }
    if (held > 0) std::cout << target.path << ": " << held << " more findings not shown\n";
    if (!check.wellFormed) {
      ++unreadable;
    } else if (check.HasErrors()) {
      ++invalid;
    } else {
      ++valid;
    }
  }
  progress.Clear();
  if (options.json) {
    nlohmann::ordered_json out = {{"findings", found},
                                  {"summary",
                                   {{"files", targets.size()},
                                    {"valid", valid},
                                    {"invalid", invalid},
                                    {"unreadable", unreadable},
                                    {"withoutPresets", withoutPresets.size()},
                                    {"errors", errors},
                                    {"warnings", warnings},
                                    {"hiddenDeviations", hidden}}}};
    std::cout << out.dump(2) << std::endl;
  } else {
    std::cout << targets.size() << (targets.size() == 1 ? " file" : " files") << " checked: " << valid
              << " valid, " << invalid << " invalid, " << unreadable << " unreadable (" << errors
              << (errors == 1 ? " error, " : " errors, ") << warnings
              << (warnings == 1 ? " warning" : " warnings");
    if (hidden > 0)
      std::cout << "; " << hidden << (hidden == 1 ? " known deviation" : " known deviations")
                << " of the library's own output not shown, --all shows them";
    std::cout << ")" << std::endl;
  }
  if (!std::cout) throw ToolError("cannot write standard output");
  if (unreadable > 0 || !withoutPresets.empty()) return kExitUnreadable;
  return invalid > 0 ? kExitFailure : kExitOk;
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
