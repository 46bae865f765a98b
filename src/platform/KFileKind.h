// What a path names, for the callers that must refuse anything but a regular file before reading it.
#pragma once

#include <string>

namespace Kestrune {

enum class KFileKind {
  kMissing,    ///< nothing by that name, or it cannot be looked at
  kRegular,    ///< a regular file
  kFolder,     ///< a folder
  kPipe,       ///< a FIFO
  kCharacter,  ///< a character device (a terminal, /dev/null)
  kBlock,      ///< a block device
  kSocket,     ///< a socket
  kOther,      ///< anything else
};

/// The kind of file `path` names, links followed; `error` gets the errno value when it is kMissing.
KFileKind KKindOfFile(const char16_t* path, int* error = nullptr);
/// The same for a path in the 8-bit form of a command line (UTF-8 on Windows).
KFileKind KKindOfFile(const std::string& path, int* error = nullptr);

}  // namespace Kestrune
