// Composing the summary table.
#include "KSummary.h"

#include <cstdio>

#include "KPairedRuns.h"
#include "KToolRuns.h"

namespace kbench {

namespace {

// Turns the recorded pairs and the child runs' peaks into one Markdown table on standard output.
// PrintSummary looks each pair up under the name RunName makes, so the benchmarks must have run
// first, registered with the same kind and number. KTable prints its header when constructed and
// each row at once, so the order of calls is the order of the table. Negative times, sizes and
// ratios mean no data and come out as "n/a". PrintSummary needs at least two inputs, in ascending
// size.
constexpr double kReadTarget = 1.5;
// Presets with fewer properties than this still get a full-read row, but with no target.
constexpr std::size_t kReadTargetFrom = 1000;
constexpr double kBuildTarget = 1.5;
constexpr double kBufferTarget = 1.1;
constexpr double kCrowdedSaveTarget = 1.1;
// Limits the time per item at the large size over that at the small size; 1.0 would be exactly
// linear growth.
constexpr double kScalingTarget = 1.5;
constexpr double kCheckTarget = 2.0;
constexpr double kToolTarget = 1.3;
constexpr double kShowMemoryTarget = 1.1;

// `pattern` must take exactly one double; text beyond 63 characters is cut off.
std::string Format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// Picks the unit by size: 1500 gives "1.5 µs". A missing time of -1 stays negative after division
// by a count, so times per item also come out as "n/a".
std::string Time(double ns) {
  if (ns < 0) return "n/a";
  if (ns < 1e3) return Format("%.0f ns", ns);
  if (ns < 1e6) return Format("%.1f µs", ns / 1e3);
  if (ns < 1e9) return Format("%.2f ms", ns / 1e6);
  return Format("%.3f s", ns / 1e9);
}

std::string Count(std::size_t value) {
  std::string digits = std::to_string(value);
  // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
  // then 1,234,567. With three digits or fewer the loop does not run.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

std::string Input(const KInput& in) {
  return "n = " + Count(in.properties) + " (" + Format("%.0f", in.bytes / 1024.0) + " KiB)";
}

std::string Mebibytes(long kib) { return kib < 0 ? "n/a" : Format("%.1f MiB", kib / 1024.0); }

class KTable {
 public:
  // The header, the alignment line and the format in Row must keep the same seven columns.
  KTable() {
    std::printf("| Measurement | Input | Measured | Baseline | Ratio | Target | Met |\n");
    std::printf("|---|---|---:|---:|---:|---|---|\n");
  }
  // A row of a pair: the medians of both sides and the median of the rounds' ratios.
  void Pair(const std::string& what, const std::string& input, const KPairedResult& pair, double target) {
    // A pair that did not run holds -1 throughout, so its row shows "n/a" and, if it has a target,
    // "no data".
    Row(what, input, Time(pair.sideNs), Time(pair.baselineNs), pair.ratio, target);
  }
  // A row whose ratio is measured / baseline; `target` <= 0 means the row carries no target.
  void Row(const std::string& what, const std::string& input, const std::string& measured,
           const std::string& baseline, double ratio, double target) {
    const bool known = ratio > 0;
    const std::string ratioText = known ? Format("%.2f", ratio) : "n/a";
    const std::string targetText = target > 0 ? Format("≤ %.1f", target) : "—";
    // The verdict uses the unrounded ratio: 1.504 against a target of 1.5 prints as "1.50" and
    // still gives "**no**".
    const std::string met = target <= 0 ? "" : !known ? "no data" : ratio <= target ? "yes" : "**no**";
    std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", what.c_str(), input.c_str(), measured.c_str(),
                baseline.c_str(), ratioText.c_str(), targetText.c_str(), met.c_str());
  }
};

// Both values must be positive, which rules out division by zero and keeps two missing values of
// -1 from giving a ratio of 1.
double Ratio(double measured, double baseline) {
  return measured > 0 && baseline > 0 ? measured / baseline : -1;
}

}  // namespace

// RunName("read", 1000) gives "read/1000". Registration and lookup both use it, so a change here
// keeps them in step.
std::string RunName(const std::string& kind, std::size_t properties) {
  return kind + "/" + std::to_string(properties);
}

// The rows of presets with long lists: the full read against the parse, and the time per entry.
void ListRows(KTable& table, const std::vector<KListInput>& lists) {
  const auto entries = [](std::size_t n) { return Count(n) + " entries in each list"; };
  for (const KListInput& in : lists)
    table.Pair("Full read of long lists vs Xerces-C parse", entries(in.entries),
               PairedResult(RunName("lists", in.entries)), 0);
  // Scaling needs two sizes, and the check also keeps front() and back() off an empty list.
  if (lists.size() < 2) return;
  const auto perEntry = [](const KListInput& in) {
    return PairedResult(RunName("lists", in.entries)).sideNs / static_cast<double>(in.entries);
  };
  // The first list must be the smallest and the last the largest. For example, 2 ms for 1,000
  // entries is 2000 ns each and 40 ms for 16,000 is 2500 ns each, a ratio of 1.25, which meets the
  // target.
  const double perLarge = perEntry(lists.back()), perSmall = perEntry(lists.front());
  table.Row("Full read of long lists, time per entry",
            Count(lists.front().entries) + " → " + Count(lists.back().entries) + " entries", Time(perLarge),
            Time(perSmall), Ratio(perLarge, perSmall), kScalingTarget);
}

// kpreset's commands against the same reading without what kpreset adds.
void ToolRows(KTable& table, const std::vector<KInput>& inputs, const KPeakMemory& memory) {
  const auto pair = [&](const std::string& kind, std::size_t n) { return PairedResult(RunName(kind, n)); };
  // The number in this name counts files, not properties.
  table.Pair("kpreset check vs xmllint --noout", Count(kCheckedFiles) + " files (n = 10 and 100 in turn)",
             pair("check-files", kCheckedFiles), kCheckTarget);
  for (const KInput& in : inputs) {
    // Registration skips the same sizes; a different limit here would print rows without data or
    // leave measured ones out.
    if (in.properties < kToolRowsFrom) continue;
    table.Pair("kpreset check vs xmllint --noout", Input(in), pair("check", in.properties), kCheckTarget);
    table.Pair("kpreset show vs library load and show's printing", Input(in), pair("show", in.properties),
               kToolTarget);
    table.Pair("kpreset json vs library load and json's printing", Input(in), pair("json", in.properties),
               kToolTarget);
  }
  table.Row("Peak RSS, kpreset show vs the library's full read", Input(inputs.back()), Mebibytes(memory.show),
            Mebibytes(memory.library), Ratio(memory.show, memory.library), kShowMemoryTarget);
}

void PrintSummary(const std::vector<KInput>& inputs, const std::vector<KBufferInput>& buffered,
                  const std::vector<KListInput>& lists, bool tools, const KPeakMemory& memory,
                  std::size_t crowdedFiles) {
  const auto pair = [&](const std::string& kind, std::size_t n) { return PairedResult(RunName(kind, n)); };
  KTable table;
  for (const KInput& in : inputs)
    table.Pair("Full read vs Xerces-C parse", Input(in), pair("read", in.properties),
               in.properties >= kReadTargetFrom ? kReadTarget : 0);
  for (const KInput& in : inputs)
    table.Pair("Build and save vs Xerces-C build and durable serialize", Input(in),
               pair("build", in.properties), kBuildTarget);
  // The measured side does the same work as in the "build" rows, but the baseline here writes a
  // finished tree, so the ratio carries no target.
  for (const KInput& in : inputs)
    table.Pair("Build and save vs Xerces-C durable serialize only", Input(in),
               pair("serialize", in.properties), 0);
  for (const KBufferInput& input : buffered)
    table.Pair("LoadPresetFromBuffer vs LoadPresetFile", Input(input.in), pair("load", input.in.properties),
               kBufferTarget);
  // `crowdedFiles` is also part of the benchmark's name, so it must be the number used at
  // registration.
  table.Pair("Save into a folder of " + Count(crowdedFiles) + " files vs an empty folder", Input(inputs[0]),
             pair("crowded-save", crowdedFiles), kCrowdedSaveTarget);

  const KInput& small = inputs[1];
  const KInput& large = inputs.back();
  const std::string span = "n = " + Count(small.properties) + " → " + Count(large.properties);
  // One pair serves two rows, with `baseline` choosing the side. The Xerces-C rows carry no target
  // and show how the baseline itself scales.
  const struct {
    const char* what;
    const char* kind;
    bool baseline;
    double target;
  } scalings[] = {{"Full read, time per property", "read", false, kScalingTarget},
                  {"Build and save, time per property", "build", false, kScalingTarget},
                  {"Xerces-C parse, time per property", "read", true, 0},
                  {"Xerces-C build and durable serialize, time per property", "build", true, 0}};
  for (const auto& scaling : scalings) {
    const auto perProperty = [&](const KInput& in) {
      const KPairedResult result = pair(scaling.kind, in.properties);
      return (scaling.baseline ? result.baselineNs : result.sideNs) / static_cast<double>(in.properties);
    };
    const double perLarge = perProperty(large), perSmall = perProperty(small);
    table.Row(scaling.what, span, Time(perLarge), Time(perSmall), Ratio(perLarge, perSmall), scaling.target);
  }

  const std::string input = Input(large);
  table.Row("Peak RSS, full read vs Xerces-C parse", input, Mebibytes(memory.library), Mebibytes(memory.bare),
            Ratio(memory.library, memory.bare), 0);
  const long idle = memory.idle;
  // Both peaks must exceed a known idle size, or the subtraction would give meaningless values.
  // With idle 8000, bare 28000 and library 38000 KiB, the net ratio is 30000 / 20000 = 1.5, where
  // the gross one is about 1.36.
  const bool net = idle > 0 && memory.library > idle && memory.bare > idle;
  table.Row("Peak RSS above an idle process (" + Mebibytes(idle) + ")", input,
            net ? Mebibytes(memory.library - idle) : "n/a", net ? Mebibytes(memory.bare - idle) : "n/a",
            net ? Ratio(memory.library - idle, memory.bare - idle) : -1, 0);

  ListRows(table, lists);
  if (tools) ToolRows(table, inputs, memory);

  // A single input whose files differ turns the answer to "NO".
  bool same = true;
  for (const KInput& in : inputs) same = same && in.bareWritesSameBytes;
  std::printf("\nXerces-C's rebuild writes byte-identical files to the reader's: %s\n", same ? "yes" : "NO");
  std::printf("Ratios are medians of per-round ratios; in each round both sides ran back to back.\n");
}

}  // namespace kbench
