// What each side of the foundation does with the system's files, once the checks every side shares
// (CFilePort.cpp, KFiles.cpp) have passed: no null path or data reaches these.
#pragma once

#include <cstddef>
#include <cstdio>

namespace ruvo {

/// A descriptor open on `path` for writing (created with mode 0600, or truncated) or for reading, or -1.
/// `shared` false keeps others from opening the file while it is open, where the system can.
int SystemOpenPort(const char16_t* path, bool write, bool shared);
/// Writes all `size` bytes, more than 0; false when the system fails.
bool SystemWritePort(int fd, const char* data, std::size_t size);
/// Closes the descriptor; false when the system reports an error.
bool SystemClosePort(int fd);
/// Deletes the file; never allocates or throws, so that clean-up can always call it.
bool SystemDeleteFile(const char16_t* path) noexcept;
/// The system's fopen on the path; null on failure.
std::FILE* SystemOpenCFile(const char16_t* path, const char* mode);
/// Sets permission bits as far as the system has them; false on failure.
bool SystemChmod(const char16_t* path, int mode);

}  // namespace ruvo
