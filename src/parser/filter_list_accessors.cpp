// Pre-filters and post-encode commands.
// Placeholder: every operation fails until this area is implemented.
#include "parser/CKXercesPresetFileParser.h"

namespace Kestrune {

KResult CKXercesPresetFileParser::GetPreFiltersState(std::int32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetPreFilterCount(std::uint32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetPreFilterID(std::uint32_t, std::int32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetPreFilterState(std::uint32_t, std::int32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::ResetPreFilters() { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetPreFiltersState(std::int32_t) { return ErrorFailure; }
KResult CKXercesPresetFileParser::AddPreFilter(std::int32_t, std::int32_t) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetPostEncodeCmdsState(std::int32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetPostEncodeCmdCount(std::uint32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetPostEncodeCmdID(std::uint32_t, std::int32_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::ResetPostEncodeCmds() { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetPostEncodeCmdsState(std::int32_t) { return ErrorFailure; }
KResult CKXercesPresetFileParser::AddPostEncodeCmd(std::int32_t) { return ErrorFailure; }

}  // namespace Kestrune
