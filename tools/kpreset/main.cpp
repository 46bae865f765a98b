// kpreset: shows, converts, compares and checks preset files through the plug-in, as a host does.
#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <new>

#include "command_line/command_line.h"
#include "command_line/console.h"
#include "command_line/tool_error.h"
#include "commands/commands.h"
#include "files/input_file.h"
#include "platform/KCommandLine.h"
#include "text/utf_conversion.h"
#include "text/xerces_session.h"

namespace {

using namespace kpreset;

// One line per paragraph: the manual pages are made from it too.
constexpr const char* kFooter =
    "Exit codes: 0 success; 1 failure (bad input, presets differ, invalid preset); 2 unreadable input "
    "(check, diff); 64 bad command line. Run 'kpreset help COMMAND' for a command's options.\n"
    "Environment: NO_COLOR set to anything (or TERM=dumb): diff prints no colours, even on a terminal.\n"
    "Example: kpreset show web-video.kpreset\n"
    "Example: kpreset show --paths web-video.kpreset | grep Bitrate\n"
    "Example: kpreset set web-video.kpreset 'Media[Video]/Codec/Bitrate=5000'\n"
    "Example: kpreset json web-video.kpreset | jq '.header.name = \"Web\"' | kpreset build - -o web.kpreset\n"
    "Example: kpreset diff web-video.kpreset web.kpreset\n"
    "Example: kpreset check presets/";

// The whole command line, in the order --help lists the commands.
std::vector<Command> DeclareCommands(CLI::App& app) {
  app.set_version_flag("--version", std::string("kpreset ") + KPRESET_VERSION);
  app.require_subcommand(1, 1);
  app.add_option_function<std::string>(
         kMaxInputSizeOption,
         [](const std::string& text) {
           std::uint64_t bytes = 0;
           if (!ParseSize(text, bytes))
             throw CLI::ValidationError(kMaxInputSizeOption,
                                        "not a size: " + text + " (for example 2G or 512M)");
           SetInputLimit(bytes);
         },
         "Refuse inputs larger than SIZE (default 1G; units K, M, G, T); before the command")
      ->type_name("SIZE");
  app.footer(kFooter);
  UseToolUsageMessages(app);
  return {DeclareShow(app), DeclareJson(app),        DeclareBuild(app), DeclareCopy(app),
          DeclareDiff(app), DeclareCheck(app),       DeclareSet(app),   DeclareSchema(app),
          DeclareHelp(app), DeclareGenerateDocs(app)};
}

// The command the parsed line names; the commands on presets run with the plug-in's host inside the
// session of the tool's Xerces-C, which starts when a command first needs it.
int RunCommand(const std::vector<Command>& commands) {
  for (const Command& command : commands)
    if (*command.subcommand && command.onTool) return command.onTool();
  const XercesSession xerces;
  const PluginHost host;
  try {
    for (const Command& command : commands)
      if (*command.subcommand && command.onPresets) return command.onPresets(host);
  } catch (const xercesc::XMLException& error) {
    // Told here, while Xerces-C still runs: the exception's text lives in its memory.
    throw ToolError("the XML library failed: " + ToUtf8(error.getMessage()));
  }
  return kExitFailure;
}

// Every failure a command does not report itself becomes a message and an exit code.
int RunReportingFailures(const std::vector<Command>& commands) {
  try {
    return RunCommand(commands);
  } catch (const ToolError& error) {
    ReportError(error.what());
    return error.exitCode();
  } catch (const std::bad_alloc&) {
    ReportError("out of memory");
  } catch (const xercesc::OutOfMemoryException&) {  // the tool's own use of Xerces-C
    ReportError("out of memory");
  } catch (const XercesUnavailable& error) {
    ReportError(error.what());
  } catch (const xercesc::XMLException&) {
    ReportError("the XML library failed");
  } catch (const std::exception& error) {
    ReportError(std::string("unexpected failure: ") + error.what());
  }
  return kExitFailure;
}

}  // namespace

int main(int rawCount, char** rawArguments) {
  // UTF-8 arguments and byte-exact streams on every platform.
  Kestrune::KPrepareStandardStreams();
  Kestrune::KCommandLine commandLine(rawCount, rawArguments);
  const int argc = commandLine.Count();
  char** const argv = commandLine.Values();
  CLI::App app{"Shows, converts, compares and checks Kestrune preset files.", "kpreset"};
  // "/path" is a path, not an option, on Windows too.
  app.allow_windows_style_options(false);
  const std::vector<Command> commands = DeclareCommands(app);
  if (const auto usage = CheckCommandWord(app, argc, argv)) return *usage;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int shown = app.exit(error);
    // --help and --version print to standard output: lost, they are a failure like any other output.
    if (!(std::cout << std::flush)) {
      ReportError("cannot write standard output");
      return kExitFailure;
    }
    return shown == 0 ? kExitOk : kExitUsage;
  }
  return RunReportingFailures(commands);
}
