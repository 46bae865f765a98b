// Manual pages and shell completions, made from the command line's own declarations so that they
// cannot drift from --help.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace kpreset {

/// A generated file: where it goes below the output folder, and its text.
struct GeneratedFile {
  std::string path;  ///< "man1/kpreset-show.1", "bash-completion/kpreset", "zsh/_kpreset"
  std::string text;
};

/// True for an option that takes a value, as CLI11's own help decides (a flag has no type name).
bool TakesValue(const CLI::Option& option);
/// A command's options and positionals that --help lists.
std::vector<const CLI::Option*> OptionsOf(const CLI::App& command);
/// The commands the user sees: every subcommand that is not hidden, in declaration order.
std::vector<const CLI::App*> VisibleCommands(const CLI::App& app);

/// kpreset.1 and kpreset-COMMAND.1 for every visible command, a bash completion and a zsh completion.
std::vector<GeneratedFile> GenerateDocs(const CLI::App& app, const std::string& version);

}  // namespace kpreset
