// The header's text attributes and custom entries.
// Placeholder: every operation fails until this area is implemented.
#include "parser/CKXercesPresetFileParser.h"

namespace Kestrune {

KResult CKXercesPresetFileParser::GetPresetName(char16_t*, std::uint32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetPresetName(const char16_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetPresetComments(char16_t*, std::uint32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetPresetComments(const char16_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetWriterFormatName(char16_t*, std::uint32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetWriterFormatName(const char16_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetFourCC(char16_t*, std::uint32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetFourCC(const char16_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetPresetVersion(char16_t*, std::uint32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetPresetVersion(const char16_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetCustomData(KCustomData**, std::uint32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetCustomData(const KCustomData*, std::uint32_t) { return ErrorFailure; }

}  // namespace Kestrune
