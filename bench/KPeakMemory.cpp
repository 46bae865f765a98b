// Child processes for the peak-memory measurement.
#include "KPeakMemory.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vector>

#include <xercesc/util/PlatformUtils.hpp>

#include "KBareXerces.h"
#include "KBenchInputs.h"
#include "KBenchPreset.h"
#include "KFullRead.h"
#include "ruvoproperties/ruvoproperties.h"

// Measures the peak memory of one piece of preset work by doing it in a fresh child process, which
// hands its result back as a number on a pipe. On the parent's side, ChildPeakKiB builds the
// command line, and NumberFromChild spawns it, reads its standard output to the end and then reaps
// it. On the child's side, RunChildWork does the named work and prints its own high-water mark.
// The number is parsed from the start of the output, so the work must print nothing before it.
extern char** environ;

namespace kbench {

namespace {

// Each name must equal a string that DoWork tests for; otherwise the child exits with 1 and the
// parent gets -1.
const char* WorkName(KChildWork work) {
  switch (work) {
    case KChildWork::Idle:
      return "idle";
    case KChildWork::BareParse:
      return "bare";
    case KChildWork::FullRead:
      return "library";
  }
  return "";
}

// The high-water mark of this process's resident size. Unlike the resource usage a parent sees, it
// starts afresh at exec, so the memory of the spawning process does not count.
long OwnPeakKiB() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  long peak = -1;
  char line[256];
  // strtol skips the blanks after the label and stops at the unit, so "VmHWM:   5120 kB" gives
  // 5120. Without such a line the peak stays -1.
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::strtol(line + 6, nullptr, 10);
  std::fclose(status);
  return peak;
}

bool FullRead(const std::u16string& path) {
  auto* services = new Kestrune::CKServicesRegistry();
  bool ok = false;
  {
    // The block destroys the reader and the vaults before the registry behind them is released.
    auto reader = NewReader(services);
    if (reader && reader->LoadPresetFile(path.c_str()) == Kestrune::ResultOk) {
      const KReadPreset read = ReadWholePreset(*reader.Get());
      // A preset that loads but yields no properties counts as a failure, so an empty read cannot
      // pass for a small peak.
      ok = read.firstFailure == Kestrune::ResultOk && read.properties > 0;
    }
  }
  services->Release();
  return ok;
}

// For profiling the build side on its own: the vaults of `properties` properties, built and saved.
bool BuildAndSave(std::size_t properties, const std::u16string& path) {
  auto* services = new Kestrune::CKServicesRegistry();
  bool ok = false;
  {
    const KPresetVaults vaults = MakePresetVaults(properties, services);
    auto reader = NewReader(services);
    ok = reader && BuildPreset(*reader.Get(), vaults) == Kestrune::ResultOk &&
         reader->SavePresetFile(path.c_str()) == Kestrune::ResultOk;
  }
  services->Release();
  return ok;
}

// The Xerces-C counterpart: the saved file's tree rebuilt with DOM calls and serialized beside it.
bool BareBuildAndSerialize(const std::u16string& path) {
  const KDocumentRecipe recipe = KDocumentRecipe::FromFile(path.c_str());
  if (recipe.empty()) return false;
  xercesc::DOMDocument* document = recipe.Build();
  const bool written = BareSerialize(*document, (path + u".bare").c_str());
  document->release();
  return written;
}

bool DoWork(const std::string& work, const std::string& path) {
  const std::u16string widePath = Widen(path);
  if (work == "idle") return true;
  if (work == "bare") return KBareParse(widePath.c_str()).document() != nullptr;
  if (work == "library") return FullRead(widePath);
  // Matches the prefix at position 0 only: "build:5000" builds 5000 properties.
  if (work.rfind("build:", 0) == 0)
    return BuildAndSave(std::strtoul(work.c_str() + 6, nullptr, 10), widePath);
  if (work == "bare-build") return BareBuildAndSerialize(widePath);
  return false;
}

}  // namespace

long ChildPeakKiB(const std::string& self, KChildWork work, const std::string& path) {
  return NumberFromChild({self, std::string(kChildSwitch) + WorkName(work), path});
}

long NumberFromChild(const std::vector<std::string>& command) {
  // The pointers refer to the strings in `command`, which must stay unchanged until the spawn; the
  // null pointer ends the list.
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int channel[2];
  if (::pipe(channel) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, channel[0]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(channel[1]);
  // The parent's own write end has to be closed by now: read reports the end only when no writer
  // is left.
  std::string report;
  char buffer[64];
  // The pipe is drained before waitpid, so a child that prints more than the pipe holds cannot
  // block for ever.
  for (ssize_t got; spawned == 0 && (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(got));
  ::close(channel[0]);
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return report.empty() ? -1 : std::strtol(report.c_str(), nullptr, 10);
}

int RunChildWork(const std::string& argument, const std::string& path) {
  xercesc::XMLPlatformUtils::Initialize();
  const bool ok = DoWork(argument, path);
  xercesc::XMLPlatformUtils::Terminate();
  // The mark never falls when memory is freed, so reading it after Terminate still gives the peak
  // of the work.
  const long peak = OwnPeakKiB();
  if (!ok || peak < 0) return 1;
  std::printf("%ld\n", peak);
  return 0;
}

}  // namespace kbench
