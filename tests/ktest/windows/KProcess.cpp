// Child processes on Windows: CreateProcessW with a command line quoted as the C run-time parses it, the
// output sent to files so that a chatty child can never block on a full pipe while the test waits.
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "ktest/KFileTesting.h"
#include "ktest/KProcess.h"
#include "ktest/KTestReader.h"

namespace ktest {

namespace {

std::wstring Wide(const std::string& utf8) { return std::filesystem::u8path(utf8).wstring(); }

// One argument as CommandLineToArgvW reads it back: quoted, with backslashes doubled before a quote.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

HANDLE Inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::string OwnProgram() {
  std::wstring path(32768, L'\0');
  path.resize(::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size())));
  return std::filesystem::path(path).u8string();
}

void SetEnvironment(const char* name, const char* value) { ::SetEnvironmentVariableA(name, value); }

namespace {

// Wine now and then fails to start a process while many start at once (the child dies in its own
// start-up, before running any of its code): a start that fails is tried again a few times.
constexpr int kStartAttempts = 4;

// A child with its standard streams on the given handles; its process handle, the thread's closed.
HANDLE Start(const std::string& program, const std::vector<std::string>& args, HANDLE input, HANDLE output,
             HANDLE error) {
  std::wstring commandLine = Quoted(Wide(program));
  for (const std::string& arg : args) commandLine += L" " + Quoted(Wide(arg));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  PROCESS_INFORMATION process{};
  BOOL started = FALSE;
  DWORD failure = 0;
  for (int attempt = 0; attempt < kStartAttempts && !started; ++attempt) {
    if (attempt > 0) ::Sleep(100 * attempt);
    std::wstring line = commandLine;  // CreateProcessW may write into the command line
    started = ::CreateProcessW(Wide(program).c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &process);
    if (!started) failure = ::GetLastError();
  }
  for (const HANDLE handle : {input, output, error})
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  if (!started)
    throw std::runtime_error("cannot start " + program + " (system error " + std::to_string(failure) + ")");
  ::CloseHandle(process.hThread);
  return process.hProcess;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessStreams& streams) {
  TempDir capture;
  const std::string outPath = streams.output.empty() ? capture.File("stdout") : streams.output;
  const std::string errPath = capture.File("stderr");
  const HANDLE process =
      Start(program, args, Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING),
            Inheritable(Wide(outPath), GENERIC_WRITE, streams.output.empty() ? CREATE_ALWAYS : OPEN_EXISTING),
            Inheritable(Wide(errPath), GENERIC_WRITE, CREATE_ALWAYS));
  ::WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process, &code);
  ::CloseHandle(process);
  ProcessResult result;
  result.exitCode = static_cast<int>(code);
  if (streams.output.empty()) result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

void* StartProcess(const std::string& program, const std::vector<std::string>& args,
                   const std::string& errors) {
  return Start(program, args, Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING),
               Inheritable(L"NUL", GENERIC_WRITE, OPEN_EXISTING),
               errors.empty() ? Inheritable(L"NUL", GENERIC_WRITE, OPEN_EXISTING)
                              : Inheritable(Wide(errors), GENERIC_WRITE, CREATE_ALWAYS));
}

int FinishProcess(void* process, unsigned long milliseconds) {
  DWORD status = 0;
  const bool ended =
      ::WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0 && ::GetExitCodeProcess(process, &status);
  if (!ended) {
    ::TerminateProcess(process, 1);
    ::WaitForSingleObject(process, milliseconds);
  }
  ::CloseHandle(process);
  return ended ? static_cast<int>(status) : -1;
}

}  // namespace ktest
