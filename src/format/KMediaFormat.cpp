// The two directions between `MediaFormat` texts and media kinds.
#include "format/KMediaFormat.h"

#include <string_view>

namespace Kestrune {

std::optional<KMediaKind> KindOfFormat(const char16_t* text) {
  if (text == nullptr) return std::nullopt;
  const std::u16string_view format(text);
  if (format == MediaFormatText::kVideo) return KMediaKind_Video;
  if (format == MediaFormatText::kAudio) return KMediaKind_Audio;
  return std::nullopt;
}

const char16_t* FormatOfKind(std::int32_t kind, const char16_t* otherwise) {
  if (kind == KMediaKind_Audio) return MediaFormatText::kAudio;
  if (kind == KMediaKind_Video) return MediaFormatText::kVideo;
  return otherwise;
}

}  // namespace Kestrune
