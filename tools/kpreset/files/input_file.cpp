// Input is read through the platform layer, so that a pipe or a terminal is read like any file and a path
// reaches its file as a save reaches it.
#include "files/input_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "command_line/tool_error.h"
#include "platform/KFileIO.h"

namespace kpreset {
namespace {

std::uint64_t g_inputLimit = kDefaultInputLimit;

[[noreturn]] void Fail(const std::string& path, const std::string& reason, int exitCode = kExitFailure) {
  throw ToolError("cannot read " + InputName(path) + ": " + reason, exitCode);
}

[[noreturn]] void FailTooLarge(const std::string& path) {
  Fail(path,
       "it is larger than the input limit of " + SizeText(g_inputLimit) +
           " (a preset is a few kilobytes; --max-input-size raises the limit)",
       kExitUnreadable);
}

std::string ReadPath(const std::string& path) {
  std::string bytes;
  Kestrune::KPathReport report;
  const int error = path == kStandardStream ? Kestrune::KReadStandardInput(bytes, g_inputLimit)
                                            : Kestrune::KReadInput(path, bytes, g_inputLimit, report);
  if (error == 0) return bytes;
  if (report.kind == Kestrune::KFileKind::kFolder) Fail(path, "it is a folder");
  if (report.kind == Kestrune::KFileKind::kSocket) Fail(path, "it is a socket, not a file");
  if (report.kind == Kestrune::KFileKind::kBlock) Fail(path, "it is a block device, not a file");
  if (error == EFBIG) FailTooLarge(path);
  Fail(path, std::strerror(error));
}

}  // namespace

std::string SizeText(std::uint64_t bytes) {
  static const struct {
    std::uint64_t size;
    const char* unit;
  } kUnits[] = {{1ull << 40, "TiB"}, {1ull << 30, "GiB"}, {1ull << 20, "MiB"}, {1ull << 10, "KiB"}};
  for (const auto& unit : kUnits)
    if (bytes >= unit.size && bytes % unit.size == 0)
      return std::to_string(bytes / unit.size) + " " + unit.unit;
  return std::to_string(bytes) + " bytes";
}

bool ParseSize(const std::string& text, std::uint64_t& bytes) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > 15) return false;
  const std::string unit = text.substr(digits);
  std::uint64_t factor = 0;
  if (unit.empty()) factor = 1;
  if (unit == "K" || unit == "KiB") factor = 1ull << 10;
  if (unit == "M" || unit == "MiB") factor = 1ull << 20;
  if (unit == "G" || unit == "GiB") factor = 1ull << 30;
  if (unit == "T" || unit == "TiB") factor = 1ull << 40;
  const std::uint64_t count = std::stoull(text.substr(0, digits));
  if (factor == 0 || count == 0 || count > UINT64_MAX / factor) return false;
  bytes = count * factor;
  return true;
}

void SetInputLimit(std::uint64_t bytes) { g_inputLimit = bytes; }

void RequireWithinInputLimit(const std::string& path) {
  if (Kestrune::KRegularFileLargerThan(path, g_inputLimit)) FailTooLarge(path);
}

int OwnDescriptor(const std::string& path) { return Kestrune::KOwnDescriptor(path); }

std::string InputName(const std::string& path) { return path == kStandardStream ? "standard input" : path; }

bool IsStreamInput(const std::string& path) {
  return path == kStandardStream || Kestrune::KIsStreamPath(path);
}

std::string ReadInput(const std::string& path) {
  // Input that can be read only once is kept, so that a command may read it again (to load it, and
  // to search it for what the reader cannot reach, which runs beside the load).
  static std::mutex streamsMutex;
  static std::map<std::string, std::string> streamsRead;
  std::unique_lock<std::mutex> lock(streamsMutex);
  const auto kept = streamsRead.find(path);
  if (kept != streamsRead.end()) return kept->second;
  if (!IsStreamInput(path)) {
    lock.unlock();  // a file is read by each caller at its own time
    return ReadPath(path);
  }
  return streamsRead[path] = ReadPath(path);
}

}  // namespace kpreset
