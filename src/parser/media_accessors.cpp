// Media streams and their codec names.
// Placeholder: every operation fails until this area is implemented.
#include "parser/CKXercesPresetFileParser.h"

namespace Kestrune {

KResult CKXercesPresetFileParser::GetMediaCount(std::uint32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::AddMediaEntries(std::uint32_t) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetMediaFormat(std::uint32_t, std::int32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetMediaFormat(std::uint32_t, std::int32_t) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetCodecName(std::int32_t, char16_t*, std::uint32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetCodecName(std::int32_t, const char16_t*) { return ErrorFailure; }

}  // namespace Kestrune
