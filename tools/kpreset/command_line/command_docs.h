// Manual pages and shell completions, made from the command line's own declarations so that they
// cannot drift from --help.
#pragma once

#include <CLI/CLI.hpp>
#include <map>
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
/// The names of those commands.
std::vector<std::string> VisibleCommandNames(const CLI::App& app);
/// A command that takes its free arguments itself, in their order (set): files, then edits by path.
bool TakesEdits(const CLI::App& command);
/// What follows a command's name in its usage line, the --help line and the manual page's synopsis alike:
/// "[OPTIONS] FILE...", each argument's name between `italic` and `roman` (a manual page's fonts).
std::string UsageText(const CLI::App& command, const std::string& italic = "", const std::string& roman = "");

/// A term of a manual section and its line ("unread-element", "an element the reader never reads").
struct ManualItem {
  std::string term;
  std::string text;
};
/// A section of a manual page beyond what the declarations hold.
struct ManualSection {
  std::string title;
  std::string intro;
  std::vector<ManualItem> items;
};
/// The extra sections of each command's page, by command name ("" for the tool's own page).
using ManualExtras = std::map<std::string, std::vector<ManualSection>>;

/// kpreset.1 and kpreset-COMMAND.1 for every visible command, a bash completion and a zsh completion.
/// Footer lines become sections: "Exit codes: " EXIT STATUS, "Environment: " ENVIRONMENT, "Example: "
/// EXAMPLES; the others paragraphs of the description.
std::vector<GeneratedFile> GenerateDocs(const CLI::App& app, const std::string& version,
                                        const ManualExtras& extras = {});

}  // namespace kpreset
