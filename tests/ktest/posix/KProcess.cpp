// Child processes: programs started with posix_spawn, their output sent to files so that a chatty child can
// never block on a full pipe while the test waits for it; and forked children that run a piece of a test.
#include "ktest/KProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "ktest/KTestReader.h"

extern char** environ;

namespace ktest {

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessStreams& streams) {
  // Holds the output files the caller did not name, and must live until they are read back below.
  // Output sent to a caller's file or terminal is not copied into the result.
  TempDir capture;
  const std::string& errorTerminal = streams.errorTerminal;
  const std::string outPath = streams.output.empty() ? capture.File("stdout") : streams.output;
  const std::string errPath = errorTerminal.empty() ? capture.File("stderr") : errorTerminal;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // A terminal is neither created nor truncated, and O_NOCTTY keeps it from becoming the child's
  // controlling terminal.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   errorTerminal.empty() ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY | O_NOCTTY,
                                   0600);

  std::vector<std::string> storage;
  storage.push_back(program);
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer into `storage`, so it must be complete before this loop and unchanged until
  // the spawn.
  for (auto& arg : storage) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);

  int status = 0;
  // A signal can interrupt the wait; without the retry, status would still be 0 and read as a
  // clean exit.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ProcessResult result;
  // Death by a signal is told as 128 plus its number, as shells do: SIGKILL, 9, gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (streams.output.empty()) result.out = ReadFile(outPath);
  if (errorTerminal.empty()) result.err = ReadFile(errPath);
  return result;
}

std::string OwnProgram() { return "/proc/self/exe"; }

void SetEnvironment(const char* name, const char* value) {
  if (value != nullptr)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

int RunInChild(const std::function<int()>& body) {
  // fork copies unflushed stdio buffers, and the child's own flush would print their content a
  // second time.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    int status = 100;
    try {
      status = body();
    } catch (...) {
      // An exception must not leave this block, or the child would go on running the parent's test
      // code.
      status = 101;
    }
    // _exit runs no exit handlers and flushes nothing, so the child's output is written here.
    std::fflush(nullptr);
    ::_exit(status);
  }
  int status = 0;
  if (child < 0) return -1;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool BecomeUser(uid_t uid) {
  const gid_t group = static_cast<gid_t>(uid);
  // The order matters: after setuid the process may no longer change its groups. An ordinary user
  // cannot undo this, so it belongs in a forked child.
  return ::setgroups(0, nullptr) == 0 && ::setgid(group) == 0 && ::setuid(uid) == 0 && ::geteuid() == uid;
}

PseudoTerminal::PseudoTerminal() {
  m_master = posix_openpt(O_RDWR | O_NOCTTY);
  // The device side can be opened only after both calls succeed.
  if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
    throw std::runtime_error("no pseudo-terminal");
  m_device = ptsname(m_master);
}

PseudoTerminal::~PseudoTerminal() {
  if (m_master >= 0) close(m_master);
}

std::string PseudoTerminal::Drain() {
  std::string text;
  char buffer[4096];
  pollfd ready{m_master, POLLIN, 0};
  // The zero timeout takes what is already there without waiting, so output written later needs
  // another call.
  while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0) {
    const ssize_t got = read(m_master, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace ktest
