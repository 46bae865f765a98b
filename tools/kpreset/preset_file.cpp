// A build that the reader would not read back as it was meant is refused rather than written.
#include "preset_file.h"

#include <iostream>

#include "difference_text.h"
#include "output_file.h"
#include "preset_compare.h"
#include "preset_reader.h"
#include "preset_writer.h"
#include "text.h"
#include "tool_error.h"

namespace kpreset {
namespace {

constexpr std::size_t kDifferencesShown = 10;

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// What a build may change without losing anything: a byte size the source left to the property
// library, and a legacy writer format name, which is stored as given and handed out under its
// current name.
enum class Change { Loss, Silent, Noted };

Change Classify(const Difference& d) {
  if (EndsWith(d.path, ".size") && !d.before) return Change::Silent;
  if (d.path == "Header/WriterFormatName" && d.before && d.after) return Change::Noted;
  return Change::Loss;
}

}  // namespace

Preset LoadPreset(const PluginHost& host, const std::string& path) {
  auto reader = host.Load(path);
  try {
    return ReadPreset(*reader.Get());
  } catch (const ToolError& error) {
    throw ToolError(path + ": " + error.what());
  }
}

void WritePresetFile(const PluginHost& host, const Preset& preset, const std::string& path) {
  auto reader = host.NewReader();
  WritePreset(preset, *reader.Get(), host.services());
  PendingFile file(path);
  const Kestrune::KResult saved = reader->SavePresetFile(ToUtf16(file.path()).c_str());
  if (Kestrune::Failed(saved)) throw ToolError("cannot write " + path + ": " + ResultText(saved));

  std::vector<Difference> losses;
  for (auto& difference : Compare(preset, LoadPreset(host, file.path()))) {
    const Change change = Classify(difference);
    if (change == Change::Noted)
      std::cerr << "kpreset: note: " << FormatDifference(difference) << " (as the reader hands it out)\n";
    if (change == Change::Loss) losses.push_back(std::move(difference));
  }
  if (!losses.empty()) {
    std::string message = path + " not written: the preset would not read back as given:";
    for (std::size_t i = 0; i < losses.size() && i < kDifferencesShown; ++i)
      message += "\n  " + FormatDifference(losses[i]);
    if (losses.size() > kDifferencesShown)
      message += "\n  ... and " + std::to_string(losses.size() - kDifferencesShown) + " more";
    throw ToolError(message);
  }
  file.Commit();
}

}  // namespace kpreset
