// Paired rounds: the two sides' times of each round and their medians.
#include "KPairedRuns.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <benchmark/benchmark.h>

namespace kbench {

namespace {

// Times two functions side by side and boils the rounds down to medians. RegisterPair registers a
// benchmark whose loop runs both functions once per round and stores their times under the
// benchmark's name; PairedResult reads them after the run. The two vectors grow together, so equal
// indexes belong to one round.
struct Rounds {
  std::vector<double> side;
  std::vector<double> baseline;
};

std::map<std::string, Rounds>& AllRounds() {
  static std::map<std::string, Rounds> rounds;
  return rounds;
}

// Takes a copy, since sorting the caller's vector would break the pairing of rounds. An even count
// averages the middle two: 1, 2, 3, 10 gives 2.5. No values give -1.
double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double TimeNs(const std::function<bool()>& run, bool& ok) {
  const auto start = std::chrono::steady_clock::now();
  // run() stands first so that it is executed even when ok is already false.
  ok = run() && ok;
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void RegisterPair(const std::string& name, std::function<bool()> side, std::function<bool()> baseline,
                  int repetitions, double minSeconds) {
  benchmark::RegisterBenchmark(
      name.c_str(),
      [name, side = std::move(side), baseline = std::move(baseline)](benchmark::State& state) {
        // The library calls this function several times, and the rounds of all calls gather here.
        // A map's elements do not move, so the reference stays good.
        Rounds& rounds = AllRounds()[name];
        bool ok = true;
        for (auto _ : state) {
          // Whichever runs second finds caches warmed by the first; alternating
          // spreads that over both.
          double sideNs, baselineNs;
          // Round 0 runs the side first, round 1 the baseline, and the alternation carries on
          // across calls.
          if (rounds.side.size() % 2 == 0) {
            sideNs = TimeNs(side, ok);
            baselineNs = TimeNs(baseline, ok);
          } else {
            baselineNs = TimeNs(baseline, ok);
            sideNs = TimeNs(side, ok);
          }
          // Tested before the times are stored, so a failed round leaves none.
          if (!ok) {
            state.SkipWithError("a side failed");
            break;
          }
          rounds.side.push_back(sideNs);
          rounds.baseline.push_back(baselineNs);
        }
      })
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(repetitions)
      ->ReportAggregatesOnly(true)
      ->MinTime(minSeconds);
}

KPairedResult PairedResult(const std::string& name) {
  const auto found = AllRounds().find(name);
  KPairedResult result;
  if (found == AllRounds().end() || found->second.side.empty()) return result;
  const Rounds& rounds = found->second;
  std::vector<double> ratios;
  // Ratios are taken per round, so a slow spell that hits both halves largely cancels out. Times
  // 10, 30, 20 against 10, 10, 40 give ratios 1, 3, 0.5 and a median of 1, while the medians alone
  // would give 20 / 10 = 2.
  for (std::size_t i = 0; i < rounds.side.size(); ++i) ratios.push_back(rounds.side[i] / rounds.baseline[i]);
  result.sideNs = Median(rounds.side);
  result.baselineNs = Median(rounds.baseline);
  result.ratio = Median(ratios);
  result.rounds = ratios.size();
  return result;
}

}  // namespace kbench
