// A preset whose lists are long: many targets, pre-filters and post-encode commands, each with a vault of
// one property, for the rows that show an index walk over a list is linear.
#pragma once

#include <cstddef>
#include <string>

#include "KBenchInputs.h"

namespace kbench {

/// A saved preset with `entries` targets, pre-filters and post-encode commands.
struct KListInput {
  std::size_t entries = 0;
  std::string path;
  std::u16string widePath;
};

/// Builds and saves it into `folder`, reads it back with every getter and checks that every entry's vault
/// came back. Throws std::runtime_error otherwise.
KListInput MakeListInput(std::size_t entries, const KScratchFolder& folder,
                         Kestrune::IKServicesManager* services);

}  // namespace kbench
