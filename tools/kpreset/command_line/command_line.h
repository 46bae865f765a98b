// The command line's conventions: usage errors start with "kpreset:", a mistyped command gets the
// nearest one suggested, and `help [COMMAND]` prints the help of the tool or of one command.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>

namespace kpreset {

/// The tool's one option of its own, given before the command: the largest input it reads.
constexpr const char* kMaxInputSizeOption = "--max-input-size";

class PluginHost;

/// A command as it declares itself on the command line: its subcommand, holding its options and help,
/// and what runs when the parsed line names it. Exactly one of the two runs is set.
struct Command {
  CLI::App* subcommand = nullptr;
  /// Runs inside the tool's Xerces-C session with the plug-in's host: the commands on presets.
  std::function<int(const PluginHost& host)> onPresets;
  /// Runs without either: the commands about the tool itself.
  std::function<int()> onTool;
};

/// Exit code for a command line that does not parse (sysexits' EX_USAGE), apart from the commands' own.
constexpr int kExitUsage = 64;

/// "; did you mean \"--json\"?" for a mistyped option `word` of `command`, naming its nearest option;
/// empty when none is near.
std::string OptionSuggestion(const CLI::App& command, const std::string& word);
/// Makes CLI11's parse errors read "kpreset: ..." with a pointer to the command's --help, and its usage
/// lines read as the manual pages' synopses. Called before the commands are declared, which take it on.
void UseToolUsageMessages(CLI::App& app);
/// Checks the command word before CLI11 parses the rest: a missing, unknown or misspelt command, or an
/// unknown option in its place, is reported with the nearest command. The exit code to end with, or
/// nothing when the command line may be parsed.
std::optional<int> CheckCommandWord(const CLI::App& app, int argc, const char* const* argv);
/// `help`: the tool's help for an empty `topic`, else the help of the command it names.
int RunHelp(const CLI::App& app, const std::string& topic);
/// Declares `help [COMMAND]` in `app`.
Command DeclareHelp(CLI::App& app);

}  // namespace kpreset
