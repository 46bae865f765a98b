// Result codes shared by every interface of the plug-in and its host.
#pragma once

#include <cstdint>

namespace Kestrune {

/// A 32-bit result code: 0 is success, the top bit marks a failure, 0x4... codes are informational.
using KResult = std::uint32_t;

/// True for success and informational codes.
constexpr bool Succeeded(KResult r) noexcept { return (r & 0x80000000u) == 0; }
/// True when the top bit is set.
constexpr bool Failed(KResult r) noexcept { return (r & 0x80000000u) != 0; }

constexpr KResult ResultOk = 0;
constexpr KResult InfoNoInterface = 0x400D0001;  ///< QueryInterface: identifier not answered.
constexpr KResult InfoNotFound = 0x400E0005;     ///< A filter setting is not present.
constexpr KResult InfoNoMatch = 0x4005000A;      ///< No codec entry of the requested media kind.
constexpr KResult ErrorInvalidPointer = 0xC0080001;
constexpr KResult ErrorBadIndex = 0xC0080002;
constexpr KResult ErrorNullArgument = 0xC0080003;
constexpr KResult ErrorFailure = 0xC00B0002;
constexpr KResult ErrorLoadFailed = 0xC0060002;
constexpr KResult ErrorNotFound = 0xC0060005;
constexpr KResult ErrorFileCreate = 0xC00C0001;
constexpr KResult ErrorOutOfMemory = 0xC0010001;

}  // namespace Kestrune
