// The `MediaFormat` texts and the media kinds of the interface they stand for.
#pragma once

#include <cstdint>
#include <optional>

#include "KForward.h"

namespace Kestrune {

/// The `MediaFormat` texts of `Media` and `CodecInfo`.
namespace MediaFormatText {
inline constexpr char16_t kAudio[] = u"Audio";
inline constexpr char16_t kVideo[] = u"Video";
/// What a stream added without a kind says until its kind is set.
inline constexpr char16_t kUnknown[] = u"Unknown";
}  // namespace MediaFormatText

/// The media kind a `MediaFormat` text names: exactly "Audio" or "Video"; none for any other text or null.
std::optional<KMediaKind> KindOfFormat(const char16_t* text);

/// The `MediaFormat` text of a kind number: "Audio" for audio, "Video" for video, `otherwise` for any
/// other number.
const char16_t* FormatOfKind(std::int32_t kind, const char16_t* otherwise);

}  // namespace Kestrune
