// Moving property vaults between sections and vault objects.
// Placeholder: every operation fails until this area is implemented.
#include "parser/CKXercesPresetFileParser.h"

namespace Kestrune {

// The parameter is unnamed and never written, so the caller's pointer keeps the value it had
// before the call. Check the result before using or releasing it.
KResult CKXercesPresetFileParser::GetWriterPreferences(CKPropertyVault**) { return ErrorFailure; }
// The vault is not read, stored or reference counted, so ownership stays entirely with the caller,
// and null gets the same answer as a real vault.
KResult CKXercesPresetFileParser::SetWriterPreferences(CKPropertyVault*) { return ErrorFailure; }
// The number is not range checked: 0, -1 and a huge value all return ErrorFailure, so a caller
// cannot find the end of a list from this result.
KResult CKXercesPresetFileParser::GetMediaProperties(std::int32_t, CKPropertyVault**) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetMediaProperties(std::int32_t, CKPropertyVault*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetCodecProperties(std::int32_t, CKPropertyVault**) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetCodecProperties(std::int32_t, CKPropertyVault*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetMuxerProperties(CKPropertyVault**) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetMuxerProperties(CKPropertyVault*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetTargetProperties(std::uint32_t, CKPropertyVault**) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetTargetProperties(std::uint32_t, CKPropertyVault*) { return ErrorFailure; }
// Neither of the two out pointers is set, so both need a defined value before the call.
KResult CKXercesPresetFileParser::GetMetaData(CKPropertyVault**, CKPropertyVault**) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetMetaData(CKPropertyVault*, CKPropertyVault*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetPreFilterProperties(std::uint32_t, CKPropertyVault**) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetPreFilterProperties(std::uint32_t, CKPropertyVault*) { return ErrorFailure; }
// The text buffer and the length behind the std::uint32_t pointer are left as they were too; do
// not size a buffer from that length after ErrorFailure.
KResult CKXercesPresetFileParser::GetTargetCodecProperties(std::uint32_t, std::int32_t, char16_t*, std::uint32_t*, CKPropertyVault**) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetTargetCodecProperties(std::uint32_t, std::int32_t, const char16_t*, CKPropertyVault*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetPostEncodeCmdProperties(std::uint32_t, CKPropertyVault**) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetPostEncodeCmdProperties(std::uint32_t, CKPropertyVault*) { return ErrorFailure; }

}  // namespace Kestrune
