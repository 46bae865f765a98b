// Collecting benchmark times.
#include "KCollector.h"

#include <cstdio>

namespace kbench {

namespace {

double ToNanoseconds(const benchmark::BenchmarkReporter::Run& run) {
  return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
}

}  // namespace

bool KCollector::ReportContext(const Context&) { return true; }

void KCollector::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    const std::string& name = run.run_name.function_name;
    if (run.error_occurred) {
      m_errors.push_back(name + ": " + run.error_message);
      continue;
    }
    Times& times = m_times[name];
    if (run.run_type == Run::RT_Aggregate) {
      if (run.aggregate_name == "median") times.median = ToNanoseconds(run);
    } else {
      times.sum += ToNanoseconds(run);
      ++times.runs;
    }
  }
  if (!runs.empty()) std::fprintf(stderr, "  done: %s\n", runs.front().run_name.function_name.c_str());
}

double KCollector::Nanoseconds(const std::string& name) const {
  const auto found = m_times.find(name);
  if (found == m_times.end()) return -1;
  if (found->second.median >= 0) return found->second.median;
  return found->second.runs > 0 ? found->second.sum / found->second.runs : -1;
}

}  // namespace kbench
