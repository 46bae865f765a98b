// A benchmark reporter that keeps the times instead of printing them, for the one summary table.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace kbench {

/// Keeps, per registered benchmark name, the median real time per iteration over the repetitions (the
/// mean of the runs when there are no aggregates), and shows progress on standard error.
class KCollector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;

  /// Nanoseconds per iteration of the benchmark registered as `name`; negative when it did not run.
  double Nanoseconds(const std::string& name) const;
  /// The error messages of benchmarks that stopped with an error.
  const std::vector<std::string>& errors() const { return m_errors; }

 private:
  struct Times {
    double median = -1;
    double sum = 0;
    int runs = 0;
  };
  std::map<std::string, Times> m_times;
  std::vector<std::string> m_errors;
};

}  // namespace kbench
