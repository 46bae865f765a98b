// Getters that leave an absent value untouched are asked twice with different starting values, so that
// an absent number is told apart from every number that can be stored.
#include "plugin/preset_reader.h"

#include <memory>
#include <vector>

#include "KCropRect.h"
#include "KCustomData.h"
#include "plugin/property_objects.h"
#include "ruvoproperties/CKPropertyVault.h"
#include "support/KTwoCallText.h"
#include "text/utf_conversion.h"

namespace kpreset {
namespace {

using namespace Kestrune;

// Fits any getter of the buffer-and-length kind: ReadTwoCallText drives both calls, and its
// Value() decides whether there was a text at all. No text gives nullopt, so the model can keep a
// missing attribute apart from a present one.
template <class Get>
std::optional<std::string> ReadText(Get&& get) {
  const auto text = ReadTwoCallText(get).Value();
  if (!text) return std::nullopt;
  return ToUtf8(*text);
}

// Works because the two starting values differ. A stored 0 comes back as 0 and 0, a stored 1 as 1
// and 1, a stored 7 as 7 and 7; only a getter that wrote nothing leaves 0 and 1. A single call
// starting from 0 could not tell a stored 0 from an absent number.
template <class Get>
std::optional<std::int32_t> ReadNumber(Get&& get) {
  std::int32_t first = 0;
  std::int32_t second = 1;
  if (Failed(get(&first)) || Failed(get(&second))) return std::nullopt;
  if (first == 0 && second == 1) return std::nullopt;
  return first;
}

// The getter hands over ownership of a heap vault; what is returned is a model built from it, and
// the vault is deleted on return. A success that yields no vault counts as absent, just like a
// failure.
template <class Get>
std::optional<Vault> ReadVaultFrom(Get&& get) {
  CKPropertyVault* raw = nullptr;
  const KResult result = get(&raw);
  // Taken over before the result is checked, so that a vault handed out together with a failure
  // code is freed as well.
  std::unique_ptr<CKPropertyVault> vault(raw);
  if (Failed(result) || !vault) return std::nullopt;
  return VaultModelOf(*vault);
}

// Absence is decided by the record's own pointer, not by a length: a null field gives nullopt,
// while an empty string stays an empty text. `name` picks the name field, otherwise the data
// field.
std::optional<std::string> RecordText(const KCustomData& record, bool name) {
  if ((name ? record.m_name : record.m_data) == nullptr) return std::nullopt;
  // A record reports the length of every text it holds, 0 for an empty one; its getters cannot fail.
  const KTwoCallText text = ReadTwoCallText([&](char16_t* buffer, std::uint32_t* length) {
    name ? record.GetName(buffer, length) : record.GetData(buffer, length);
    return ResultOk;
  });
  return ToUtf8(text.text);
}

Header ReadHeader(IKPresetFileParser4& r) {
  Header header;
  header.name = ReadText([&](char16_t* b, std::uint32_t* l) { return r.GetPresetName(b, l); });
  header.comments = ReadText([&](char16_t* b, std::uint32_t* l) { return r.GetPresetComments(b, l); });
  header.writerFormatName =
      ReadText([&](char16_t* b, std::uint32_t* l) { return r.GetWriterFormatName(b, l); });
  header.fourCC = ReadText([&](char16_t* b, std::uint32_t* l) { return r.GetFourCC(b, l); });
  header.version = ReadText([&](char16_t* b, std::uint32_t* l) { return r.GetPresetVersion(b, l); });

  std::uint32_t count = 0;
  KCustomData* none = nullptr;
  // The first call passes a null array to learn the count alone; the second fills the vector sized
  // from it. If either fails, the header is returned with its texts and no custom entries.
  if (Failed(r.GetCustomData(&none, &count)) || count == 0) return header;
  std::vector<KCustomData> records(count);
  KCustomData* array = records.data();
  if (Failed(r.GetCustomData(&array, &count))) return header;
  for (const auto& record : records)
    header.custom.push_back({RecordText(record, true), RecordText(record, false)});
  return header;
}

// Any number other than the two known kinds maps to Unknown, including the -1 that ReadMedia
// starts from when the getter writes nothing.
MediaKind KindOf(std::int32_t number) {
  return number == KMediaKind_Audio   ? MediaKind::Audio
         : number == KMediaKind_Video ? MediaKind::Video
                                      : MediaKind::Unknown;
}

// Every stream gets an entry, even one of unknown kind, so positions in the list match the
// reader's stream indexes. With kinds video, audio, video, the third entry holds its kind and
// nothing else.
std::vector<Media> ReadMedia(IKPresetFileParser4& r) {
  std::vector<Media> media;
  std::uint32_t count = 0;
  r.GetMediaCount(&count);
  bool seen[2] = {false, false};
  for (std::uint32_t i = 0; i < count; ++i) {
    std::int32_t number = -1;
    r.GetMediaFormat(i, &number);
    Media stream;
    stream.kind = KindOf(number);
    // The vault and codec getters search by kind: they reach the first stream of each kind only.
    if (stream.kind != MediaKind::Unknown && !seen[number]) {
      seen[number] = true;
      stream.properties = ReadVaultFrom([&](CKPropertyVault** v) { return r.GetMediaProperties(number, v); });
      Codec codec;
      codec.name = ReadText([&](char16_t* b, std::uint32_t* l) { return r.GetCodecName(number, b, l); });
      codec.properties = ReadVaultFrom([&](CKPropertyVault** v) { return r.GetCodecProperties(number, v); });
      // A codec with neither a name nor a vault is recorded as no codec, which differs from an
      // empty one when presets are compared.
      if (codec.name || codec.properties) stream.codec = std::move(codec);
    }
    media.push_back(std::move(stream));
  }
  return media;
}

// Every call of the target-codec getter hands out a vault, the one that asks for the name's length too.
std::optional<TargetCodec> ReadTargetCodec(IKPresetFileParser4& r, std::uint32_t index, std::int32_t kind) {
  std::uint32_t length = 0;
  CKPropertyVault* raw = nullptr;
  KResult result = r.GetTargetCodecProperties(index, kind, nullptr, &length, &raw);
  std::unique_ptr<CKPropertyVault> vault(raw);
  if (result != ResultOk || !vault) return std::nullopt;
  TargetCodec codec;
  codec.kind = KindOf(kind);
  if (length != 0) {
    // One unit more than the reported length leaves room for the terminator: a length of 4 makes a
    // buffer of 5, and the resize below cuts the terminator off again.
    std::u16string name(static_cast<std::size_t>(length) + 1, u'\0');
    // Cleared because `vault` already owns the old pointer. If the second call left it untouched,
    // reset would delete that vault and then keep the dangling pointer.
    raw = nullptr;
    result = r.GetTargetCodecProperties(index, kind, name.data(), &length, &raw);
    vault.reset(raw);
    if (result != ResultOk || !vault) return std::nullopt;
    name.resize(length);
    codec.name = ToUtf8(name);
  }
  codec.properties = VaultModelOf(*vault);
  return codec;
}

Muxer ReadMuxer(IKPresetFileParser4& r) {
  Muxer muxer;
  muxer.properties = ReadVaultFrom([&](CKPropertyVault** v) { return r.GetMuxerProperties(v); });
  std::int32_t count = 0;
  if (Failed(r.GetTargetCount(&count))) return muxer;
  for (std::int32_t i = 0; i < count; ++i) {
    const auto index = static_cast<std::uint32_t>(i);
    Target target;
    // One getter serves both name and ID: here the ID pointer is null, and below the buffer is
    // null and the length is thrown away.
    target.name =
        ReadText([&](char16_t* b, std::uint32_t* l) { return r.GetTargetNameAndID(index, nullptr, b, l); });
    target.id = ReadNumber([&](std::int32_t* id) {
      std::uint32_t length = 0;
      return r.GetTargetNameAndID(index, id, nullptr, &length);
    });
    target.properties = ReadVaultFrom([&](CKPropertyVault** v) { return r.GetTargetProperties(index, v); });
    // Kind 0 is asked before kind 1, and a kind without a codec adds nothing, so a target holds at
    // most two codecs in that order.
    for (std::int32_t kind : {0, 1})
      if (auto codec = ReadTargetCodec(r, index, kind)) target.codecs.push_back(std::move(*codec));
    muxer.targets.push_back(std::move(target));
  }
  return muxer;
}

std::optional<MetaData> ReadMetaData(IKPresetFileParser4& r) {
  CKPropertyVault* standardRaw = nullptr;
  CKPropertyVault* customRaw = nullptr;
  const KResult result = r.GetMetaData(&standardRaw, &customRaw);
  std::unique_ptr<CKPropertyVault> standard(standardRaw);
  std::unique_ptr<CKPropertyVault> custom(customRaw);
  // Either vault is enough to make a section; the missing one stays unset.
  if (Failed(result) || (!standard && !custom)) return std::nullopt;
  MetaData metadata;
  if (standard) metadata.standard = VaultModelOf(*standard);
  if (custom) metadata.custom = VaultModelOf(*custom);
  return metadata;
}

// Only ResultOk counts as a stored setting; another success code leaves it unset. That also makes
// it harmless to share `flag`, since it is read only after a call that returned ResultOk.
std::optional<FilterSettings> ReadFilterSettings(IKPresetFileParser4& r) {
  FilterSettings settings;
  std::uint8_t flag = 0;
  if (r.GetDeinterlace(&flag) == ResultOk) settings.deinterlace = flag;
  Crop crop;
  KCropRect rect{};
  if (r.GetCrop(&crop.apply, &rect, &crop.zoom) == ResultOk) {
    crop.left = rect.left;
    crop.top = rect.top;
    crop.right = rect.right;
    crop.bottom = rect.bottom;
    settings.crop = crop;
  }
  if (r.GetEmulateVideo(&flag) == ResultOk) settings.emulateVideo = flag;
  if (!settings.deinterlace && !settings.crop && !settings.emulateVideo) return std::nullopt;
  return settings;
}

std::optional<PreFilters> ReadPreFilters(IKPresetFileParser4& r) {
  std::int32_t probe = 0;
  // Asked separately because ReadNumber returns nullopt both for a failure and for an unwritten
  // value. A failure here means there is no list; a success without a number means a list that has
  // no state.
  if (Failed(r.GetPreFiltersState(&probe))) return std::nullopt;
  PreFilters list;
  list.state = ReadNumber([&](std::int32_t* s) { return r.GetPreFiltersState(s); });
  std::uint32_t count = 0;
  r.GetPreFilterCount(&count);
  for (std::uint32_t i = 0; i < count; ++i) {
    PreFilter entry;
    entry.id = ReadNumber([&](std::int32_t* v) { return r.GetPreFilterID(i, v); });
    entry.state = ReadNumber([&](std::int32_t* v) { return r.GetPreFilterState(i, v); });
    entry.properties = ReadVaultFrom([&](CKPropertyVault** v) { return r.GetPreFilterProperties(i, v); });
    list.entries.push_back(std::move(entry));
  }
  return list;
}

// Follows the same steps as ReadPreFilters, with the probe deciding whether the list exists, but
// these entries have no state of their own.
std::optional<PostEncodeCmds> ReadPostEncodeCmds(IKPresetFileParser4& r) {
  std::int32_t probe = 0;
  if (Failed(r.GetPostEncodeCmdsState(&probe))) return std::nullopt;
  PostEncodeCmds list;
  list.state = ReadNumber([&](std::int32_t* s) { return r.GetPostEncodeCmdsState(s); });
  std::uint32_t count = 0;
  r.GetPostEncodeCmdCount(&count);
  for (std::uint32_t i = 0; i < count; ++i) {
    PostEncodeCmd entry;
    entry.id = ReadNumber([&](std::int32_t* v) { return r.GetPostEncodeCmdID(i, v); });
    entry.properties = ReadVaultFrom([&](CKPropertyVault** v) { return r.GetPostEncodeCmdProperties(i, v); });
    list.entries.push_back(std::move(entry));
  }
  return list;
}

}  // namespace

// Header, media and muxer are always filled in, if only with empty parts, while the other sections
// stay unset when the reader has none. UpdateInPlace and the read-back check compare such models,
// so unset and empty must stay distinct.
Preset ReadPreset(IKPresetFileParser4& reader) {
  Preset preset;
  preset.header = ReadHeader(reader);
  preset.writerPreferences =
      ReadVaultFrom([&](CKPropertyVault** v) { return reader.GetWriterPreferences(v); });
  preset.media = ReadMedia(reader);
  preset.muxer = ReadMuxer(reader);
  preset.metadata = ReadMetaData(reader);
  preset.filterSettings = ReadFilterSettings(reader);
  preset.preFilters = ReadPreFilters(reader);
  preset.postEncodeCmds = ReadPostEncodeCmds(reader);
  return preset;
}

}  // namespace kpreset
