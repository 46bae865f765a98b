// CLI11 parses; these add what it lacks: the program's name on usage errors and suggestions.
#include "command_line/command_line.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

#include "command_line/command_docs.h"
#include "command_line/command_suggestions.h"
#include "command_line/console.h"
#include "command_line/tool_error.h"
#include "text/affixes.h"

namespace kpreset {
namespace {

std::string CommandList(const CLI::App& app) {
  std::string list;
  for (const auto& name : VisibleCommandNames(app)) list += (list.empty() ? "" : ", ") + name;
  return list;
}

int UsageError(const CLI::App& app, const std::string& problem, const std::string& word) {
  std::cerr << app.get_name() << ": " << problem << DidYouMean(NearestName(word, VisibleCommandNames(app)))
            << "\nThe commands are " << CommandList(app) << ". Run '" << app.get_name()
            << " help' for what they do.\n";
  return kExitUsage;
}

const CLI::App* FindCommand(const CLI::App& app, const std::string& name) {
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
    if (command->get_name() == name) return command;
  return nullptr;
}

// The words CLI11 lists after "...not expected: " in an error about arguments left over.
std::vector<std::string> UnexpectedWords(const std::string& what) {
  std::vector<std::string> words;
  const std::size_t colon = what.find(": ");
  if (colon == std::string::npos) return words;
  std::istringstream in(what.substr(colon + 2));
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// CLI11's "The following argument was not expected" in the tool's words, a line for each argument: an
// option the command lacks gets its nearest one.
std::string ExtrasMessage(const std::string& tool, const CLI::App& command, const CLI::Error& error) {
  std::vector<std::string> words = UnexpectedWords(error.what());
  std::reverse(words.begin(), words.end());  // CLI11 lists the last one first
  std::string message;
  for (const auto& word : words) {
    if (!message.empty()) message += "\n" + tool + ": ";
    if (word.size() > 1 && word[0] == '-')
      message += "unknown option " + word + OptionSuggestion(command, word);
    else
      message += "unexpected argument \"" + word + "\"";
  }
  return message;
}

// Usage lines read as the manual pages' synopses: CLI11's own leaves out the files and edits set takes
// itself and names the command a subcommand.
class SynopsisFormatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* command, std::string name) const override {
    return get_label("Usage") + ": " + name + " " + UsageText(*command) + "\n";
  }
};

// An error of one of the tool's own options, given before the command ("--max-input-size: ...").
bool OfToolOption(const CLI::App& root, const std::string& message) {
  for (const CLI::Option* option : root.get_options())
    for (const auto& name : option->get_lnames())
      if (StartsWith(message, "--" + name + ":")) return true;
  return false;
}

}  // namespace

std::string OptionSuggestion(const CLI::App& command, const std::string& word) {
  // The tool's own option after the command, where a command's own would stand.
  const CLI::App* tool = command.get_parent();
  const CLI::Option* own = tool != nullptr ? tool->get_option_no_throw(word) : nullptr;
  if (own != nullptr) {
    const std::string given = tool->get_name() + " " + word;
    // A flag of the tool (--version) stands alone.
    if (own->get_type_name().empty()) return ": it is " + tool->get_name() + "'s own (" + given + ")";
    return ": it is " + tool->get_name() + "'s own, given before the command (" + given + " " +
           own->get_type_name() + " " + command.get_name() + " ...)";
  }
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const auto& name : option->get_lnames()) names.push_back("--" + name);
    for (const auto& name : option->get_snames()) names.push_back("-" + name);
  }
  return DidYouMean(NearestName(word, names));
}

void UseToolUsageMessages(CLI::App& app) {
  app.formatter(std::make_shared<SynopsisFormatter>());
  app.failure_message([](const CLI::App* root, const CLI::Error& error) {
    std::string command = root->get_name();
    const CLI::App* last = root;
    for (const CLI::App* parsed : root->get_subcommands()) {
      command += " " + parsed->get_name();
      last = parsed;
    }
    const bool extras = dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr;
    const std::string problem = extras ? ExtrasMessage(root->get_name(), *last, error) : error.what();
    if (OfToolOption(*root, problem)) command = root->get_name();
    return root->get_name() + ": " + problem + "\nRun '" + command + " --help' for the usage.\n";
  });
}

std::optional<int> CheckCommandWord(const CLI::App& app, int argc, const char* const* argv) {
  // The one option of the whole tool comes before the command.
  const std::string limit = kMaxInputSizeOption;
  int at = 1;
  while (at < argc) {
    const std::string given = argv[at];
    if (given == limit) {
      at += 2;
    } else if (StartsWith(given, limit + "=")) {
      at += 1;
    } else {
      break;
    }
  }
  if (argc <= at) return UsageError(app, "a command is required", "");
  const std::string word = argv[at];
  if (word == "-h" || word == "--help" || word == "--version") return std::nullopt;
  if (!word.empty() && word[0] == '-') {
    const std::size_t dashes = word.find_first_not_of('-');
    return UsageError(app, "unknown option \"" + word + "\" where a command belongs",
                      dashes == std::string::npos ? std::string() : word.substr(dashes));
  }
  if (FindCommand(app, word) == nullptr) return UsageError(app, "unknown command \"" + word + "\"", word);
  return std::nullopt;
}

int RunHelp(const CLI::App& app, const std::string& topic) {
  if (topic.empty()) {
    // App::help would describe the command being run, which is `help` itself.
    WriteOut(app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal));
    return kExitOk;
  }
  const CLI::App* command = FindCommand(app, topic);
  if (command == nullptr || command->get_group().empty())
    return UsageError(app, "no help for \"" + topic + "\", which is not a command", topic);
  WriteOut(command->help(app.get_name()));
  return kExitOk;
}

Command DeclareHelp(CLI::App& app) {
  auto topic = std::make_shared<std::string>();
  CLI::App* help = app.add_subcommand("help", "Print the help of kpreset or of one command");
  help->add_option("COMMAND", *topic, "Command to describe");
  help->footer("Example: kpreset help build");
  const CLI::App* tool = &app;
  return {help, {}, [tool, topic] { return RunHelp(*tool, *topic); }};
}

}  // namespace kpreset
