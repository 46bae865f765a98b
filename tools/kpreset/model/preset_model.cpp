// The media kinds' texts and numbers, as the file and the interface spell them.
#include "model/preset_model.h"

#include "KForward.h"
#include "format/KMediaFormat.h"
#include "text/utf_conversion.h"

namespace kpreset {

using namespace Kestrune;

std::string MediaKindName(MediaKind kind) {
  switch (kind) {
    case MediaKind::Audio:
      return ToUtf8(MediaFormatText::kAudio);
    case MediaKind::Video:
      return ToUtf8(MediaFormatText::kVideo);
    case MediaKind::Unknown:
      break;
  }
  return ToUtf8(MediaFormatText::kUnknown);
}

std::int32_t MediaKindNumber(MediaKind kind) {
  switch (kind) {
    case MediaKind::Audio:
      return KMediaKind_Audio;
    case MediaKind::Video:
      return KMediaKind_Video;
    case MediaKind::Unknown:
      break;
  }
  return 2;  // no kind of the interface
}

}  // namespace kpreset
