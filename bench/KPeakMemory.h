// Peak memory of one read, measured in a child process of its own so that nothing else counts.
#pragma once

#include <string>
#include <vector>

namespace kbench {

/// What a child process does before it ends: start the XML library only, parse with Xerces-C alone, or
/// load with the reader and call every getter, keeping the vaults.
enum class KChildWork { Idle, BareParse, FullRead };

/// The command-line switch that makes this program run one child's work.
constexpr const char* kChildSwitch = "--kxml-child=";

/// Runs this program (`self`) as a child doing `work` on `path`; its peak resident size in KiB, or -1
/// when the child could not run or failed.
long ChildPeakKiB(const std::string& self, KChildWork work, const std::string& path);
/// Runs `argv` (argv[0] a path) and reads the number it prints; -1 when it could not run or failed.
long NumberFromChild(const std::vector<std::string>& argv);

/// The child's side: `argument` is what follows kChildSwitch, one of the works above ("idle", "bare",
/// "library") or, for profiling one side on its own, "build:<n>" (build and save a preset of n properties
/// to `path`) and "bare-build" (rebuild the file at `path` with DOM calls and serialize it beside it).
/// Prints the peak resident size in KiB and returns the process exit status.
int RunChildWork(const std::string& argument, const std::string& path);

}  // namespace kbench
