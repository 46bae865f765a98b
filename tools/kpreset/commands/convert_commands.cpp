// show, json, build and copy: a preset goes through the model on its way from one form to another.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "command_line/console.h"
#include "command_line/tool_error.h"
#include "commands/commands.h"
#include "commands/unreachable_content.h"
#include "files/input_description.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "json/json_codec.h"
#include "plugin/implied_sizes.h"
#include "plugin/preset_file.h"
#include "text/path_lines.h"
#include "text/show_text.h"

namespace kpreset {

// Each command loads a preset, build from JSON and the others from a preset file, and writes it in
// another form. Where a preset file is read, an UnreachableSearch is made first, its Starter()
// goes into LoadPreset, and Take() afterwards yields the content the reader could not reach.
// RunShow only warns of that content, while RunJson and RunCopy refuse it unless losses are
// allowed. RunShow goes on after a failed file and gathers the exit code; the others let a
// ToolError out to their caller. The Declare functions tie the parsed options to these runs.
int RunShow(const PluginHost& host, const std::vector<std::string>& files, bool paths) {
  int exitCode = kExitOk;
  bool first = true;
  for (const auto& file : files) {
    try {
      // Made anew for each file, so the findings of one file are not mixed with those of the next.
      UnreachableSearch search(file);
      Preset preset = LoadPreset(host, file, search.Starter());
      const std::vector<Finding> unreachable = search.Take();
      std::vector<VaultRefusal> refused;
      // Only findings that carry a refusal go to ShowText; the warning below gets the whole list.
      for (const Finding& finding : unreachable)
        if (finding.refusal) refused.push_back(*finding.refusal);
      // The paths of one file are lines to hand to set (and to completion) as they are.
      const std::string name = paths && files.size() == 1 ? "" : InputName(file) + "\n";
      // The whole text is put together before WriteOut is called, so a ToolError while rendering
      // prints nothing of that file. The blank line between files depends on `first`, which stays
      // true until a file has been written: output does not start with a blank line when the first
      // file fails.
      WriteOut((first ? "" : "\n") + name + (paths ? PathLines(preset) : ShowText(preset, refused)));
      first = false;
      WarnOfUnreachable(file, unreachable);
    } catch (const ToolError& error) {
      ReportError(error.what());
      // The highest code wins whatever the order: failures with 2 and then 1 end with 2, and a
      // later success does not bring it back to 0.
      exitCode = std::max(exitCode, error.exitCode());  // an input too large to read ends with 2
    }
  }
  return exitCode;
}

int RunJson(const PluginHost& host, const std::string& file, const std::string& out, bool allowLoss) {
  // Comes before the load, so a command line that names the input as its output is turned down
  // before any work is done.
  RefuseOutputOverInput("json", file, out, "the preset it reads");
  UnreachableSearch search(file);
  Preset preset = LoadPreset(host, file, search.Starter());
  // Has to stay ahead of WriteOutput, so that a refused preset leaves the output as it was.
  RefuseUnreachable(file, search.Take(), "the JSON form", allowLoss);
  // Changes the loaded preset in place, so it must run before PresetToJson; this is why the preset
  // is not const here as it is in RunCopy.
  OmitDerivedSizes(preset, host.services());
  WriteOutput(out.empty() ? kStandardStream : out, PresetToJson(preset));
  return kExitOk;
}

int RunBuild(const PluginHost& host, const std::string& json, const std::string& out) {
  RefuseOutputOverInput("build", json, out, "the JSON source it reads");
  const std::string text = ReadInput(json);
  const std::string name = InputName(json);
  // Asked before the parser runs, so that the user reads what the input is instead of a syntax
  // error. An empty answer lets the text go on to the parser.
  const std::string mixUp = DescribeNonJson(text);
  if (!mixUp.empty()) throw ToolError(name + ": " + mixUp);
  const JsonSource source = ParseJsonSource(text, name);
  // The source is parsed outside the try because the handler needs it to find the place a message
  // speaks of. Errors of the parse itself pass by without that prefix.
  try {
    // Build has no option to allow losses, so they are refused every time.
    WritePresetFile(host, PresetFromJson(source), out, Losses::Refused);
  } catch (const ToolError& error) {
    // The place goes in front of the old message. The new error ends with kExitFailure, whatever
    // code the caught one had.
    throw ToolError(source.PlaceOfMessage(error.what()) + error.what());
  }
  return kExitOk;
}

int RunCopy(const PluginHost& host, const std::string& in, const std::string& out, bool allowLoss) {
  UnreachableSearch search(in);
  const Preset preset = LoadPreset(host, in, search.Starter());
  RefuseUnreachable(in, search.Take(), "the copy", allowLoss);
  // One flag governs both ends: content missed while reading, checked above, and losses while
  // writing.
  WritePresetFile(host, preset, out, allowLoss ? Losses::Accepted : Losses::Refused);
  return kExitOk;
}

Command DeclareShow(CLI::App& app) {
  struct Options {
    std::vector<std::string> files;
    bool paths = false;
  };
  // Must outlive this call: parsing stores into it later, and the callback reads it after that.
  // The other commands here hold their options the same way.
  auto options = std::make_shared<Options>();
  CLI::App* show = app.add_subcommand("show", "Print a readable view of each preset");
  show->add_option("FILE", options->files, "Preset files (- for standard input)")->required();
  show->add_flag(
      "--paths", options->paths,
      "Print every part set can change as PATH=VALUE, one per line, in the form set takes back "
      "(a text with a line break, a tab, a space at either end or a leading quote as a JSON string)");
  show->footer(
      "Example: kpreset show web-video.kpreset\n"
      "Example: kpreset show --paths web-video.kpreset | grep Bitrate");
  return {
      show, [options](const PluginHost& host) { return RunShow(host, options->files, options->paths); }, {}};
}

Command DeclareJson(CLI::App& app) {
  struct Options {
    std::string file, out;
    bool allowLoss = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* json = app.add_subcommand("json", "Write the lossless JSON form of a preset");
  json->add_option("FILE", options->file, "Preset file (- for standard input)")->required();
  json->add_option("-o,--output", options->out, "JSON file to write (default and -: standard output)");
  json->add_flag("--allow-loss", options->allowLoss,
                 "Write the JSON form even when the preset holds content the reader cannot reach");
  json->footer("Example: kpreset json web-video.kpreset -o web-video.json");
  return {json,
          [options](const PluginHost& host) {
            return RunJson(host, options->file, options->out, options->allowLoss);
          },
          {}};
}

Command DeclareBuild(CLI::App& app) {
  struct Options {
    std::string source, out;
  };
  auto options = std::make_shared<Options>();
  CLI::App* build = app.add_subcommand("build", "Build a preset file from its JSON form through the setters");
  build->add_option("JSON", options->source, "JSON form of a preset (- for standard input)")->required();
  // Required, unlike the -o of json, so an omitted option cannot reach RunBuild as an empty name.
  build->add_option("-o,--output", options->out, "Preset file to write")->required();
  build->footer("Example: kpreset build web-video.json -o web-video.kpreset");
  return {
      build, [options](const PluginHost& host) { return RunBuild(host, options->source, options->out); }, {}};
}

Command DeclareCopy(CLI::App& app) {
  struct Options {
    std::string in, out;
    bool allowLoss = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* copy =
      app.add_subcommand("copy", "Rebuild a preset through every getter and setter into a new file");
  copy->add_option("IN", options->in, "Preset file to read")->required();
  copy->add_option("OUT", options->out, "Preset file to write")->required();
  copy->add_flag("--allow-loss", options->allowLoss,
                 "Write the copy even when the preset holds content the reader cannot reach");
  copy->footer("Example: kpreset copy old.kpreset rebuilt.kpreset");
  return {copy,
          [options](const PluginHost& host) {
            return RunCopy(host, options->in, options->out, options->allowLoss);
          },
          {}};
}

}  // namespace kpreset
