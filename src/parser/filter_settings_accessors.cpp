// Deinterlace, crop and video-emulation settings.
// Placeholder: every operation fails until this area is implemented.
#include "parser/CKXercesPresetFileParser.h"

namespace Kestrune {

KResult CKXercesPresetFileParser::SetDeinterlace(std::uint8_t) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetDeinterlace(std::uint8_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetCrop(std::uint8_t, const KCropRect*, std::uint8_t) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetCrop(std::uint8_t*, KCropRect*, std::uint8_t*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SetEmulateVideo(std::uint8_t) { return ErrorFailure; }
KResult CKXercesPresetFileParser::GetEmulateVideo(std::uint8_t*) { return ErrorFailure; }

}  // namespace Kestrune
