// Temporary files, file deletion and C file streams on UTF-16 paths.
#pragma once

#include <cstdio>
#include <string>

#include "KExportFoundation.h"
#include "KResult.h"
#include "mirelcore/mirelcore.h"

namespace ruvo {

/// The current user's private temporary folder, ending in a separator: "kestrune-<uid>" under TMPDIR
/// (when absolute) or /tmp, created with mode 0700 when missing. TMPDIR gives way to /tmp when it, or a
/// folder above it, could be changed by another user (owned by one, or writable by others without the
/// sticky bit), since such a user could swap what the path names. A folder of the shared name is never
/// used when it is a symlink, not a folder, owned by someone else or writable by others (wider read bits
/// are taken back); this process then uses "kestrune-<uid>-<pid>-<random>" of its own, removed at exit.
/// Everything is checked and made through descriptors. Nothing judges another process's files alive or
/// dead: what is left in the folder stays, as with any system's temporary folder. Empty when no folder
/// can be had.
RUVOFOUNDATION_API mirel::KWString RuvoGetTempFolder();

/// Creates a new, empty file (mode 0600) named "ktmp-<random>" in RuvoGetTempFolder(), exclusively, and
/// returns its full path; empty on failure. The caller deletes it.
RUVOFOUNDATION_API mirel::KWString RuvoGetTempFileName();

/// Deletes a file; ErrorInvalidPointer for a null path, ErrorFailure when it cannot. Never allocates or
/// throws, so that clean-up can always call it.
RUVOFOUNDATION_API Kestrune::KResult RuvoDeleteFile(const char16_t* path) noexcept;

/// fopen on a UTF-16 path; null on failure.
RUVOFOUNDATION_API std::FILE* OpenAsCFile(const char16_t* path, const char* mode);

/// fclose; ErrorInvalidPointer for null, ErrorFailure when closing reports an error.
RUVOFOUNDATION_API Kestrune::KResult CloseCFile(std::FILE* file);

/// Sets permission bits on a UTF-16 path (the _wchmod of the C run-time); 0 on success, -1 on failure.
RUVOFOUNDATION_API int KWChmod(const char16_t* path, int mode);

/// A UTF-16 path in the 8-bit form the operating system takes (UTF-8 here); empty for a null path or
/// one with a lone surrogate, so that such a path names no file.
RUVOFOUNDATION_API std::string KNativePath(const char16_t* path);

#if defined(_WIN32)
/// A UTF-16 path as Win32's wide functions take it at any length: as it is when short enough, else made
/// absolute in the `\\?\` form, which lifts MAX_PATH. Empty for a null or empty path, one with a lone
/// surrogate, or one that cannot be made absolute.
RUVOFOUNDATION_API std::wstring KWin32Path(const char16_t* path);
#endif

}  // namespace ruvo
