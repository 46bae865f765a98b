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

/// The commands the user sees: every subcommand that is not hidden, in declaration order.
std::vector<const CLI::App*> VisibleCommands(const CLI::App& app);

/// kpreset.1 and kpreset-COMMAND.1 for every visible command, a bash completion and a zsh completion.
std::vector<GeneratedFile> GenerateDocs(const CLI::App& app, const std::string& version);

}  // namespace kpreset
