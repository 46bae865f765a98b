// What every kpreset test opens with: running the built tool (the programs declared KPRESET define
// KPRESET_PATH and KPRESET_EXAMPLES_DIR), and the helpers and names those tests share. They write
// their cases inside namespace ktest.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ktest/KFileTesting.h"
#include "ktest/KProcess.h"
#include "ktest/KTestPaths.h"
#include "ktest/KTestReader.h"

namespace ktest {

namespace fs = std::filesystem;
/// kpreset's JSON form keeps its keys in order.
using Json = nlohmann::ordered_json;

/// Runs kpreset with `args`. A sanitizer's report fails the test even where the command is expected to
/// fail anyway.
inline ProcessResult Kpreset(const std::vector<std::string>& args, const ProcessStreams& streams = {}) {
  ProcessResult run = RunProcess(KPRESET_PATH, args, streams);
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("runtime error:"), std::string::npos) << run.err;
  return run;
}

#if !defined(_WIN32)
/// Runs a bash script in which "$K" is the tool: pipes, redirections and process substitutions.
inline ProcessResult KpresetScript(const std::string& script) {
  ProcessResult run = RunProcess("/bin/bash", {"-c", "K=\"$0\"; " + script, KPRESET_PATH});
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
  return run;
}
#endif

/// A bundled example: ExampleFile("web-video", ".kpreset").
inline std::string ExampleFile(const std::string& name, const std::string& extension) {
  return std::string(KPRESET_EXAMPLES_DIR) + "/" + name + extension;
}

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

/// A text quoted for bash.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace ktest
