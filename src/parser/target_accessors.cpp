// Muxer targets.
// Placeholder: every operation fails until this area is implemented.
#include "parser/CKXercesPresetFileParser.h"

namespace Kestrune {

KResult CKXercesPresetFileParser::GetTargetCount(std::int32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetTargetNameAndID(std::uint32_t, std::int32_t*, char16_t*, std::uint32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::AddTarget(std::int32_t, const char16_t*) { return ErrorFailure; }

}  // namespace Kestrune
