// Reading every section of a loaded preset through the interfaces, as a host that wants all of it
// would; shared by the stress and fault tests and the fuzzers, so it links nothing but the plug-in.
#pragma once

#include <cstdint>
#include <string>

#include "IKPresetFileParser4.h"
#include "ruvoproperties/CKPropertyVault.h"

namespace ktest {

/// What one walk saw: how many operations it made and how many of them failed.
struct KWalkTally {
  std::uint32_t operations = 0;
  std::uint32_t failures = 0;
  std::uint32_t properties = 0;  ///< property objects found in the vaults handed out
  std::u16string text;           ///< every result, number and string read, in order, for comparing walks
};

/// A vault as text: its version, then each property's name, identifier, type, size and saved data.
std::u16string DescribeVault(Kestrune::CKPropertyVault& vault);

/// Calls every getter on every section, stream, target, pre-filter and command the counts report, plus
/// one index past each end; destroys every vault it receives. Counts above `limit` are cut to `limit`
/// so that a hostile count cannot make the walk run for ever.
KWalkTally WalkPreset(Kestrune::IKPresetFileParser4& reader, std::uint32_t limit = 64);

}  // namespace ktest
