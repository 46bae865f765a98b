// The tool's commands; each returns the process's exit code and reports problems on standard error.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "plugin/plugin_host.h"

namespace kpreset {

// Each command declares its subcommand in `app`, beside its code; the order of the calls is the order
// --help lists them in.
Command DeclareShow(CLI::App& app);
Command DeclareJson(CLI::App& app);
Command DeclareBuild(CLI::App& app);
Command DeclareCopy(CLI::App& app);
Command DeclareDiff(CLI::App& app);
Command DeclareCheck(CLI::App& app);
Command DeclareSet(CLI::App& app);
Command DeclareSchema(CLI::App& app);
Command DeclareGenerateDocs(CLI::App& app);

/// Prints a readable view of each preset, or with `paths` its PATH=VALUE lines; a file that cannot be read
/// is reported and the rest shown.
int RunShow(const PluginHost& host, const std::vector<std::string>& files, bool paths = false);
/// Writes the JSON form of a preset to `out`, or to standard output when `out` is empty or `-`; refuses
/// a preset with content the reader cannot reach unless `allowLoss`.
int RunJson(const PluginHost& host, const std::string& file, const std::string& out, bool allowLoss);
/// Builds the preset file `out` from a JSON form.
int RunBuild(const PluginHost& host, const std::string& json, const std::string& out);
/// Rebuilds a preset through every getter and setter into a new file; refuses a preset with content
/// the reader cannot reach unless `allowLoss`.
int RunCopy(const PluginHost& host, const std::string& in, const std::string& out, bool allowLoss);
/// How `diff` reports.
struct DiffOptions {
  bool json = false;         ///< the differences as JSON
  bool stat = false;         ///< a count per section in place of the differences
  bool quiet = false;        ///< nothing but the exit code
  bool ignoreOrder = false;  ///< parts in another order are no difference
};
/// Prints the differences between two presets and what it could not compare: 0 equal, 1 different,
/// 2 unreadable, or nothing differs that the reader reaches but content it cannot reach was not compared.
int RunDiff(const PluginHost& host, const std::string& a, const std::string& b, const DiffOptions& options);

/// How `set` works.
struct SetOptions {
  bool dryRun = false;     ///< print the differences and write nothing
  bool allowLoss = false;  ///< rewrite a file that holds what the reader cannot reach, with a warning
};
/// Edits presets in place: `arguments` are files and then edits (PATH=VALUE, +PATH:TYPE=VALUE, -PATH).
/// A file the edits do not fit is reported and left unchanged: 0 all edited, 1 a file not, 64 bad edits.
int RunSet(const PluginHost& host, const std::vector<std::string>& arguments, const SetOptions& options);

/// How `check` reports.
struct CheckOptions {
  bool quiet = false;                   ///< only the summary and the findings that are errors
  bool progress = true;                 ///< a progress line on a terminal
  bool json = false;                    ///< the findings and the summary as one JSON document
  bool all = false;                     ///< the known deviations of the library's own output too
  std::vector<std::string> deviations;  ///< rule names of the known deviations to show
};
/// Validates files and folders (searched recursively for *.kpreset): 0 valid, 1 invalid, 2 unreadable or
/// a path without presets.
int RunCheck(const std::vector<std::string>& paths, const CheckOptions& options);
/// Writes the schema file into a folder.
int RunSchema(const std::string& folder);
/// Writes the manual pages and shell completions of `app`'s commands below `folder`.
int RunGenerateDocs(const CLI::App& app, const std::string& folder);

}  // namespace kpreset
