// set: each file is read through the interfaces, edited in the model, and written as build writes: built
// anew through the setters, checked in memory, then put in the file's place by the library's
// replacement. A file the edits do not fit is left as it was.
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "command_line/console.h"
#include "command_line/tool_error.h"
#include "commands/commands.h"
#include "commands/unreachable_content.h"
#include "files/input_file.h"
#include "model/preset_edit.h"
#include "plugin/preset_diff.h"
#include "plugin/preset_file.h"

namespace kpreset {
namespace {

class FileEdit {
 public:
  FileEdit(const PluginHost& host, const std::vector<Edit>& edits, const SetOptions& options)
      : m_host(host), m_edits(edits), m_options(options) {}

  /// False when the file was written but does not hold what was saved (reported here).
  bool Run(const std::string& file) {
    if (IsStreamInput(file)) throw ToolError(InputName(file) + ": only a file can be edited in place");
    // A rewrite carries only what the interfaces read; anything else in the file would be lost.
    RefuseUnreachable(file, "a rewrite", m_options.allowLoss);
    const std::string bytes = ReadInput(file);
    const Preset original = LoadPreset(m_host, file);
    Preset edited = original;
    for (const Edit& edit : m_edits) ApplyEdit(edit, edited, m_host.services());

    const std::vector<Difference> differences = ComparePresets(m_host, original, edited, false);
    if (m_options.dryRun) {
      WriteOut(DiffText(file, file + " (edited)", differences));
      return true;
    }
    if (differences.empty()) return true;

    if (SavedPresetBytes(m_host, original, file) != bytes)
      ReportError(
          "note: " + file +
          ": rewritten as the library writes it (its layout, encoding and legacy names are not kept)");
    // Saved only once the edited preset reads back as edited; then the file must hold those bytes.
    WritePresetFile(m_host, edited, file);
    if (ReadInput(file) == SavedPresetBytes(m_host, edited, file)) return true;
    ReportError(file + ": written, but the file does not hold what was saved; check it with kpreset diff");
    return false;
  }

 private:
  const PluginHost& m_host;
  const std::vector<Edit>& m_edits;
  const SetOptions& m_options;
};

}  // namespace

int RunSet(const PluginHost& host, const std::vector<std::string>& arguments, const SetOptions& options) {
  std::vector<std::string> files;
  std::vector<Edit> edits;
  for (const auto& argument : arguments) {
    if (argument.rfind("--", 0) == 0) throw ToolError("set: unknown option " + argument, kExitUsage);
    if (LooksLikeEdit(argument)) {
      edits.push_back(ParseEdit(argument));
    } else if (!edits.empty()) {
      throw ToolError("set: \"" + argument + "\" is not an edit; the files come first: FILE... PATH=VALUE...",
                      kExitUsage);
    } else {
      files.push_back(argument);
    }
  }
  if (edits.empty()) {
    // A file name may hold '=', so an edit is told apart by its section: say so when one looked meant.
    for (const auto& file : files)
      if (file.find('=') != std::string::npos)
        throw ToolError("set: \"" + file +
                            "\" is no edit: a PATH starts with a section as kpreset diff prints it" +
                            " (Header/Name=..., WriterPreferences/OutputFolder=...)",
                        kExitUsage);
  }
  if (files.empty() || edits.empty()) throw ToolError("set: expected FILE... PATH=VALUE...", kExitUsage);

  FileEdit edit(host, edits, options);
  int exitCode = kExitOk;
  for (const auto& file : files) {
    try {
      if (!edit.Run(file)) exitCode = kExitFailure;
    } catch (const ToolError& error) {
      const std::string message = error.what();
      const bool named = message.find(file) != std::string::npos;
      ReportError((named ? "" : file + ": ") + message + " (left unchanged)");
      exitCode = kExitFailure;
    }
  }
  return exitCode;
}

}  // namespace kpreset
