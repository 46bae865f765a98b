/// \file
/// Result codes shared by every interface of the plug-in and its host.
#pragma once

#include <cstdint>

namespace Kestrune {

/// A 32-bit result code: 0 is success, the top bit marks a failure, 0x4... codes are informational.
using KResult = std::uint32_t;

/// True for success and informational codes.
constexpr bool Succeeded(KResult r) noexcept { return (r & 0x80000000u) == 0; }
/// True when the top bit is set.
constexpr bool Failed(KResult r) noexcept { return (r & 0x80000000u) != 0; }

/// Success: the operation did what it says and any out value is set.
constexpr KResult ResultOk = 0;
/// Success with nothing handed out: QueryInterface, the object does not answer that identifier.
constexpr KResult InfoNoInterface = 0x400D0001;
/// Success with nothing handed out: a filter-settings getter, the FilterSettings element lacks that setting.
constexpr KResult InfoNotFound = 0x400E0005;
/// Success with nothing handed out: GetTargetCodecProperties, no codec entry of the requested media kind.
constexpr KResult InfoNoMatch = 0x4005000A;
/// A required pointer argument is null (which operations use it rather than ErrorNullArgument: \ref results).
constexpr KResult ErrorInvalidPointer = 0xC0080001;
/// An index or media kind names no entry of the preset.
constexpr KResult ErrorBadIndex = 0xC0080002;
/// A required pointer argument is null; from the entry-ID getters, also an index that names no entry.
constexpr KResult ErrorNullArgument = 0xC0080003;
/// Anything else: no document, a missing section or element, a value that cannot be read or taken.
constexpr KResult ErrorFailure = 0xC00B0002;
/// A load: the file or text does not parse, has no root element, or the path names no regular file.
constexpr KResult ErrorLoadFailed = 0xC0060002;
/// GetTargetCodecProperties: the target holds nothing besides its own vault.
constexpr KResult ErrorNotFound = 0xC0060005;
/// LoadPresetFromBuffer failed for a reason other than the text; the host's file library: a file cannot be
/// created.
constexpr KResult ErrorFileCreate = 0xC00C0001;
/// Memory ran out, or a value could not be copied.
constexpr KResult ErrorOutOfMemory = 0xC0010001;
}  // namespace Kestrune
