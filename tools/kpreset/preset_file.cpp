// A build that the reader would not read back as it was meant is refused rather than written.
#include "preset_file.h"

#include "output_file.h"
#include "preset_compare.h"
#include "preset_reader.h"
#include "preset_writer.h"
#include "text.h"
#include "tool_error.h"

namespace kpreset {
namespace {

constexpr std::size_t kDifferencesShown = 10;

// A source may leave a property's byte size to the property library; what it then reports is no loss.
bool IsLoss(const Difference& d) {
  const std::string suffix = ".size";
  const bool sizeField = d.path.size() > suffix.size() &&
                         d.path.compare(d.path.size() - suffix.size(), suffix.size(), suffix) == 0;
  return !(sizeField && !d.before);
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
  for (auto& difference : Compare(preset, LoadPreset(host, file.path())))
    if (IsLoss(difference)) losses.push_back(std::move(difference));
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
