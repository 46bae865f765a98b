// Reading what a descriptor holds to its end, within a limit.
#pragma once

#include <cstdint>
#include <string>

namespace Kestrune {

/// Reads the open descriptor `fd` from where it stands to its end into `bytes`; 0, EFBIG as soon as it
/// holds more than `limit` bytes (a regular file that large is refused unread), or the errno value.
int KReadDescriptor(int fd, std::string& bytes, std::uint64_t limit);

}  // namespace Kestrune
