// What the user names as input: a file, a pipe or process substitution, or `-` for standard input.
#pragma once

#include <cstdint>
#include <string>

namespace kpreset {

/// The name that stands for standard input and output on the command line.
constexpr const char* kStandardStream = "-";

/// Inputs larger than this are refused (exit 2) unless --max-input-size raises it: a preset is a few
/// kilobytes, and a device that never ends (/dev/zero) would otherwise fill the memory.
constexpr std::uint64_t kDefaultInputLimit = 1ull << 30;
/// Sets the limit for the rest of the run.
void SetInputLimit(std::uint64_t bytes);
/// A size as the user writes it: digits and an optional binary unit (K, M, G, T, or KiB ... TiB);
/// false for anything else or 0.
bool ParseSize(const std::string& text, std::uint64_t& bytes);
/// A size for messages: "1 GiB", "1536 KiB", "1000 bytes".
std::string SizeText(std::uint64_t bytes);

/// The descriptor a path names in the process's own descriptor table (/dev/stdin, /dev/fd/N, ...), or
/// -1: such a path stands for what the descriptor is open on (Kestrune::KOwnDescriptor).
int OwnDescriptor(const std::string& path);

/// Throws the ToolError of an input over the limit (exit 2) when the regular file `path` is larger; for
/// a file the plug-in reads itself.
void RequireWithinInputLimit(const std::string& path);

/// How `path` is named in messages: "standard input" for `-`, the path itself otherwise.
std::string InputName(const std::string& path);
/// True for input that can be read only once, front to back: standard input, a pipe, a process
/// substitution, a character device. Such input is read to memory; a regular file is read where it is.
bool IsStreamInput(const std::string& path);
/// The whole content of the input; throws ToolError naming the input and the reason. Input that can be
/// read only once gives the same bytes each time it is asked for. Safe to call from several threads.
std::string ReadInput(const std::string& path);

}  // namespace kpreset
