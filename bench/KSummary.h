// The one table of results: times, ratios against Xerces-C alone, scaling and peak memory, with targets.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "KBenchInputs.h"
#include "KListPreset.h"

namespace kbench {

/// Peak resident sizes in KiB of the three child runs (-1: the run failed).
struct KPeakMemory {
  long idle = -1;     ///< the XML library started, nothing read
  long bare = -1;     ///< Xerces-C's parse, document kept
  long library = -1;  ///< the reader's full read, vaults kept
  long show = -1;     ///< kpreset show of the same preset
};

/// The name a benchmark is registered under: `kind` followed by the number of properties.
std::string RunName(const std::string& kind, std::size_t properties);

/// Prints the summary as a Markdown table on standard output: paired rounds (KPairedRuns) for every
/// comparison, peak memory from the child runs; the kpreset rows when `tools`.
/// `crowdedFiles`: how many files the folder of the crowded save holds.
void PrintSummary(const std::vector<KInput>& inputs, const std::vector<KBufferInput>& buffered,
                  const std::vector<KListInput>& lists, bool tools, const KPeakMemory& memory,
                  std::size_t crowdedFiles);

}  // namespace kbench
