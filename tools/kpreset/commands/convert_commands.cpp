// show, json, build and copy: a preset goes through the model on its way from one form to another.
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
#include "text/show_text.h"

namespace kpreset {

int RunShow(const PluginHost& host, const std::vector<std::string>& files) {
  int exitCode = kExitOk;
  bool first = true;
  for (const auto& file : files) {
    try {
      const std::string text = ShowText(LoadPreset(host, file));
      WriteOut((first ? "" : "\n") + InputName(file) + "\n" + text);
      first = false;
      WarnOfUnreachable(file, UnreachableInFile(file));
    } catch (const ToolError& error) {
      ReportError(error.what());
      exitCode = kExitFailure;
    }
  }
  return exitCode;
}

int RunJson(const PluginHost& host, const std::string& file, const std::string& out, bool allowLoss) {
  Preset preset = LoadPreset(host, file);
  RefuseUnreachable(file, "the JSON form", allowLoss);
  OmitDerivedSizes(preset, host.services());
  WriteOutput(out.empty() ? kStandardStream : out, PresetToJson(preset));
  return kExitOk;
}

int RunBuild(const PluginHost& host, const std::string& json, const std::string& out) {
  const std::string text = ReadInput(json);
  const std::string name = InputName(json);
  const std::string mixUp = DescribeNonJson(text);
  if (!mixUp.empty()) throw ToolError(name + ": " + mixUp);
  const JsonSource source = ParseJsonSource(text, name);
  try {
    WritePresetFile(host, PresetFromJson(source), out);
  } catch (const ToolError& error) {
    throw ToolError(source.PlaceOfMessage(error.what()) + error.what());
  }
  return kExitOk;
}

int RunCopy(const PluginHost& host, const std::string& in, const std::string& out, bool allowLoss) {
  const Preset preset = LoadPreset(host, in);
  RefuseUnreachable(in, "the copy", allowLoss);
  WritePresetFile(host, preset, out);
  return kExitOk;
}

}  // namespace kpreset
