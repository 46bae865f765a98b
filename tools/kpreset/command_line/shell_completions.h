// bash and zsh completions, written from the command line's declarations.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace kpreset {

/// Completes commands, options, an option's listed values ("--deviation <TAB>": the rule names), file
/// names (one word each, spaces and all), and for a command that takes edits after its files the paths
/// of the first file given, as `show --paths` lists them.
std::string BashCompletion(const CLI::App& app);
/// The same for zsh.
std::string ZshCompletion(const CLI::App& app);

}  // namespace kpreset
