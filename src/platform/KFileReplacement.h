// The file replacement of the platform this is built for. Both sides have the same public members and
// keep the same promises, each with its own system's means.
#pragma once

#if defined(_WIN32)
#include "platform/windows/KFileReplacement.h"
#else
#include "platform/posix/KFileReplacement.h"
#endif

#include <cstddef>
#include <string>

namespace Kestrune {

/// Replaces the file `path` (the 8-bit form the command line gives: UTF-8 on Windows) with `size` bytes
/// from `data`, as KFileReplacement does. 0 on success, else the errno value of KFileReplacement::Error;
/// the target is then untouched.
int KReplaceFile(const std::string& path, const void* data, std::size_t size);

}  // namespace Kestrune
