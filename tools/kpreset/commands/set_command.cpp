// set: each file is locked, read once, edited in the model, and the edits made in the loaded document
// through the setters where they can be, else the preset built anew as build builds it; the result is
// checked in memory and put in the file's place by the library's replacement while the lock is still
// held. A file the edits do not fit is left as it was.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "check/preset_check.h"
#include "command_line/command_line.h"
#include "command_line/console.h"
#include "command_line/tool_error.h"
#include "commands/commands.h"
#include "commands/unreachable_content.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "files/preset_search.h"
#include "format/KPresetSchema.h"
#include "model/preset_edit.h"
#include "model/preset_paths.h"
#include "platform/KFileLock.h"
#include "plugin/beside_load.h"
#include "plugin/preset_diff.h"
#include "plugin/preset_file.h"
#include "plugin/preset_update.h"

namespace kpreset {
namespace {

constexpr std::size_t kFindingsListed = 10;

const Schema& PresetSchema() {
  static const Schema schema = ParseSchema(Kestrune::SchemaFileBytes());
  return schema;
}

// What check rejects in the edited preset and did not in the file: an edit must not make the file one that
// check rejects, while a file that check rejected already can still be edited (and mended).
void RefuseRejected(const FileCheck& before, const FileCheck& after) {
  std::vector<Finding> known = before.findings;
  std::string message;
  std::size_t listed = 0;
  for (const Finding& finding : after.findings) {
    if (finding.severity != Severity::Error || TakeSameFinding(known, finding)) continue;
    if (++listed <= kFindingsListed) message += "\n  " + finding.message + " [" + finding.rule + "]";
  }
  if (listed > kFindingsListed)
    message += "\n  ... and " + std::to_string(listed - kFindingsListed) + " more";
  if (listed != 0) throw ToolError("the edited preset would not pass kpreset check:" + message);
}

// Made in place, the edits keep whatever they do not write anew: what the reader cannot reach is kept
// when the edited file still holds all of it. Written anew, it is kept only where it was never there.
void RefuseLost(const std::string& file, const std::vector<Finding>& unreachable, const FileCheck* after,
                bool allowLoss) {
  if (after == nullptr) return RefuseUnreachable(file, unreachable, "a rewrite", allowLoss);
  std::vector<Finding> kept = LossesOf(*after);
  std::vector<Finding> lost;
  for (const Finding& finding : unreachable)
    if (!TakeSameFinding(kept, finding)) lost.push_back(finding);
  if (!lost.empty()) return RefuseUnreachable(file, lost, "this edit", allowLoss);
  if (unreachable.empty()) return;
  ReportError("warning: " + file +
              ": edited in place; what the reader cannot reach stays in the file unread:");
  WarnOfUnreachable(file, unreachable);
}

// What a path that names nothing may be in: the vaults the reader refuses, which the preset lacks.
std::string RefusedVaults(const std::vector<Finding>& unreachable) {
  std::string note;
  for (const Finding& finding : unreachable)
    if (finding.refusal)
      note += (note.empty() ? "" : "; ") + std::to_string(finding.line) + ":" +
              std::to_string(finding.column) + ": " + finding.refusal->reason;
  return note.empty()
             ? note
             : "; the reader refuses a vault of this file, so no edit reaches its properties: " + note;
}

std::string ReadLocked(const std::string& file, Kestrune::KFileLock& lock) {
  std::string bytes;
  // The lock fails to be taken, or the file to be opened for it.
  if (lock.Error() == ENOLCK || lock.Error() == ENOSYS)
    FailToLock(file, lock.Error(),
               "edit a copy on a file system that has them (a local disk) and put it back");
  // Bounded as every input is: the whole file is read to memory.
  if (lock.Held()) RequireWithinInputLimit(file);
  const int error = lock.Held() ? lock.ReadAll(bytes) : lock.Error();
  if (error != 0) throw ToolError("cannot read " + file + ": " + std::strerror(error));
  return bytes;
}

// The bytes an edit gives, and whether they were made in the loaded document.
struct EditedFile {
  std::string bytes;
  bool inPlace = false;
};

class FileEdit {
 public:
  FileEdit(const PluginHost& host, const std::vector<Edit>& edits, const SetOptions& options)
      : m_host(host), m_edits(edits), m_options(options) {}

  void Run(const std::string& file) {
    if (IsStreamInput(file)) throw ToolError(InputName(file) + ": only a file can be edited in place");
    // Held from the read to the replacement, so that a concurrent edit of the same file waits for this
    // one instead of writing over it.
    Kestrune::KFileLock lock(file);
    const std::string bytes = ReadLocked(file, lock);
    BesideLoad<FileCheck> check([&bytes, &file] { return CheckPreset(PresetSchema(), bytes, file); });
    const auto reader = m_host.LoadBytes(file, bytes, check.Starter());
    const Preset original = ReadLoadedPreset(*reader.Get(), file);
    const FileCheck before = check.Take();
    const std::vector<Finding> unreachable = LossesOf(before);
    Preset edited = original;
    const std::string refused = RefusedVaults(unreachable);
    for (const Edit& edit : m_edits) ApplyEdit(edit, edited, m_host.services(), refused);

    const std::vector<Difference> differences = ComparePresets(m_host, original, edited, false);
    if (!differences.empty()) {
      // Written only once it keeps what it must, passes check and reads back as edited; a dry run
      // refuses what a real one would. Check comes first: where a rule explains why the result would not
      // read back (a preset without a version reads no property), the rule is named.
      const EditedFile result = Edited(*reader.Get(), original, edited, file, unreachable);
      const FileCheck after = CheckPreset(PresetSchema(), result.bytes, file);
      if (result.inPlace) RefuseLost(file, unreachable, &after, m_options.allowLoss);
      RefuseRejected(before, after);
      RequireReadsBack(m_host, edited, result.bytes, file,
                       m_options.allowLoss ? Losses::Accepted : Losses::Refused);
      if (!m_options.dryRun) {
        NoteEncoding(file, bytes, result, original);
        ReplaceLockedFile(file, lock, result.bytes);
      }
    }
    if (m_options.dryRun) WriteOut(DiffText(file, file + " (edited)", differences));
  }

 private:
  // Made in the loaded document where the setters can make every edit there, so that what the edits do
  // not touch stays as the file has it; otherwise built anew, once, as build writes, when that loses
  // nothing or the loss is accepted.
  EditedFile Edited(Kestrune::IKPresetFileParser4& loaded, const Preset& original, const Preset& edited,
                    const std::string& file, const std::vector<Finding>& unreachable) {
    if (UpdateInPlace(original, edited, loaded, m_host.services())) return {SavedBytes(loaded, file), true};
    RefuseLost(file, unreachable, nullptr, m_options.allowLoss);
    return {SavedPresetBytes(m_host, edited, file), false};
  }

  void NoteEncoding(const std::string& file, const std::string& bytes, const EditedFile& result,
                    const Preset& original) const {
    if (result.inPlace && bytes.compare(0, 2, result.bytes, 0, 2) != 0)
      ReportError("note: " + file + ": saved in UTF-16, the encoding the library writes");
    if (!result.inPlace && SavedPresetBytes(m_host, original, file) != bytes)
      ReportError(
          "note: " + file +
          ": rewritten as the library writes it (its layout, encoding and legacy names are not kept)");
  }

  const PluginHost& m_host;
  const std::vector<Edit>& m_edits;
  const SetOptions& m_options;
};

// The files as given, a folder standing for every preset below it as check takes it: an edit of a
// folder is an edit of each of its presets.
std::vector<std::string> EditedFiles(const std::vector<std::string>& arguments, int& exitCode) {
  std::vector<std::string> files;
  for (const auto& argument : arguments) {
    if (!IsFolder(argument)) {
      files.push_back(argument);
      continue;
    }
    std::vector<PresetTarget> withoutPresets;
    for (const auto& target : FindPresets({argument}, withoutPresets)) {
      if (target.problem.empty()) {
        files.push_back(target.path);
      } else {
        ReportError(target.path + ": " + target.problem);
        exitCode = kExitFailure;
      }
    }
    for (const auto& nothing : withoutPresets) {
      ReportError(nothing.path + ": " + nothing.problem);
      exitCode = kExitFailure;
    }
  }
  return files;
}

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
    for (const auto& file : files) {
      if (file.find('=') != std::string::npos)
        throw ToolError("set: \"" + file +
                            "\" is no edit: a PATH starts with a section as kpreset diff prints it" +
                            " (Header/Name=..., WriterPreferences/OutputFolder=...)",
                        kExitUsage);
      if (StartsWithSectionName(file))
        throw ToolError(
            "set: \"" + file + "\" has no value: an edit is PATH=VALUE, +PATH:TYPE=VALUE or -PATH",
            kExitUsage);
    }
  }
  if (files.empty() || edits.empty()) throw ToolError("set: expected FILE... PATH=VALUE...", kExitUsage);

  FileEdit edit(host, edits, options);
  int exitCode = kExitOk;
  for (const auto& file : EditedFiles(files, exitCode)) {
    try {
      edit.Run(file);
    } catch (const ToolError& error) {
      const std::string message = error.what();
      const bool named = message.find(file) != std::string::npos;
      ReportError((named ? "" : file + ": ") + message + " (left unchanged)");
      exitCode = kExitFailure;
    }
  }
  return exitCode;
}

Command DeclareSet(CLI::App& app) {
  auto options = std::make_shared<SetOptions>();
  CLI::App* set = app.add_subcommand("set",
                                     "Change, add or remove parts of presets in place (kpreset set FILE... "
                                     "EDIT...; a folder: every *.kpreset below it)");
  set->add_flag("-n,--dry-run", options->dryRun, "Print the differences each file would get; write nothing");
  // Files and edits are taken in their order, and "-PATH" is an edit, not an option.
  set->allow_extras();
  set->add_flag("--allow-loss", options->allowLoss,
                "Edit a preset even where that loses content the reader cannot reach");
  // One line each: the manual page takes every line as a paragraph and the exit codes as their own section.
  set->footer(
      "Paths, as kpreset show --paths lists them with their values and kpreset diff prints them: "
      "SECTION/NAME. A SECTION is Header, WriterPreferences, Media[Audio] or Media[Video] (Media[Video#2]: "
      "the second stream of that kind), Media[KIND]/Codec, Muxer, Muxer/Target[TARGET] and "
      "Muxer/Target[TARGET]/Codec[KIND], MetaData/Standard, MetaData/Custom, FilterSettings, "
      "FilterSettings/Crop, PreFilters/PreFilter[ID] or PostEncodeCmds/PostEncodeCmd[ID]. A NAME is a "
      "property's name (NAME#2: the second property of that name; 'id 7': one without a name), a header "
      "text (Name, Comments, WriterFormatName, FourCC, Version) or a setting (Deinterlace, Crop/Left, "
      "Target[TARGET]/ID). Header/Custom[ENTRY] is a custom header entry, SECTION/(vault version) a vault's "
      "version, Media[KIND]/Codec and Target[TARGET]/Codec[KIND] alone the codec's name. PATH.optional, "
      "PATH.id, PATH.type and PATH.size are a property's fields.\n"
      "Edits: PATH=VALUE sets a value; +PATH:TYPE=VALUE adds a property (+PATH:TYPE#ID=VALUE with its ID) "
      "and +Header/Custom[ENTRY]=VALUE a custom entry; -PATH removes a property, a custom entry or a header "
      "text; PATH.optional=on|off switches a property.\n"
      "Quoting: a PATH or VALUE that starts with a double quote is a JSON string, as kpreset show --paths "
      "writes a text with a line break, a tab, a space at either end or a leading quote: "
      "'Header/Comments=\"two\\nlines\"'; a value that itself starts with a quote is written "
      "'Header/Name=\"\\\"quoted\\\"\"'.\n"
      "Writing: each file is locked while it is read, edited and replaced (flock(2) on the file, LockFileEx "
      "on Windows; another "
      "kpreset, or a program taking the same lock, waits). The edits are made in the loaded file where the "
      "setters can make them, keeping its layout and comments outside the vaults written anew; otherwise "
      "the file is rebuilt as the library writes it, with a note. Content the reader cannot reach is kept, "
      "with a warning, where the edits leave it in place; an edit that would write it anew (its vault, or "
      "the whole file) is refused unless --allow-loss. A result that kpreset check would reject for a new "
      "reason is not written.\n"
      "Exit codes: 0 every file edited; 1 a file left unchanged (a path that names nothing, a value that "
      "does not fit, a result check rejects, a file another program changed meanwhile); 64 bad edits.\n"
      "Example: kpreset set presets/*.kpreset WriterPreferences/OutputFolder=/srv/out "
      "'Header/Comments=Web, 2027'\n"
      "Example: kpreset set web.kpreset 'Media[Video]/Codec/Bitrate=5000' 'Muxer/Target[MP4 file]/ID=3'\n"
      "Example: kpreset set web.kpreset +WriterPreferences/Overwrite:BOOL=1 -Header/Custom[Category]\n"
      "Example: kpreset set --dry-run presets/ 'Media[Audio]/Codec/Bitrate=192'");
  return {set,
          [set, options](const PluginHost& host) {
            // The edits are extras, so a mistyped option arrives among them; it gets its suggestion here.
            for (const auto& argument : set->remaining())
              if (argument.rfind("--", 0) == 0)
                throw ToolError("set: unknown option " + argument + OptionSuggestion(*set, argument),
                                kExitUsage);
            return RunSet(host, set->remaining(), *options);
          },
          {}};
}

}  // namespace kpreset
