// kpreset against its baselines, each side a process of its own: check against `xmllint --noout` on the
// same files, show and json against a library load with the same printing, and the peak memory of show
// against the library's own full read. Built only with the tool (KXML_BENCH_KPRESET).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kbench {

/// check and xmllint each read this many files, copies of the two smallest presets in turn.
constexpr std::size_t kCheckedFiles = 1000;
/// show, json and check of one file run on the presets of this many properties and more.
constexpr std::size_t kToolRowsFrom = 1000;

/// The command-line switch that makes this program run one tool child (RunToolChild).
constexpr const char* kToolSwitch = "--kxml-tool=";

/// Runs `argv` (argv[0] searched on PATH) with its output thrown away; true when it exits with a status
/// of at most `worst` (check says 1 for a file with findings, which is work done all the same).
bool RunQuietly(const std::vector<std::string>& argv, int worst = 0);

/// The peak resident size in KiB of `argv` run from a fresh child of this program (so that none of this
/// process's memory counts), or -1.
long CommandPeakKiB(const std::string& self, const std::vector<std::string>& argv);

/// The child's side of CommandPeakKiB and of the baselines: "peak" runs the rest of the arguments and
/// prints their peak; "show-text" and "json-text" load `path` through the library as kpreset does and
/// print its show or json text, without anything else kpreset does. Returns the exit status, or -1 for
/// an argument that is none of these.
int RunToolChild(const std::string& argument, const std::vector<std::string>& rest);

/// The path of the kpreset the benchmarks were built with; empty when they were built without it.
std::string KpresetPath();

}  // namespace kbench
