// A benchmark reporter that shows progress and keeps errors; the times are kept by the paired rounds.
#pragma once

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace kbench {

/// Shows progress on standard error and keeps the errors of benchmarks that stopped with one; the
/// summary takes its times from KPairedRuns, which times each side of a round on its own.
class KCollector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;

  /// The error messages of benchmarks that stopped with an error.
  const std::vector<std::string>& errors() const { return m_errors; }

 private:
  std::vector<std::string> m_errors;
};

}  // namespace kbench
