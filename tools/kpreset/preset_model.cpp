// The media kinds' texts and numbers, as the file and the interface spell them.
#include "preset_model.h"

namespace kpreset {

const char* MediaKindName(MediaKind kind) {
  switch (kind) {
    case MediaKind::Audio:
      return "Audio";
    case MediaKind::Video:
      return "Video";
    case MediaKind::Unknown:
      break;
  }
  return "Unknown";
}

std::int32_t MediaKindNumber(MediaKind kind) {
  switch (kind) {
    case MediaKind::Audio:
      return 0;
    case MediaKind::Video:
      return 1;
    case MediaKind::Unknown:
      break;
  }
  return 2;
}

}  // namespace kpreset
