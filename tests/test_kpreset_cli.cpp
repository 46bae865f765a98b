// kpreset's command line: usage errors, suggestions for mistyped commands, help for every command, and
// the manual pages and shell completions written from the same declarations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ktest/KKpresetRun.h"

namespace ktest {
namespace {

// The commands `kpreset --help` lists, in its order: the declarations as CLI11 shows them.
std::vector<std::string> DeclaredCommands() {
  const ProcessResult help = Kpreset({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  std::vector<std::string> commands;
  std::istringstream lines(help.out.substr(help.out.find("Subcommands:")));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line) && line.rfind("  ", 0) == 0)
    commands.push_back(line.substr(2, line.find(' ', 2) - 2));
  return commands;
}

TEST(KpresetCli, MistakesGetTheNearestCommand) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"shw", "x.kpreset"}, "kpreset: unknown command \"shw\"; did you mean \"show\"?"},
      {{"bulid"}, "kpreset: unknown command \"bulid\"; did you mean \"build\"?"},
      {{"chek", "."}, "kpreset: unknown command \"chek\"; did you mean \"check\"?"},
      {{"--bogus"}, "kpreset: unknown option \"--bogus\" where a command belongs"},
      {{"--jsn"}, "kpreset: unknown option \"--jsn\" where a command belongs; did you mean \"json\"?"},
      {{"frobnicate"}, "kpreset: unknown command \"frobnicate\"\n"},
      {{}, "kpreset: a command is required"},
      {{"help", "shw"}, "kpreset: no help for \"shw\", which is not a command; did you mean \"show\"?"},
  };
  for (const auto& c : cases) {
    const ProcessResult run = Kpreset(c.args);
    EXPECT_EQ(run.exitCode, 64) << c.message;
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    EXPECT_TRUE(Contains(run.err, "The commands are show, json, build, copy, diff, check")) << run.err;
    EXPECT_FALSE(Contains(run.err, "A subcommand is required")) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(KpresetCli, UsageErrorsStartWithTheProgramName) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"build", "x.json"},
                                               {"show"},
                                               {"diff", "a", "b", "--colour"},
                                               {"check", "--deviation", "no-such-rule", "x"}}) {
    const ProcessResult run = Kpreset(args);
    EXPECT_EQ(run.exitCode, 64) << args[0];
    EXPECT_EQ(run.err.rfind("kpreset: ", 0), 0u) << run.err;
    EXPECT_TRUE(Contains(run.err, "Run 'kpreset " + args[0] + " --help'")) << run.err;
  }
}

// A mistyped option gets the command's nearest option, in set too, where the edits are free arguments.
TEST(KpresetCli, AMistypedOptionGetsTheNearestOne) {
  const struct {
    std::vector<std::string> args;
    const char* suggestion;  // empty: none
  } cases[] = {
      {{"diff", "--jsn", "a", "b"}, "kpreset: unknown option --jsn; did you mean \"--json\"?\n"},
      {{"check", "--quiett", "x"}, "kpreset: unknown option --quiett; did you mean \"--quiet\"?\n"},
      {{"show", "--path", "x"}, "kpreset: unknown option --path; did you mean \"--paths\"?\n"},
      {{"json", "--alow-loss", "x"}, "kpreset: unknown option --alow-loss; did you mean \"--allow-loss\"?\n"},
      {{"set", "x", "--dryrun", "Header/Name=n"}, "unknown option --dryrun; did you mean \"--dry-run\"?"},
      {{"json", "--xyzzy", "x"}, "kpreset: unknown option --xyzzy\n"},
      {{"json", "x", "y"}, "kpreset: unexpected argument \"y\"\n"},
  };
  for (const auto& c : cases) {
    const ProcessResult run = Kpreset(c.args);
    EXPECT_EQ(run.exitCode, 64) << c.args[1];
    EXPECT_TRUE(Contains(run.err, c.suggestion)) << run.err;
    EXPECT_EQ(Contains(run.err, "did you mean"), Contains(c.suggestion, "did you mean")) << run.err;
  }
}

TEST(KpresetCli, HelpForTheToolAndEveryCommand) {
  const std::vector<std::string> commands = DeclaredCommands();
  ASSERT_GE(commands.size(), 8u);
  const ProcessResult overview = Kpreset({"help"});
  EXPECT_EQ(overview.exitCode, 0);
  EXPECT_EQ(overview.out, Kpreset({"--help"}).out);
  for (const auto& command : commands) {
    const ProcessResult help = Kpreset({"help", command});
    EXPECT_EQ(help.exitCode, 0) << command;
    EXPECT_TRUE(Contains(help.out, "Usage: kpreset " + command)) << command << ": " << help.out;
    EXPECT_EQ(help.out, Kpreset({command, "--help"}).out) << command;
    // An example at least, and every example of the command itself.
    const std::regex example("\nExample: kpreset " + command + "[ \n]");
    const std::regex anyExample("\nExample: ");
    const auto examples = std::distance(std::sregex_iterator(help.out.begin(), help.out.end(), example),
                                        std::sregex_iterator());
    EXPECT_GE(examples, 1) << command << ": " << help.out;
    EXPECT_EQ(std::distance(std::sregex_iterator(help.out.begin(), help.out.end(), anyExample),
                            std::sregex_iterator()),
              examples)
        << command << ": " << help.out;
  }
}

// Every usage line --help prints is its manual page's synopsis, and names what the command takes.
TEST(KpresetCli, UsageLinesAreTheSynopses) {
  TempDir dir;
  ASSERT_EQ(Kpreset({"generate-docs", dir.path()}).exitCode, 0);
  const auto usageOf = [](const std::string& help) {
    const std::size_t at = help.find("Usage: ");
    return at == std::string::npos ? std::string() : help.substr(at + 7, help.find('\n', at) - at - 7);
  };
  // The synopsis's first lines up to its first break, in plain text.
  const auto synopsisOf = [&dir](const std::string& page) {
    std::string text = ktest::ReadFile(dir.File("man1/" + page + ".1"));
    text = text.substr(text.find(".SH SYNOPSIS\n.B ") + 16);
    text = text.substr(0, std::min(text.find("\n.br"), text.find("\n.SH")));
    for (const char* markup : {"\\fI", "\\fR", "\\"}) {
      for (std::size_t at; (at = text.find(markup)) != std::string::npos;)
        text.erase(at, std::string(markup).size());
    }
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
  };
  EXPECT_EQ(usageOf(Kpreset({"--help"}).out), "kpreset [OPTIONS] COMMAND [ARGUMENTS]");
  EXPECT_EQ(usageOf(Kpreset({"--help"}).out), synopsisOf("kpreset"));
  for (const auto& command : DeclaredCommands())
    EXPECT_EQ(usageOf(Kpreset({command, "--help"}).out), synopsisOf("kpreset-" + command)) << command;
  EXPECT_EQ(usageOf(Kpreset({"set", "--help"}).out), "kpreset set [OPTIONS] FILE... EDIT...");
  EXPECT_EQ(usageOf(Kpreset({"help", "diff"}).out), "kpreset diff [OPTIONS] A B");
  EXPECT_EQ(usageOf(Kpreset({"help", "--help"}).out), "kpreset help [OPTIONS] [COMMAND]");
}

#if !defined(_WIN32)  // the completions are checked by bash; a cross build writes none
// The pages and completions name exactly the commands --help lists, each with its options.
TEST(KpresetCli, ManualPagesAndCompletionsFollowTheDeclarations) {
  TempDir dir;
  const ProcessResult generated = Kpreset({"generate-docs", dir.path()});
  ASSERT_EQ(generated.exitCode, 0) << generated.err;
  const std::vector<std::string> commands = DeclaredCommands();

  std::vector<std::string> expected{"bash-completion", "bash-completion/kpreset", "man1", "man1/kpreset.1",
                                    "zsh"};
  for (const auto& command : commands) expected.push_back("man1/kpreset-" + command + ".1");
  expected.push_back("zsh/_kpreset");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ktest::FolderEntries(dir.path()), expected);

  const std::string overview = ktest::ReadFile(dir.File("man1/kpreset.1"));
  for (const auto& command : commands) {
    EXPECT_TRUE(Contains(overview, ".B " + command + "\n")) << command;
    const std::string page = ktest::ReadFile(dir.File("man1/kpreset-" + command + ".1"));
    EXPECT_EQ(page.rfind(".TH KPRESET-", 0), 0u) << command;
    EXPECT_TRUE(Contains(page, ".SH SYNOPSIS\n.B kpreset " + command + "\n")) << command;
    EXPECT_TRUE(Contains(page, ".SH EXAMPLES\n.nf\nkpreset " + command)) << command << ": " << page;
  }
  EXPECT_FALSE(Contains(overview, "generate")) << "the hidden command is listed";

  std::string joined;
  for (const auto& command : commands) joined += (joined.empty() ? "" : " ") + command;
  const std::string bash = ktest::ReadFile(dir.File("bash-completion/kpreset"));
  EXPECT_TRUE(Contains(bash, "local commands=\"" + joined + "\"\n")) << bash;
  EXPECT_TRUE(Contains(bash, "    json)\n      options=\"-h --help -o --output --allow-loss\"\n")) << bash;
  const std::string zsh = ktest::ReadFile(dir.File("zsh/_kpreset"));
  const std::regex zshCommand("\n    '([a-z-]+):");
  std::vector<std::string> zshCommands;
  for (auto it = std::sregex_iterator(zsh.begin(), zsh.end(), zshCommand); it != std::sregex_iterator(); ++it)
    zshCommands.push_back((*it)[1]);
  EXPECT_EQ(zshCommands, commands) << zsh;
  EXPECT_TRUE(Contains(zsh, "'--output[JSON file to write (default and -\\: standard output)]:value:_files'"))
      << zsh;

  // The shells take them.
  const ProcessResult bashSyntax =
      ktest::RunProcess("/bin/bash", {"-n", dir.File("bash-completion/kpreset")});
  EXPECT_EQ(bashSyntax.exitCode, 0) << bashSyntax.err;
  const ProcessResult completion = ktest::RunProcess(
      "/bin/bash",
      {"-c", "source \"$0\"; COMP_WORDS=(kpreset sh); COMP_CWORD=1; _kpreset; echo \"${COMPREPLY[*]}\"",
       dir.File("bash-completion/kpreset")});
  EXPECT_EQ(completion.out, "show\n") << completion.err;
}
#endif

// The manual pages hold what --help cannot: check's rules one line each (every rule the checker has),
// what a known deviation is, the path grammar of set, the environment, exit codes and worked examples.
TEST(KpresetCli, ManualPagesHaveTheReference) {
  TempDir dir;
  ASSERT_EQ(Kpreset({"generate-docs", dir.path()}).exitCode, 0);
  const std::string check = ktest::ReadFile(dir.File("man1/kpreset-check.1"));
  const auto rules = SourceMatches("tools/kpreset/check/check_rules.h",
                                   R"re(inline constexpr char k\w+\[\] = "([a-z0-9-]+)";)re");
  const std::size_t count = rules.size();
  for (const auto& groups : rules) {
    const std::string& name = groups[0];
    const std::regex item("\n\\.TP\n\\.B " + std::regex_replace(name, std::regex("-"), "\\\\-") +
                          "\n[^\n.][^\n]+\n");
    EXPECT_TRUE(std::regex_search(check, item)) << name << " has no line of its own";
  }
  EXPECT_GE(count, 30u) << "the rule names were not found";
  EXPECT_TRUE(Contains(check, ".SH RULES\n")) << check;
  EXPECT_TRUE(Contains(check, "a known deviation is a way in which presets the library itself writes differ"))
      << check;
  EXPECT_TRUE(Contains(check, ".SH EXIT STATUS\n"));

  const std::string set = ktest::ReadFile(dir.File("man1/kpreset-set.1"));
  EXPECT_TRUE(Contains(set, ".PP\nPaths, as kpreset show \\-\\-paths lists them")) << set;
  EXPECT_TRUE(Contains(set, "Muxer/Target[TARGET]/Codec[KIND]")) << set;

  const std::string tool = ktest::ReadFile(dir.File("man1/kpreset.1"));
  EXPECT_TRUE(Contains(tool, ".SH ENVIRONMENT\nNO_COLOR")) << tool;
  EXPECT_TRUE(Contains(tool, ".SH EXIT STATUS\n0 success")) << tool;
  const std::string examples = tool.substr(tool.find(".SH EXAMPLES\n"));
  EXPECT_GE(std::count(examples.begin(), examples.end(), '\n'), 6) << examples;
  EXPECT_TRUE(Contains(ktest::ReadFile(dir.File("man1/kpreset-diff.1")), ".SH ENVIRONMENT\n"));
}

#if !defined(_WIN32)  // the completions are bash's
// What the completions offer, as bash gives it: file names with spaces as one word, the rule names after
// --deviation, and after set FILE the paths that file holds (as show --paths lists them).
TEST(KpresetCli, CompletionsOfferWhatEachPlaceTakes) {
  TempDir dir;
  ASSERT_EQ(Kpreset({"generate-docs", dir.File("docs")}).exitCode, 0);
  fs::create_directories(dir.File("presets"));
  fs::copy_file(ExampleFile("web-video", ".kpreset"), dir.File("presets/my web.kpreset"));
  auto complete = [&](const std::string& words) {
    const ProcessResult run = ktest::RunProcess(
        "/bin/bash", {"-c",
                      "cd \"$1\" && source \"$0\" && COMP_WORDS=(" + words +
                          ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _kpreset; printf '%s\\n' "
                          "\"${COMPREPLY[@]}\"",
                      dir.File("docs/bash-completion/kpreset"), dir.File("presets")});
    EXPECT_EQ(run.err, "") << words;
    return run.out;
  };
  const std::string tool = ShellQuoted(KPRESET_PATH);
  EXPECT_EQ(complete("kpreset show my"), "my web.kpreset\n");
  EXPECT_EQ(complete("kpreset check --deviation neg"), "negative-ui4\n");
  EXPECT_EQ(complete(tool + " set 'my\\ web.kpreset' 'Media[Video]/Codec/Bit'"),
            "Media[Video]/Codec/Bitrate=\n");
  EXPECT_TRUE(
      Contains(complete(tool + " set -n 'my\\ web.kpreset' 'Muxer/Target'"), "Muxer/Target[MP4 file]/ID=\n"));
  // A typed word is never run to find the file it names.
  complete(tool + " set '$(touch\\ ran)' Head");
  complete(tool + " set 'a;touch\\ ran' Head");
  EXPECT_FALSE(fs::exists(dir.File("presets/ran")));
  // Before any file is given, and for the other commands, only files.
  EXPECT_EQ(complete(tool + " set my"), "my web.kpreset\n");
  EXPECT_EQ(complete(tool + " show 'my\\ web.kpreset' Head"), "\n");  // nothing offered

  const std::string zsh = ktest::ReadFile(dir.File("docs/zsh/_kpreset"));
  EXPECT_TRUE(Contains(zsh, ":value:(root-xmlns written-undeclared")) << zsh;
  EXPECT_TRUE(Contains(zsh, "'*:file or edit:_kpreset_edits'")) << zsh;
  EXPECT_TRUE(Contains(zsh, "\" show --paths \"$file\"")) << zsh;
  if (fs::exists("/usr/bin/zsh")) {
    const ProcessResult syntax = ktest::RunProcess("/usr/bin/zsh", {"-n", dir.File("docs/zsh/_kpreset")});
    EXPECT_EQ(syntax.exitCode, 0) << syntax.err;
  }
}

// Paths show --paths quotes (a name holding '='), paths with '=' inside brackets and names the shell
// would expand are offered whole, as set takes them, by both shells; no name is expanded or run.
TEST(KpresetCli, CompletionsOfferEveryPathWhole) {
  TempDir dir;
  ASSERT_EQ(Kpreset({"generate-docs", dir.File("docs")}).exitCode, 0);
  Json source = Json::parse(ktest::ReadFile(ExampleFile("web-video", ".json")));
  source["writerPreferences"]["properties"] = Json::array();
  for (const char* name : {"a=b", "$(touch ran)", "x{1,2}", "~", "*"})
    source["writerPreferences"]["properties"].push_back(
        Json{{"name", name},
             {"id", source["writerPreferences"]["properties"].size() + 1},
             {"type", "LONG"},
             {"data", "1"}});
  source["header"]["custom"] = Json::array({Json{{"name", "k=v"}, {"value", "z"}}});
  ktest::WriteFile(dir.File("odd.json"), source.dump());
  const std::string preset = dir.File("odd.kpreset");
  ASSERT_EQ(Kpreset({"build", dir.File("odd.json"), "-o", preset}).exitCode, 0);
  // The properties after the vault's version, the one that must be quoted first.
  const std::string quoted = "\"WriterPreferences/a=b\"=\n";
  const std::string plain =
      "WriterPreferences/$(touch "
      "ran)=\nWriterPreferences/x{1,2}=\nWriterPreferences/~=\nWriterPreferences/*=\n";
  const std::string offered = "Header/Custom[k=v]=\nWriterPreferences/(vault version)=\n" + quoted + plain;

  // What bash offers for the word `cur` after the file, less the file names beside it.
  const auto complete = [&](const std::string& cur) {
    const ProcessResult run = ktest::RunProcess(
        "/bin/bash",
        {"-c",
         "cd \"$1\" && source \"$0\" && COMP_WORDS=(\"$2\" set odd.kpreset \"$3\") COMP_CWORD=3; "
         "_kpreset; printf '%s\\n' \"${COMPREPLY[@]}\"",
         dir.File("docs/bash-completion/kpreset"), dir.path(), KPRESET_PATH, cur});
    EXPECT_EQ(run.err, "") << cur;
    std::string paths;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
      if (!fs::exists(dir.File(line))) paths += line + "\n";
    return paths;
  };
  EXPECT_TRUE(Contains(complete(""), offered));
  EXPECT_EQ(complete("\""), quoted);
  EXPECT_EQ(complete("WriterPreferences/"), "WriterPreferences/(vault version)=\n" + plain);
  EXPECT_EQ(complete("Header/Custom"), "Header/Custom[k=v]=\n");
  EXPECT_FALSE(fs::exists(dir.File("ran")));

  // The offered word followed by a value is an edit set makes.
  ASSERT_EQ(Kpreset({"set", preset, "\"WriterPreferences/a=b\"=7"}).exitCode, 0);
  EXPECT_TRUE(Contains(Kpreset({"show", "--paths", preset}).out, "\n\"WriterPreferences/a=b\"=7\n"));

  if (fs::exists("/usr/bin/zsh")) {
    // The completion system's builtins stand in, compadd listing what it is given.
    const ProcessResult zsh = ktest::RunProcess(
        "/usr/bin/zsh", {"-c",
                         "cd \"$1\"; _arguments() {}; _describe() {}; _files() {}; "
                         "compadd() { while [[ $1 != -- ]]; do shift; done; shift; print -rl -- \"$@\"; }; "
                         "source \"$0\"; words=(\"$2\" set odd.kpreset ''); CURRENT=4; _kpreset_edits",
                         dir.File("docs/zsh/_kpreset"), dir.path(), KPRESET_PATH});
    EXPECT_EQ(zsh.err, "");
    EXPECT_TRUE(Contains(zsh.out, offered)) << zsh.out;
    EXPECT_FALSE(fs::exists(dir.File("ran")));
  }
}
#endif

}  // namespace
}  // namespace ktest
