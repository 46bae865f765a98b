// set: each file is read through the interfaces, edited in the model, built anew through the setters
// and checked in memory before the library's save replaces it; a file the edits do not fit is left as
// it was.
#include <string>
#include <vector>

#include "IKPresetSink.h"
#include "command_line.h"
#include "commands.h"
#include "difference_text.h"
#include "input_file.h"
#include "preset_diff.h"
#include "preset_edit.h"
#include "preset_file.h"
#include "preset_reader.h"
#include "preset_writer.h"
#include "text.h"
#include "tool_error.h"
#include "unreachable_content.h"

namespace kpreset {
namespace {

using namespace Kestrune;

// Sorts the arguments once into files and edits, then puts the full list of edits through a
// FileEdit for each file in turn. Inside Run a file goes from bytes to model, to edited copy, to a
// newly built reader and to saved bytes held in memory. The save to disk comes last, after those
// bytes have been loaded again and compared with the edited model. Failures travel as ToolError,
// which RunSet catches per file, so the files after a failed one still get their turn.
constexpr std::size_t kDifferencesShown = 10;

// Collects a streamed save.
class MemorySink final : public IKPresetSink {
 public:
  // Offers no interface, and nulls `out` so that the caller is not left with a stray pointer.
  KResult QueryInterface(const _KGUID&, void** out) override {
    if (out != nullptr) *out = nullptr;
    return InfoNoInterface;
  }
  // The sink lives on the stack of SavedBytes, so the count is fixed at 1 and no Release can
  // delete it.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  // Chunks are joined in the order of the calls. `size` counts bytes and is passed on to append,
  // because UTF-16 text holds zero bytes that would end a C string.
  KResult WriteChunk(std::uint32_t size, const void* bytes) override {
    m_bytes.append(static_cast<const char*>(bytes), size);
    return ResultOk;
  }
  KResult Finish(bool) override { return ResultOk; }

  const std::string& bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
};

// The bytes of the document `reader` holds, as a save would write them.
std::string SavedBytes(IKPresetFileParser4& reader) {
  MemorySink sink;
  const KResult saved = reader.SavePresetToStream(&sink);
  if (Failed(saved)) throw ToolError("the reader cannot save the edited preset: " + ResultText(saved));
  return sink.bytes();
}

// Builds `preset` through the setters in a new reader.
KComPtr<IKPresetFileParser4> Built(const PluginHost& host, const Preset& preset) {
  auto reader = host.NewReader();
  WritePreset(preset, *reader.Get(), host.services());
  return reader;
}

// What the reader reads of saved bytes (UTF-16 with its byte-order mark, as the library saves).
Preset ReadSaved(const PluginHost& host, const std::string& bytes) {
  const bool little = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  const bool big = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
  // An odd length would leave half a code unit, which the loop below would pair with the string's
  // terminator.
  if ((!little && !big) || bytes.size() % 2 != 0)
    throw ToolError("the library saved a preset that is not UTF-16");
  std::u16string text;
  for (std::size_t i = 2; i < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    // The unsigned casts above keep a byte of 0x80 or more from spreading its sign into the other
    // half. Bytes 41 00 after a little-endian mark and 00 41 after a big-endian one both give
    // U+0041.
    text.push_back(static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second));
  }
  // A new reader, so that the result comes from the saved bytes and not from what the building
  // reader still holds.
  auto reader = host.NewReader();
  const KResult loaded = reader->LoadPresetFromBuffer(text.data(), static_cast<std::uint32_t>(text.size()));
  if (Failed(loaded)) throw ToolError("the edited preset does not load again: " + ResultText(loaded));
  return ReadPreset(*reader.Get());
}

// With 13 differences this gives ten lines and "... and 3 more"; an empty list gives an empty
// text.
std::string Listed(const std::vector<Difference>& differences) {
  std::string text;
  for (std::size_t i = 0; i < differences.size() && i < kDifferencesShown; ++i)
    text += "\n  " + FormatDifference(differences[i]);
  if (differences.size() > kDifferencesShown)
    text += "\n  ... and " + std::to_string(differences.size() - kDifferencesShown) + " more";
  return text;
}

// Keeps references, so the host, edits and options must outlive it, as they do in RunSet.
class FileEdit {
 public:
  FileEdit(const PluginHost& host, const std::vector<Edit>& edits, const SetOptions& options)
      : m_host(host), m_edits(edits), m_options(options) {}

  void Run(const std::string& file) {
    if (IsStreamInput(file)) throw ToolError(InputName(file) + ": only a file can be edited in place");
    // A rewrite carries only what the interfaces read; anything else in the file would be lost.
    RefuseUnreachable(file, "a rewrite", m_options.allowLoss);
    // Taken before the save replaces the file; the layout comparison further down needs the old
    // bytes.
    const std::string bytes = ReadInput(file);
    const Preset original = LoadPreset(m_host, file);
    // A copy, because the unedited model is needed twice more: for the differences and for the
    // layout note.
    Preset edited = original;
    for (const Edit& edit : m_edits) ApplyEdit(edit, edited, m_host.services());

    const std::vector<Difference> differences = ComparePresets(m_host, original, edited, false);
    if (m_options.dryRun) {
      WriteOut(DiffText(file, file + " (edited)", differences));
      return;
    }
    // Edits that set what is already there leave the file's bytes alone, its layout included.
    if (differences.empty()) return;

    auto reader = Built(m_host, edited);
    const std::string saved = SavedBytes(*reader.Get());
    const std::vector<Difference> losses = ComparePresets(m_host, edited, ReadSaved(m_host, saved), false);
    if (!losses.empty()) throw ToolError("the edited preset would not read back as edited:" + Listed(losses));

    // Saving the unedited model shows what the library alone makes of this file. If that already
    // differs from the bytes on disk, the rewrite will change more than the edits asked for, and
    // the note says so.
    if (SavedBytes(*Built(m_host, original).Get()) != bytes)
      ReportError("note: " + file + ": rewritten in the library's own layout and encoding");
    const KResult written = reader->SavePresetFile(ToUtf16(file).c_str());
    if (Failed(written)) throw ToolError("cannot write: " + ResultText(written));
    // Relies on the file save and the stream save giving the same bytes for one reader.
    if (ReadInput(file) != saved)
      throw ToolError("written, but the file does not hold what was saved; check it with kpreset diff");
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
    // Matches at position 0 only, and comes before the edit test, so --x=1 is refused as an option
    // and not parsed as an edit.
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
  // Usage errors are thrown outside the loop's try, so they leave RunSet before a file has been
  // touched.
  if (files.empty() || edits.empty()) throw ToolError("set: expected FILE... PATH=VALUE...", kExitUsage);

  FileEdit edit(host, edits, options);
  int exitCode = kExitOk;
  for (const auto& file : files) {
    try {
      edit.Run(file);
    } catch (const ToolError& error) {
      const std::string message = error.what();
      // LoadPreset already puts the path in front of its messages; the search keeps it from
      // appearing twice.
      const bool named = message.find(file) != std::string::npos;
      ReportError((named ? "" : file + ": ") + message + " (left unchanged)");
      // Stays set when later files succeed, so one failure decides the exit code of the run.
      exitCode = kExitFailure;
    }
  }
  return exitCode;
}

}  // namespace kpreset
