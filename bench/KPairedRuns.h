// Two sides timed back to back in every round, so that each round gives one ratio under one machine load.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kbench {

/// The medians over all rounds of all repetitions of one pair.
struct KPairedResult {
  double sideNs = -1;      ///< the measured side's time per round
  double baselineNs = -1;  ///< the baseline's time per round
  double ratio = -1;       ///< the median of the rounds' own ratios, not the ratio of the two medians
  std::size_t rounds = 0;
};

/// Registers a benchmark `name` whose every iteration runs `side` and `baseline` once each, back to back,
/// the order alternating from round to round, and keeps both times. A side that returns false stops the
/// benchmark with an error.
void RegisterPair(const std::string& name, std::function<bool()> side, std::function<bool()> baseline,
                  int repetitions, double minSeconds);

/// What the pair registered as `name` gave; rounds = 0 when it did not run.
KPairedResult PairedResult(const std::string& name);

}  // namespace kbench
