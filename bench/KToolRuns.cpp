// Processes for the tool rows.
#include "KToolRuns.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <iostream>

#include "KPeakMemory.h"

#ifdef KXML_BENCH_KPRESET
#include "json/json_codec.h"
#include "plugin/implied_sizes.h"
#include "plugin/plugin_host.h"
#include "plugin/preset_file.h"
#include "text/show_text.h"
#endif

// Runs commands as processes of their own and reports either their success or their peak memory.
// RunQuietly spawns a command and waits for it, so a timed round covers the whole process. For
// memory, CommandPeakKiB starts this program again; there RunToolChild forks, executes the command
// and prints the peak the kernel reports, which NumberFromChild reads back. RunToolChild also
// serves as the baseline that prints show or json text through the library.
extern char** environ;

namespace kbench {

namespace {

// The result points into the strings of `argv`, which must outlive it and stay unchanged.
std::vector<char*> Arguments(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (const std::string& argument : argv) out.push_back(const_cast<char*>(argument.c_str()));
  out.push_back(nullptr);
  return out;
}

// Spawns `argv` with standard output and error on /dev/null; the child's id, or -1.
pid_t Spawn(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args = Arguments(argv);
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : -1;
}

}  // namespace

bool RunQuietly(const std::vector<std::string>& argv, int worst) {
  const pid_t child = Spawn(argv);
  int status = 0;
  // The test for a real child comes first, because waitpid with -1 would wait for any child of
  // this process.
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) <= worst;
}

long CommandPeakKiB(const std::string& self, const std::vector<std::string>& argv) {
  std::vector<std::string> child = {self, std::string(kToolSwitch) + "peak"};
  child.insert(child.end(), argv.begin(), argv.end());
  return NumberFromChild(child);
}

int RunToolChild(const std::string& argument, const std::vector<std::string>& rest) {
  if (argument == "peak") {
    // This process is small and forks a copy of itself for the command: the kernel's peak of the
    // command is then the command's own (a spawn that shares the parent's memory would report the
    // parent's).
    std::vector<char*> args = Arguments(rest);
    const pid_t child = ::fork();
    // If the command cannot be executed, the copy leaves with 127, which the parent below treats
    // as failure. _exit keeps it from flushing output buffers copied from the parent.
    if (child == 0) {
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // wait4 reports the usage of this one child. Any status but 0 fails here, as there is no
    // allowance like `worst` in RunQuietly.
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
      return 1;
    // Linux gives ru_maxrss in KiB, so the number needs no conversion.
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
  }
#ifdef KXML_BENCH_KPRESET
  if ((argument == "show-text" || argument == "json-text") && rest.size() == 1) {
    try {
      const kpreset::PluginHost host;
      kpreset::Preset preset = kpreset::LoadPreset(host, rest[0]);
      if (argument == "show-text") {
        std::cout << rest[0] << "\n" << kpreset::ShowText(preset);
      } else {
        kpreset::OmitDerivedSizes(preset, host.services());
        std::cout << kpreset::PresetToJson(preset);
      }
      // Flushing here turns a failed write into status 1 instead of losing it at exit.
      return std::cout.flush() ? 0 : 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }
#endif
  return -1;
}

std::string KpresetPath() {
#ifdef KXML_BENCH_KPRESET
  return KXML_BENCH_KPRESET;
#else
  return {};
#endif
}

}  // namespace kbench
