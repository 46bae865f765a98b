// Running the built kpreset tool from the tests named test_kpreset*, which define KPRESET_PATH and
// KPRESET_EXAMPLES_DIR.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/KProcess.h"

namespace ktest {

/// Runs kpreset with `args`. A sanitizer's report fails the test even where the command is expected to
/// fail anyway.
inline ProcessResult Kpreset(const std::vector<std::string>& args, const ProcessStreams& streams = {}) {
  ProcessResult run = RunProcess(KPRESET_PATH, args, streams);
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("runtime error:"), std::string::npos) << run.err;
  return run;
}

/// Runs a bash script in which "$K" is the tool: pipes, redirections and process substitutions.
inline ProcessResult KpresetScript(const std::string& script) {
  ProcessResult run = RunProcess("/bin/bash", {"-c", "K=\"$0\"; " + script, KPRESET_PATH});
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
  return run;
}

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
