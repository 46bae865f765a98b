// Progress and errors of the benchmark runs.
#include "KCollector.h"

#include <cstdio>

namespace kbench {

bool KCollector::ReportContext(const Context&) { return true; }

void KCollector::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs)
    if (run.error_occurred) m_errors.push_back(run.run_name.function_name + ": " + run.error_message);
  if (!runs.empty()) std::fprintf(stderr, "  done: %s\n", runs.front().run_name.function_name.c_str());
}

}  // namespace kbench
