// Differences as people read them: one line each, or a count per section.
#pragma once

#include <string>
#include <vector>

#include "model/preset_compare.h"

namespace kpreset {

/// `Header/Name: "A" -> "B"`, `... (none) -> "4" (LONG, ID 9)`, `Media[Audio]: moved from position 1
/// to 0`, `Media[Video#2]: removed`.
std::string FormatDifference(const Difference& difference);

/// How the lines are drawn: with terminal colours or without.
struct TextStyle {
  bool colour = false;
};

/// True when standard output is a terminal that takes colours and NO_COLOR does not ask for none.
bool ColourOnStandardOutput();

/// "--- A", "+++ B" and a line per difference, each ending with a line feed.
std::string DifferenceLines(const std::string& a, const std::string& b,
                            const std::vector<Difference>& differences, const TextStyle& style);
/// "--- A", "+++ B", a line per section with the counts of each kind of change, and a total line.
std::string DifferenceStat(const std::string& a, const std::string& b,
                           const std::vector<Difference>& differences, const TextStyle& style);

}  // namespace kpreset
