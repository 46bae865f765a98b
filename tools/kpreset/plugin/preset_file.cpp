// A build that the reader would not read back as it was meant is refused rather than written.
#include "plugin/preset_file.h"

#include <iostream>

#include "IKPresetSink.h"
#include "command_line/tool_error.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "model/preset_compare.h"
#include "plugin/preset_reader.h"
#include "plugin/preset_writer.h"
#include "support/KUnknownObject.h"
#include "text/affixes.h"
#include "text/difference_text.h"
#include "text/utf_conversion.h"

namespace kpreset {
namespace {

constexpr std::size_t kDifferencesShown = 10;

// What a build may change without losing anything: a byte size, which the property library derives
// from the value, an empty text, and a legacy writer format name, which is stored as given and handed out
// under its current name.
enum class Change { Loss, Silent, Noted, StaleSize };

// A property (the one kind of part a difference gives a type and ID) whose value is empty.
bool IsPropertyWithoutData(const Difference& d) { return !d.detail.empty() && d.before && d.before->empty(); }

Change Classify(const Difference& d, Losses losses) {
  // The library computes every size it can from the value and ignores the one it is given.
  if (EndsWith(d.path, ".size")) return d.before ? Change::StaleSize : Change::Silent;
  // The getters hand out an empty text as no text at all. A property is no text: one whose value has
  // no bytes (CUSTOMDATA or UNKNOWN without data) is not saved at all, and is lost.
  if (d.before && d.before->empty() && !d.after && (!IsPropertyWithoutData(d) || losses == Losses::Accepted))
    return Change::Silent;
  if (d.path == "Header/WriterFormatName" && d.before && d.after) return Change::Noted;
  return Change::Loss;
}

// Collects a streamed save, so that the file is checked before it is written anywhere.
// Lives on the stack of the save that uses it.
class MemorySink final
    : public Kestrune::KUnknownObject<Kestrune::KRefCounting::kNone, Kestrune::IKPresetSink> {
 public:
  Kestrune::KResult WriteChunk(std::uint32_t size, const void* bytes) override {
    if (size > 0 && bytes == nullptr) return Kestrune::ErrorInvalidPointer;
    m_bytes.append(static_cast<const char*>(bytes), size);
    return Kestrune::ResultOk;
  }
  Kestrune::KResult Finish(bool complete) override {
    m_complete = complete;
    return Kestrune::ResultOk;
  }

  bool complete() const { return m_complete; }
  const std::string& bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
  bool m_complete = false;
};

}  // namespace

Preset ReadLoadedPreset(Kestrune::IKPresetFileParser4& reader, const std::string& path) {
  try {
    return ReadPreset(reader);
  } catch (const ToolError& error) {
    throw ToolError(InputName(path) + ": " + error.what());
  }
}

Preset LoadPreset(const PluginHost& host, const std::string& path, const LoadStart& started) {
  return ReadLoadedPreset(*host.Load(path, started).Get(), path);
}

std::string SavedBytes(Kestrune::IKPresetFileParser4& reader, const std::string& path) {
  MemorySink sink;
  const Kestrune::KResult saved = reader.SavePresetToStream(&sink);
  if (Kestrune::Failed(saved) || !sink.complete())
    throw ToolError("cannot write " + path + ": the library cannot save the preset: " + ResultText(saved));
  return sink.bytes();
}

std::string SavedPresetBytes(const PluginHost& host, const Preset& preset, const std::string& path) {
  auto reader = host.NewReader();
  WritePreset(preset, *reader.Get(), host.services());
  return SavedBytes(*reader.Get(), path);
}

std::string CheckedPresetBytes(const PluginHost& host, const Preset& preset, const std::string& path,
                               Losses losses) {
  std::string bytes = SavedPresetBytes(host, preset, path);
  RequireReadsBack(host, preset, bytes, path, losses);
  return bytes;
}

void RequireReadsBack(const PluginHost& host, const Preset& preset, const std::string& bytes,
                      const std::string& path, Losses losses) {
  Preset readBack;
  try {
    readBack = ReadPreset(*host.LoadBytes(path, bytes).Get());
  } catch (const ToolError& error) {
    throw ToolError(path + " not written: the saved preset does not load again: " + error.what());
  }
  std::vector<Difference> lost;
  for (auto& difference : Compare(preset, readBack)) {
    const Change change = Classify(difference, losses);
    if (change == Change::Noted)
      std::cerr << "kpreset: note: " << FormatDifference(difference) << " (as the reader hands it out)\n";
    if (change == Change::StaleSize)
      std::cerr << "kpreset: note: " << FormatDifference(difference)
                << " (the size follows from the value; \"size\" can be left out)\n";
    if (change == Change::Loss) lost.push_back(std::move(difference));
  }
  if (!lost.empty()) {
    std::string message = path + " not written: the preset would not read back as given:";
    for (std::size_t i = 0; i < lost.size() && i < kDifferencesShown; ++i) {
      message += "\n  " + FormatDifference(lost[i]);
      if (IsPropertyWithoutData(lost[i]) && !lost[i].after)
        message += " (the library saves no property whose value has no bytes)";
    }
    if (lost.size() > kDifferencesShown)
      message += "\n  ... and " + std::to_string(lost.size() - kDifferencesShown) + " more";
    throw ToolError(message);
  }
}

void WritePresetFile(const PluginHost& host, const Preset& preset, const std::string& path, Losses losses) {
  WriteOutput(path, CheckedPresetBytes(host, preset, path, losses));
}

}  // namespace kpreset
