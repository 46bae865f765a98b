// Everything here is read off CLI::App: names, descriptions, options, positionals and the footers that
// hold each command's exit codes and example.
#include "command_line/command_docs.h"

#include <algorithm>
#include <sstream>

#include "command_line/shell_completions.h"
#include "text/affixes.h"
#include "text/ascii_case.h"

namespace kpreset {
namespace {

using Options = std::vector<const CLI::Option*>;

// Each prefix ends with its space, since FooterSection cuts off exactly prefix.size() characters.
// A prefix added here must also be tested in FooterParagraphs, or its lines would appear in the
// description as well as in their own section.
constexpr const char* kExamplePrefix = "Example: ";
constexpr const char* kExitPrefix = "Exit codes: ";
constexpr const char* kEnvironmentPrefix = "Environment: ";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // Empty lines are dropped, so a blank line in a footer never becomes an empty paragraph.
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The footer's lines that begin with `prefix` (one section of the page each), without it.
std::vector<std::string> FooterSection(const CLI::App& command, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& line : Lines(command.get_footer()))
    if (StartsWith(line, prefix)) found.push_back(line.substr(prefix.size()));
  return found;
}

// The footer's other lines: paragraphs of the description.
std::vector<std::string> FooterParagraphs(const CLI::App& command) {
  std::vector<std::string> found;
  for (const auto& line : Lines(command.get_footer()))
    if (!StartsWith(line, kExamplePrefix) && !StartsWith(line, kExitPrefix) &&
        !StartsWith(line, kEnvironmentPrefix))
      found.push_back(line);
  return found;
}

// An argument of a usage line: OPTIONS, FILE, COMMAND.
struct UsageWord {
  std::string name;
  bool optional = false;
  bool repeated = false;
};

std::vector<UsageWord> UsageWords(const CLI::App& command) {
  std::vector<UsageWord> words;
  const Options options = OptionsOf(command);
  if (std::any_of(options.begin(), options.end(), [](const CLI::Option* o) { return !o->get_positional(); }))
    words.push_back({"OPTIONS", true, false});
  // Positionals keep the order in which OptionsOf returns them; one that accepts more than one
  // value is marked repeated.
  for (const CLI::Option* option : options)
    if (option->get_positional())
      words.push_back({option->get_name(), !option->get_required(), option->get_items_expected_max() > 1});
  // Free arguments are not CLI::Option objects, so the loop above cannot find them and their two
  // words are supplied by hand.
  if (TakesEdits(command)) {
    words.push_back({"FILE", false, true});
    words.push_back({"EDIT", false, true});
  }
  if (!VisibleCommands(command).empty()) {
    words.push_back({"COMMAND", false, false});
    words.push_back({"ARGUMENTS", true, false});
  }
  return words;
}

// ---- troff -------------------------------------------------------------------------------------

std::string Troff(const std::string& text) {
  std::string out;
  // One pass over the input, so a backslash added here is not escaped again: "--json" becomes
  // "\-\-json".
  for (const char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // troff takes a line starting with a dot or an apostrophe as a request. The zero-width \& in
  // front makes it plain text: ".nf" becomes "\&.nf". Only the start of the text is looked at, so
  // pass one line at a time.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string ManHeader(const std::string& title, const std::string& version) {
  // The date field stays empty, so the page's text depends only on the declarations, the version
  // and the extra sections, not on the day it is made.
  return ".TH " + AsciiUpper(title) + " 1 \"\" \"kpreset " + version + "\" \"User Commands\"\n";
}

std::string OptionItem(const CLI::Option& option) {
  // The second argument asks CLI11 for all the option's names, short and long, joined by commas,
  // instead of one.
  std::string item = ".TP\n.B " + Troff(option.get_name(false, true));
  if (TakesValue(option)) item += " \\fI" + Troff(option.get_type_name()) + "\\fR";
  return item + "\n" + Troff(option.get_description()) + "\n";
}

// The sections a command's declaration cannot hold (check's rules), each term on a line of its own.
std::string ExtraSections(const std::vector<ManualSection>& sections) {
  std::string text;
  for (const ManualSection& section : sections) {
    text += ".SH " + AsciiUpper(section.title) + "\n";
    if (!section.intro.empty()) text += Troff(section.intro) + "\n";
    for (const ManualItem& item : section.items)
      text += ".TP\n.B " + Troff(item.term) + "\n" + Troff(item.text) + "\n";
  }
  return text;
}

// The footer's exit codes, environment and examples, as sections of their own, with the extra ones
// before the examples.
std::string FooterSections(const CLI::App& command, const std::vector<ManualSection>& extra) {
  std::string sections;
  // Each matching line opens a section with its own heading, so a footer should hold one line of
  // exit codes and one of environment; a second would repeat the heading.
  for (const auto& line : FooterSection(command, kExitPrefix))
    sections += ".SH EXIT STATUS\n" + Troff(line) + "\n";
  for (const auto& line : FooterSection(command, kEnvironmentPrefix))
    sections += ".SH ENVIRONMENT\n" + Troff(line) + "\n";
  sections += ExtraSections(extra);
  // Gathered before anything is written, because all examples share one heading and a command
  // without examples gets none.
  const auto examples = FooterSection(command, kExamplePrefix);
  if (!examples.empty()) {
    // Between .nf and .fi troff does not fill lines, so each example keeps a line of its own.
    sections += ".SH EXAMPLES\n.nf\n";
    for (const auto& example : examples) sections += Troff(example) + "\n";
    sections += ".fi\n";
  }
  return sections;
}

std::string CommandPage(const CLI::App& app, const CLI::App& command, const std::string& version,
                        const std::vector<ManualSection>& extra) {
  const std::string name = app.get_name() + "-" + command.get_name();
  std::string page = ManHeader(name, version);
  page += ".SH NAME\n" + Troff(name) + " \\- " + Troff(command.get_description()) + "\n";
  page += ".SH SYNOPSIS\n.B " + app.get_name() + " " + Troff(command.get_name()) + "\n";
  // UsageText already contains the font escapes \fI and \fR; passing it through Troff would print
  // them as visible text.
  page += UsageText(command, "\\fI", "\\fR") + "\n";
  // The full stop is added here, so a command's description is declared without one. MainPage adds
  // none to the tool's.
  page += ".SH DESCRIPTION\n" + Troff(command.get_description()) + ".\n";
  for (const auto& line : FooterParagraphs(command)) page += ".PP\n" + Troff(line) + "\n";
  // Collected first so that the ARGUMENTS heading is left out when the command has no listed
  // positional.
  std::string arguments;
  for (const CLI::Option* option : OptionsOf(command))
    if (option->get_positional())
      arguments += ".TP\n.I " + Troff(option->get_name()) + "\n" + Troff(option->get_description()) + "\n";
  if (!arguments.empty()) page += ".SH ARGUMENTS\n" + arguments;
  page += ".SH OPTIONS\n";
  for (const CLI::Option* option : OptionsOf(command))
    if (!option->get_positional()) page += OptionItem(*option);
  page += FooterSections(command, extra);
  page += ".SH SEE ALSO\n.BR " + app.get_name() + " (1)\n";
  return page;
}

std::string MainPage(const CLI::App& app, const std::string& version,
                     const std::vector<ManualSection>& extra) {
  std::string page = ManHeader(app.get_name(), version);
  page += ".SH NAME\n" + app.get_name() + " \\- " + Troff(app.get_description()) + "\n";
  // Two synopses, parted by .br: the tool with a command, then the tool with one of its own flags.
  // The literal hyphens are escaped by hand, as they do not pass through Troff.
  page += ".SH SYNOPSIS\n.B " + app.get_name() + "\n" + UsageText(app, "\\fI", "\\fR") + "\n.br\n.B " +
          app.get_name() + "\n\\-\\-version | \\-\\-help\n";
  page += ".SH DESCRIPTION\n" + Troff(app.get_description()) + "\n";
  for (const auto& line : FooterParagraphs(app)) page += ".PP\n" + Troff(line) + "\n";
  page += ".SH COMMANDS\n";
  // .BR sets its arguments in bold and roman by turns and joins them without a space, so an entry
  // ends like "see kpreset-show(1)."
  for (const CLI::App* command : VisibleCommands(app))
    page += ".TP\n.B " + Troff(command->get_name()) + "\n" + Troff(command->get_description()) +
            "; see\n.BR " + app.get_name() + "\\-" + Troff(command->get_name()) + " (1).\n";
  page += FooterSections(app, extra);
  page += ".SH SEE ALSO\n";
  const auto commands = VisibleCommands(app);
  for (std::size_t i = 0; i < commands.size(); ++i)
    page += ".BR " + app.get_name() + "\\-" + Troff(commands[i]->get_name()) + " (1)" +
            (i + 1 < commands.size() ? "," : "") + "\n";
  return page;
}

}  // namespace

bool TakesValue(const CLI::Option& option) {
  // An option that fails either test counts as a flag: its manual entry names no value, and the
  // completions offer none after it.
  return option.get_type_size() != 0 && !option.get_type_name().empty();
}

std::vector<const CLI::Option*> OptionsOf(const CLI::App& command) {
  // An empty group is how CLI11 hides an option from --help, so such an option is left out of the
  // pages and completions too.
  return command.get_options([](const CLI::Option* option) { return option->get_group() != ""; });
}

std::vector<const CLI::App*> VisibleCommands(const CLI::App& app) {
  // Given a filter, get_subcommands goes through the declared commands; without one it returns
  // those met while parsing.
  return app.get_subcommands([](const CLI::App* command) { return !command->get_group().empty(); });
}

std::vector<std::string> VisibleCommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : VisibleCommands(app)) names.push_back(command->get_name());
  return names;
}

// Allowing extras is the only sign looked at: a command that allows them for another purpose would
// also get FILE and EDIT in its synopsis and edits in its completions.
bool TakesEdits(const CLI::App& command) { return command.get_allow_extras(); }

std::string UsageText(const CLI::App& command, const std::string& italic, const std::string& roman) {
  std::string text;
  for (const UsageWord& word : UsageWords(command)) {
    // Brackets and dots stay outside the font change: an optional OPTIONS and a repeated FILE give
    // "[\fIOPTIONS\fR] \fIFILE\fR..." on a manual page.
    std::string written = italic + word.name + roman + (word.repeated ? "..." : "");
    if (word.optional) written = "[" + written + "]";
    text += (text.empty() ? "" : " ") + written;
  }
  return text;
}

std::vector<GeneratedFile> GenerateDocs(const CLI::App& app, const std::string& version,
                                        const ManualExtras& extras) {
  // A command without an entry in `extras` gets an empty list, which adds nothing to its page.
  const auto extraOf = [&extras](const std::string& command) {
    const auto found = extras.find(command);
    return found != extras.end() ? found->second : std::vector<ManualSection>();
  };
  std::vector<GeneratedFile> files;
  files.push_back({"man1/" + app.get_name() + ".1", MainPage(app, version, extraOf(""))});
  for (const CLI::App* command : VisibleCommands(app))
    files.push_back({"man1/" + app.get_name() + "-" + command->get_name() + ".1",
                     CommandPage(app, *command, version, extraOf(command->get_name()))});
  files.push_back({"bash-completion/" + app.get_name(), BashCompletion(app)});
  // The leading underscore matters: zsh's completion system looks for files named that way.
  files.push_back({"zsh/_" + app.get_name(), ZshCompletion(app)});
  return files;
}

}  // namespace kpreset
