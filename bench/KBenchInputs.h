// The generated input presets, written into a private folder and checked before anything is timed.
#pragma once

#include <cstddef>
#include <string>

#include "KBareXerces.h"
#include "KBenchPreset.h"

namespace kbench {

/// A folder of the run's own under the temporary folder, removed with its content when the object goes.
class KScratchFolder {
 public:
  KScratchFolder();
  ~KScratchFolder();
  KScratchFolder(const KScratchFolder&) = delete;
  KScratchFolder& operator=(const KScratchFolder&) = delete;
  /// Full path of a file inside the folder.
  std::string File(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

/// One generated preset: the host's vaults it was built from, the saved file and its rebuild recipe.
struct KInput {
  std::size_t properties = 0;
  std::string path;
  std::u16string widePath;
  std::size_t bytes = 0;             ///< size of the saved file
  bool bareWritesSameBytes = false;  ///< the bare rebuild serializes to the very same file
  KPresetVaults vaults;
  KDocumentRecipe recipe;
};

/// A generated preset and its file's bytes as the UTF-16 text a buffer load takes.
struct KBufferInput {
  KInput in;
  std::u16string text;
};

/// Builds the preset of `properties` properties with the reader, saves it into `folder`, reads it back
/// with every getter and checks that every property came back. Throws std::runtime_error otherwise.
KInput MakeInput(std::size_t properties, const KScratchFolder& folder, Kestrune::IKServicesManager* services);

/// The whole content of a file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);

/// A path as UTF-16 (the generated paths are ASCII).
std::u16string Widen(const std::string& text);

}  // namespace kbench
