// The media kinds' texts and numbers, as the file and the interface spell them.
#include "model/preset_model.h"

#include <tuple>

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
  // A value outside the enumeration ends here too, as the switch has no default.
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

// An unset switch differs from one that is off, and an unset size from a size of 0.
bool operator==(const Property& a, const Property& b) {
  // Both lists must name the same fields in the same order; a field added to Property counts only
  // once it is in both.
  return std::tie(a.name, a.id, a.type, a.switchedOn, a.size, a.data) ==
         std::tie(b.name, b.id, b.type, b.switchedOn, b.size, b.data);
}

bool operator==(const Vault& a, const Vault& b) {
  // Properties are compared in order, so the same ones in another order make the vaults unequal.
  // Two entries without a property are equal.
  return a.version == b.version && a.properties == b.properties;
}

// An absent name or value is not equal to an empty one.
bool operator==(const CustomEntry& a, const CustomEntry& b) { return a.name == b.name && a.value == b.value; }

bool operator==(const Codec& a, const Codec& b) { return a.name == b.name && a.properties == b.properties; }

bool operator==(const TargetCodec& a, const TargetCodec& b) {
  return a.kind == b.kind && a.name == b.name && a.properties == b.properties;
}

bool operator==(const MetaData& a, const MetaData& b) {
  return a.standard == b.standard && a.custom == b.custom;
}

bool operator==(const Crop& a, const Crop& b) {
  // The margins and zoom count even where `apply` is 0 on both sides.
  return std::tie(a.apply, a.left, a.top, a.right, a.bottom, a.zoom) ==
         std::tie(b.apply, b.left, b.top, b.right, b.bottom, b.zoom);
}

bool operator==(const FilterSettings& a, const FilterSettings& b) {
  return a.deinterlace == b.deinterlace && a.crop == b.crop && a.emulateVideo == b.emulateVideo;
}

}  // namespace kpreset
