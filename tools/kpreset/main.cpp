// kpreset: shows, converts, compares and checks preset files through the plug-in, as a host does.
#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <CLI/CLI.hpp>
#include <iostream>
#include <new>

#include "check/preset_check.h"
#include "command_line/command_line.h"
#include "command_line/console.h"
#include "command_line/tool_error.h"
#include "commands/commands.h"

namespace {

using namespace kpreset;

// The tool's own use of Xerces-C (text conversion, check) spans the whole run; the plug-in's readers
// start and stop it on their own as well, which Xerces-C counts.
class XercesSession {
 public:
  XercesSession() { xercesc::XMLPlatformUtils::Initialize(); }
  ~XercesSession() { xercesc::XMLPlatformUtils::Terminate(); }
  XercesSession(const XercesSession&) = delete;
  XercesSession& operator=(const XercesSession&) = delete;
};

// One line per paragraph: the manual pages are made from it too.
constexpr const char* kFooter =
    "Exit codes: 0 success; 1 failure (bad input, presets differ, invalid preset); 2 unreadable input "
    "(check, diff); 64 bad command line. Run 'kpreset help COMMAND' for a command's options.\n"
    "Example: kpreset show web-video.kpreset";

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Shows, converts, compares and checks Kestrune preset files.", "kpreset"};
  app.set_version_flag("--version", std::string("kpreset ") + KPRESET_VERSION);
  app.require_subcommand(1, 1);
  app.footer(kFooter);
  UseToolUsageMessages(app);

  std::vector<std::string> showFiles;
  CLI::App* show = app.add_subcommand("show", "Print a readable view of each preset");
  show->add_option("FILE", showFiles, "Preset files (- for standard input)")->required();
  show->footer("Example: kpreset show web-video.kpreset");

  std::string jsonFile;
  std::string jsonOut;
  CLI::App* json = app.add_subcommand("json", "Write the lossless JSON form of a preset");
  json->add_option("FILE", jsonFile, "Preset file (- for standard input)")->required();
  json->add_option("-o,--output", jsonOut, "JSON file to write (default and -: standard output)");
  bool jsonAllowLoss = false;
  json->add_flag("--allow-loss", jsonAllowLoss,
                 "Write the JSON form even when the preset holds content the reader cannot reach");
  json->footer("Example: kpreset json web-video.kpreset -o web-video.json");

  std::string buildSource;
  std::string buildOut;
  CLI::App* build = app.add_subcommand("build", "Build a preset file from its JSON form through the setters");
  build->add_option("JSON", buildSource, "JSON form of a preset (- for standard input)")->required();
  build->add_option("-o,--output", buildOut, "Preset file to write")->required();
  build->footer("Example: kpreset build web-video.json -o web-video.kpreset");

  std::string copyIn;
  std::string copyOut;
  CLI::App* copy =
      app.add_subcommand("copy", "Rebuild a preset through every getter and setter into a new file");
  copy->add_option("IN", copyIn, "Preset file to read")->required();
  copy->add_option("OUT", copyOut, "Preset file to write")->required();
  bool copyAllowLoss = false;
  copy->add_flag("--allow-loss", copyAllowLoss,
                 "Write the copy even when the preset holds content the reader cannot reach");
  copy->footer("Example: kpreset copy old.kpreset rebuilt.kpreset");

  std::string diffA;
  std::string diffB;
  DiffOptions diffOptions;
  CLI::App* diff =
      app.add_subcommand("diff", "List the differences between two presets (exit 1 when they differ)");
  diff->add_option("A", diffA, "First preset file")->required();
  diff->add_option("B", diffB, "Second preset file")->required();
  CLI::Option* diffJson = diff->add_flag("--json", diffOptions.json, "Print the differences as JSON");
  CLI::Option* diffStat =
      diff->add_flag("--stat", diffOptions.stat, "Print how many parts of each section differ");
  diff->add_flag("-q,--quiet", diffOptions.quiet, "Print nothing; only the exit code tells")
      ->excludes(diffJson)
      ->excludes(diffStat);
  diffStat->excludes(diffJson);
  diff->add_flag("--ignore-order", diffOptions.ignoreOrder,
                 "Streams, targets, entries and properties in another order are no difference");
  diff->footer(
      "Exit codes: 0 equal; 1 different; 2 a file that cannot be read. Colours on a terminal unless NO_COLOR "
      "is set.\nExample: kpreset diff old.kpreset new.kpreset");

  std::vector<std::string> checkPaths;
  CheckOptions checkOptions;
  bool noProgress = false;
  CLI::App* check = app.add_subcommand("check",
                                       "Validate presets against the library's schema and what its reader "
                                       "reaches (folders: every *.kpreset below them, in any case)");
  check->add_option("PATH", checkPaths, "Preset files and folders")->required();
  check->add_flag("-q,--quiet", checkOptions.quiet, "Print only errors and the summary");
  check->add_flag("--no-progress", noProgress, "No progress line, even on a terminal");
  check->add_flag("--json", checkOptions.json,
                  "Print the findings as JSON: one object per finding (file, line, column, severity, rule, "
                  "message) and a summary");
  check->add_flag("--all", checkOptions.all, "Show the known deviations of the library's own output too");
  check->add_option("--deviation", checkOptions.deviations, "Show the known deviation RULE (repeatable)")
      ->type_name("RULE")
      ->allow_extra_args(false)
      ->check(CLI::IsMember(KnownDeviationRules()));
  check->footer(
      "Exit codes: 0 every file valid (warnings allowed); 1 a file invalid; 2 a file that cannot be read or "
      "is not well-formed XML, or a path with no presets.\nExample: kpreset check presets/");

  SetOptions setOptions;
  CLI::App* set = app.add_subcommand(
      "set", "Change, add or remove parts of presets in place (kpreset set FILE... EDIT...)");
  set->add_flag("-n,--dry-run", setOptions.dryRun,
                "Print the differences each file would get; write nothing");
  // Files and edits are taken in their order, and "-PATH" is an edit, not an option.
  set->allow_extras();
  set->add_flag("--allow-loss", setOptions.allowLoss,
                "Rewrite a preset even when it holds content the reader cannot reach");
  // One line each: the manual page takes every line as a paragraph and the exit codes as their own section.
  set->footer(
      "Edits, by the paths kpreset diff prints: PATH=VALUE sets a value; +PATH:TYPE=VALUE adds a property "
      "(+PATH:TYPE#ID=VALUE with its ID) and +Header/Custom[NAME]=VALUE a custom entry; -PATH removes a "
      "property, a custom entry or a header text; PATH.optional=on|off switches a property.\n"
      "Exit codes: 0 every file edited; 1 a file left unchanged (a path that names nothing, a value that "
      "does "
      "not fit); 64 bad edits.\n"
      "Example: kpreset set presets/*.kpreset WriterPreferences/OutputFolder=/srv/out "
      "'Header/Comments=Web, 2027'");

  std::string schemaFolder;
  CLI::App* schema = app.add_subcommand("schema", "Write KestrunePresetSchema.xml into a folder");
  schema->add_option("DIR", schemaFolder, "Folder to write into")->required();
  schema->footer("Example: kpreset schema presets/");

  std::string helpTopic;
  CLI::App* help = app.add_subcommand("help", "Print the help of kpreset or of one command");
  help->add_option("COMMAND", helpTopic, "Command to describe");
  help->footer("Example: kpreset help build");

  // Hidden: the build writes the manual pages and completions with it, so they follow the declarations.
  std::string docsFolder;
  CLI::App* docs =
      app.add_subcommand("generate-docs", "Write the manual pages and shell completions")->group("");
  docs->add_option("DIR", docsFolder, "Folder to write into")->required();

  if (const auto usage = CheckCommandWord(app, argc, argv)) return *usage;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? kExitOk : kExitUsage;
  }
  checkOptions.progress = !noProgress;

  if (*help) return RunHelp(app, helpTopic);
  try {
    if (*docs) return RunGenerateDocs(app, docsFolder);
    XercesSession xerces;
    const PluginHost host;
    if (*show) return RunShow(host, showFiles);
    if (*json) return RunJson(host, jsonFile, jsonOut, jsonAllowLoss);
    if (*build) return RunBuild(host, buildSource, buildOut);
    if (*copy) return RunCopy(host, copyIn, copyOut, copyAllowLoss);
    if (*diff) return RunDiff(host, diffA, diffB, diffOptions);
    if (*check) return RunCheck(checkPaths, checkOptions);
    if (*set) return RunSet(host, set->remaining(), setOptions);
    if (*schema) return RunSchema(schemaFolder);
  } catch (const ToolError& error) {
    ReportError(error.what());
    return error.exitCode();
  } catch (const std::bad_alloc&) {
    ReportError("out of memory");
  } catch (const xercesc::OutOfMemoryException&) {  // the tool's own use of Xerces-C
    ReportError("out of memory");
  } catch (const xercesc::XMLException&) {
    ReportError("the XML library cannot start");
  } catch (const std::exception& error) {
    ReportError(std::string("unexpected failure: ") + error.what());
  }
  return kExitFailure;
}
