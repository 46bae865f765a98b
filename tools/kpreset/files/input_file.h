// What the user names as input: a file, a pipe or process substitution, or `-` for standard input.
#pragma once

#include <string>

namespace kpreset {

/// The name that stands for standard input and output on the command line.
constexpr const char* kStandardStream = "-";

/// How `path` is named in messages: "standard input" for `-`, the path itself otherwise.
std::string InputName(const std::string& path);
/// True for input that can be read only once, front to back: standard input, a pipe, a process
/// substitution, a character device. Such input is read to memory; a regular file is read where it is.
bool IsStreamInput(const std::string& path);
/// The whole content of the input; throws ToolError naming the input and the reason. Input that can be
/// read only once gives the same bytes each time it is asked for.
std::string ReadInput(const std::string& path);

}  // namespace kpreset
