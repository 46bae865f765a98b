// A whole preset as the reader interfaces give it, independent of any reader object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "KDataType.h"

namespace kpreset {

/// One property object's readable state. Texts are UTF-8.
struct Property {
  std::string name;
  std::uint32_t id = 0;
  /// The data type; for a switchable property the wrapped type.
  Kestrune::KDataType type = Kestrune::KDataType_CUSTOMDATA;
  /// Set for a switchable property: true when it is switched on.
  std::optional<bool> switchedOn;
  /// The byte size the property reports; unset in a source that leaves it to the property library.
  std::optional<std::uint32_t> size;
  /// The value's text form, as the preset stores it.
  std::string data;
};

/// A property vault. An entry without a property is one the reader could not make.
struct Vault {
  std::optional<std::string> version;
  std::vector<std::optional<Property>> properties;
};

/// One custom header entry; an absent field is one the record left unset.
struct CustomEntry {
  std::optional<std::string> name;
  std::optional<std::string> value;
};

/// The header's texts; absent and empty are one state on the interface.
struct Header {
  std::optional<std::string> name;
  std::optional<std::string> comments;
  std::optional<std::string> writerFormatName;
  std::optional<std::string> fourCC;
  std::optional<std::string> version;
  std::vector<CustomEntry> custom;
};

/// A stream kind; Unknown is a stream whose kind the reader does not recognise.
enum class MediaKind { Audio, Video, Unknown };

/// A stream's codec entry.
struct Codec {
  std::optional<std::string> name;
  std::optional<Vault> properties;
};

/// One stream. The interfaces reach the vault and codec of the first stream of each kind only.
struct Media {
  MediaKind kind = MediaKind::Unknown;
  std::optional<Vault> properties;
  std::optional<Codec> codec;
};

/// A target's codec entry; at most one per kind is reachable.
struct TargetCodec {
  MediaKind kind = MediaKind::Video;
  std::optional<std::string> name;
  Vault properties;
};

struct Target {
  std::optional<std::string> name;
  std::optional<std::int32_t> id;
  std::optional<Vault> properties;
  std::vector<TargetCodec> codecs;
};

struct Muxer {
  std::optional<Vault> properties;
  std::vector<Target> targets;
};

/// Either vault may be missing, not both.
struct MetaData {
  std::optional<Vault> standard;
  std::optional<Vault> custom;
};

struct Crop {
  std::uint8_t apply = 0;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::uint8_t zoom = 0;
};

/// Present when at least one setting is.
struct FilterSettings {
  std::optional<std::uint8_t> deinterlace;
  std::optional<Crop> crop;
  std::optional<std::uint8_t> emulateVideo;
};

struct PreFilter {
  std::optional<std::int32_t> id;
  std::optional<std::int32_t> state;
  std::optional<Vault> properties;
};

struct PreFilters {
  std::optional<std::int32_t> state;
  std::vector<PreFilter> entries;
};

struct PostEncodeCmd {
  std::optional<std::int32_t> id;
  std::optional<Vault> properties;
};

struct PostEncodeCmds {
  std::optional<std::int32_t> state;
  std::vector<PostEncodeCmd> entries;
};

/// Everything the four parser interfaces can read of one preset.
struct Preset {
  Header header;
  std::optional<Vault> writerPreferences;
  std::vector<Media> media;
  Muxer muxer;
  std::optional<MetaData> metadata;
  std::optional<FilterSettings> filterSettings;
  std::optional<PreFilters> preFilters;
  std::optional<PostEncodeCmds> postEncodeCmds;
};

// Equality field by field, as the interfaces read them.
bool operator==(const Property& a, const Property& b);
bool operator==(const Vault& a, const Vault& b);
bool operator==(const CustomEntry& a, const CustomEntry& b);
bool operator==(const Codec& a, const Codec& b);
bool operator==(const TargetCodec& a, const TargetCodec& b);
bool operator==(const MetaData& a, const MetaData& b);
bool operator==(const Crop& a, const Crop& b);
bool operator==(const FilterSettings& a, const FilterSettings& b);

/// The file's `MediaFormat` text of a kind: "Audio", "Video" or "Unknown".
std::string MediaKindName(MediaKind kind);
/// The interface's number for a kind: 0 audio, 1 video, 2 for the unknown kind.
std::int32_t MediaKindNumber(MediaKind kind);

}  // namespace kpreset
