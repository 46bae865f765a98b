// The order of the calls is the format's: a section's vault before anything else appended to it, the
// muxer's vault before its targets, a stream's vault before its codec, each list's entries before their
// vaults, and the optional root sections in the schema's order.
#include "plugin/preset_writer.h"

#include <memory>
#include <vector>

#include "KCropRect.h"
#include "KCustomData.h"
#include "command_line/tool_error.h"
#include "plugin/plugin_host.h"
#include "plugin/property_objects.h"
#include "ruvoproperties/CKPropertyVault.h"
#include "text/utf_conversion.h"

namespace kpreset {
namespace {

using namespace Kestrune;

// Each method turns one section of the model into setter calls on a reader the caller supplies,
// and WritePreset runs them in document order. Vaults are built with MakeVault and kept alive just
// until the setter they are handed to returns. Check wraps the setter results and turns a failure
// into a ToolError that starts with the JSON path of the part. A throw leaves the earlier calls in
// the reader, so after a failure the reader holds a partial preset. Setters that take a position
// get the model's own index, which fits because entries are added in model order.
class Writer {
 public:
  Writer(IKPresetFileParser4& reader, IKServicesManager* services) : r(reader), m_services(services) {}

  void Header(const kpreset::Header& header);
  void WriterPreferences(const std::optional<Vault>& vault);
  void MediaList(const std::vector<Media>& media);
  void Muxer(const kpreset::Muxer& muxer);
  void MetaData(const kpreset::MetaData& metadata);
  void FilterSettings(const kpreset::FilterSettings& settings);
  void PreFilters(const kpreset::PreFilters& list);
  void PostEncodeCmds(const kpreset::PostEncodeCmds& list);

 private:
  // A vault to hand to a setter: the model's, or an empty one where the format needs the element so
  // that what follows stays in its place.
  std::unique_ptr<CKPropertyVault> VaultOf(const std::optional<Vault>& vault, const std::string& where) {
    // An absent vault becomes a default-built Vault, so the setter gets a vault object with no
    // properties instead of a null pointer.
    return MakeVault(vault ? *vault : Vault{}, m_services, where);
  }

  // The reader is borrowed and has to outlive the Writer; WritePreset meets this by keeping the
  // Writer on its own stack.
  IKPresetFileParser4& r;
  IKServicesManager* m_services;
};

// A result for which Failed is false passes silently, whatever its code. A failing one gives text
// such as "media[0]: SetMediaFormat failed: " followed by what ResultText says of the code.
void Check(KResult result, const std::string& where, const char* operation) {
  if (Failed(result)) throw ToolError(where + ": " + operation + " failed: " + ResultText(result));
}

// Absent and empty text both come out as an empty string, so callers can pass c_str() without a
// null case. Use it only where that difference does not matter; Header tests each optional itself
// because there it does.
std::u16string Wide(const std::optional<std::string>& text) {
  return text ? ToUtf16(*text) : std::u16string();
}

void Writer::Header(const kpreset::Header& header) {
  // The rows hold references to the optionals in `header`, not copies. The setters are members of
  // the base interface IKPresetFileParser, called through the derived reader.
  const struct {
    const std::optional<std::string>& value;
    KResult (IKPresetFileParser::*set)(const char16_t*);
    const char* where;
    const char* operation;
  } texts[] = {
      {header.name, &IKPresetFileParser::SetPresetName, "header.name", "SetPresetName"},
      {header.comments, &IKPresetFileParser::SetPresetComments, "header.comments", "SetPresetComments"},
      {header.writerFormatName, &IKPresetFileParser::SetWriterFormatName, "header.writerFormatName",
       "SetWriterFormatName"},
      {header.fourCC, &IKPresetFileParser::SetFourCC, "header.fourCC", "SetFourCC"},
      {header.version, &IKPresetFileParser::SetPresetVersion, "header.version", "SetPresetVersion"},
  };
  // An absent text is skipped, but one that is present and empty is still written. The converted
  // string is a temporary that lives until the whole statement ends, so the pointer stays valid
  // during the call.
  for (const auto& text : texts)
    if (text.value) Check((r.*text.set)(ToUtf16(*text.value).c_str()), text.where, text.operation);

  // Also called without entries: it makes sure the document exists before anything else is added.
  std::vector<KCustomData> records(header.custom.size());
  // A record starts default-built, and an absent name or value leaves that half as it was. With no
  // entries the call below passes a count of 0, and data() may then be null.
  for (std::size_t i = 0; i < records.size(); ++i) {
    const CustomEntry& entry = header.custom[i];
    if (entry.name) records[i].SetName(ToUtf16(*entry.name).c_str());
    if (entry.value) records[i].SetData(ToUtf16(*entry.value).c_str());
  }
  Check(r.SetCustomData(records.data(), static_cast<std::uint32_t>(records.size())), "header.custom",
        "SetCustomData");
}

void Writer::WriterPreferences(const std::optional<Vault>& vault) {
  // An absent vault makes no call here, unlike the places that use VaultOf, because no later call
  // of this section depends on the element. A vault that is present but has no properties is still
  // handed over.
  if (!vault) return;
  Check(r.SetWriterPreferences(MakeVault(*vault, m_services, "writerPreferences").get()), "writerPreferences",
        "SetWriterPreferences");
}

void Writer::MediaList(const std::vector<Media>& media) {
  if (media.empty()) return;
  // The entries are added in one call for the whole list and then given their kinds by index. All
  // kinds have to be set before the second loop starts, since its setters look a stream up by
  // kind.
  Check(r.AddMediaEntries(static_cast<std::uint32_t>(media.size())), "media", "AddMediaEntries");
  for (std::size_t i = 0; i < media.size(); ++i)
    Check(r.SetMediaFormat(static_cast<std::uint32_t>(i), MediaKindNumber(media[i].kind)),
          "media[" + std::to_string(i) + "]", "SetMediaFormat");

  // The vault and codec setters search by kind, and a stream of unknown kind ahead of the others would
  // take whatever they write.
  bool seen[2] = {false, false};
  bool unknownAhead = false;
  // Traced with Audio, Video, Audio: the first two may carry a vault and a codec, and the third
  // passes only when it has neither. With Unknown first, a later stream that has content throws;
  // with Unknown last, nothing is refused as long as the unknown stream itself is bare.
  for (std::size_t i = 0; i < media.size(); ++i) {
    const Media& stream = media[i];
    const std::string where = "media[" + std::to_string(i) + "]";
    const bool content = stream.properties || stream.codec;
    if (stream.kind == MediaKind::Unknown) {
      if (content) throw ToolError(where + ": a stream of unknown kind cannot carry a vault or a codec");
      unknownAhead = true;
      continue;
    }
    // The number also indexes `seen`, so a known kind has to map to 0 or 1.
    const std::int32_t kind = MediaKindNumber(stream.kind);
    // The test comes before the mark below, and the mark is set even for a stream without content.
    // A bare Audio stream followed by an Audio stream with a codec is therefore refused, as a
    // search by kind would stop at the bare one.
    if (seen[kind] && content)
      throw ToolError(where + ": only the first " + MediaKindName(stream.kind) +
                      " stream can carry a vault or a codec; the interfaces reach no other");
    seen[kind] = true;
    if (!content) continue;
    if (unknownAhead)
      throw ToolError(where + ": a stream of unknown kind ahead of it would take its vault and codec");
    // The codec entry must follow the stream's vault: the getters take the first child as the vault.
    Check(r.SetMediaProperties(kind, VaultOf(stream.properties, where + ".vault").get()), where,
          "SetMediaProperties");
    if (!stream.codec) continue;
    // The name is set even when the model has none, as an empty string, so the codec is named
    // before its own vault is handed over.
    Check(r.SetCodecName(kind, Wide(stream.codec->name).c_str()), where + ".codec", "SetCodecName");
    if (stream.codec->properties)
      Check(r.SetCodecProperties(
                kind, MakeVault(*stream.codec->properties, m_services, where + ".codec.vault").get()),
            where + ".codec", "SetCodecProperties");
  }
}

void Writer::Muxer(const kpreset::Muxer& muxer) {
  // Targets are counted from the muxer's second child, so its vault is written whenever there are any.
  if (muxer.properties || !muxer.targets.empty())
    Check(r.SetMuxerProperties(VaultOf(muxer.properties, "muxer.vault").get()), "muxer",
          "SetMuxerProperties");
  // AddTarget takes no position, so the index used by the later setters is right only while each
  // pass adds exactly one target.
  for (std::size_t i = 0; i < muxer.targets.size(); ++i) {
    const Target& target = muxer.targets[i];
    const auto index = static_cast<std::uint32_t>(i);
    const std::string where = "muxer.targets[" + std::to_string(i) + "]";
    // A missing identifier is written as 0 and a missing name as empty text, so neither can be
    // told from a real 0 or an empty name afterwards.
    Check(r.AddTarget(target.id.value_or(0), Wide(target.name).c_str()), where, "AddTarget");
    // A target that has codecs but no vault still gets an empty one, so that its first codec does
    // not end up in the vault's position.
    if (target.properties || !target.codecs.empty())
      Check(r.SetTargetProperties(index, VaultOf(target.properties, where + ".vault").get()), where,
            "SetTargetProperties");
    // The marks start afresh for each target, so every target may have one Audio and one Video
    // codec. Two Audio codecs in one target throw at the second, before anything of that codec is
    // written.
    bool seen[2] = {false, false};
    for (std::size_t c = 0; c < target.codecs.size(); ++c) {
      const TargetCodec& codec = target.codecs[c];
      const std::string codecWhere = where + ".codecs[" + std::to_string(c) + "]";
      if (codec.kind == MediaKind::Unknown)
        throw ToolError(codecWhere + ": a target codec is Audio or Video");
      const std::int32_t kind = MediaKindNumber(codec.kind);
      if (seen[kind])
        throw ToolError(codecWhere + ": a second " + MediaKindName(codec.kind) +
                        " codec; the interfaces reach only the first of each kind");
      seen[kind] = true;
      Check(r.SetTargetCodecProperties(index, kind, Wide(codec.name).c_str(),
                                       MakeVault(codec.properties, m_services, codecWhere + ".vault").get()),
            codecWhere, "SetTargetCodecProperties");
    }
  }
}

void Writer::MetaData(const kpreset::MetaData& metadata) {
  // Both vaults are made before the single setter call, so a bad property in either one throws
  // before the section is touched. The one that is absent goes in as a null pointer, and with both
  // absent no call is made.
  std::unique_ptr<CKPropertyVault> standard;
  std::unique_ptr<CKPropertyVault> custom;
  if (metadata.standard) standard = MakeVault(*metadata.standard, m_services, "metadata.standard");
  if (metadata.custom) custom = MakeVault(*metadata.custom, m_services, "metadata.custom");
  if (!standard && !custom) return;
  Check(r.SetMetaData(standard.get(), custom.get()), "metadata", "SetMetaData");
}

void Writer::FilterSettings(const kpreset::FilterSettings& settings) {
  if (settings.deinterlace)
    Check(r.SetDeinterlace(*settings.deinterlace), "filterSettings.deinterlace", "SetDeinterlace");
  // The rectangle is passed by address and lives just for this block; the apply flag and the zoom
  // travel beside it as separate arguments.
  if (settings.crop) {
    const Crop& crop = *settings.crop;
    const KCropRect rect{crop.left, crop.top, crop.right, crop.bottom};
    Check(r.SetCrop(crop.apply, &rect, crop.zoom), "filterSettings.crop", "SetCrop");
  }
  if (settings.emulateVideo)
    Check(r.SetEmulateVideo(*settings.emulateVideo), "filterSettings.emulateVideo", "SetEmulateVideo");
}

void Writer::PreFilters(const kpreset::PreFilters& list) {
  if (list.state) Check(r.SetPreFiltersState(*list.state), "preFilters.state", "SetPreFiltersState");
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const PreFilter& entry = list.entries[i];
    const std::string where = "preFilters.entries[" + std::to_string(i) + "]";
    // A missing identifier or state is written as 0, because the call takes both as plain numbers.
    Check(r.AddPreFilter(entry.id.value_or(0), entry.state.value_or(0)), where, "AddPreFilter");
  }
  // Entries without a vault are skipped but still counted, so the index stays that of the entry.
  // With vaults on entries 0 and 2 of three, the setter is called with 0 and 2.
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const PreFilter& entry = list.entries[i];
    if (!entry.properties) continue;
    const std::string where = "preFilters.entries[" + std::to_string(i) + "]";
    Check(r.SetPreFilterProperties(static_cast<std::uint32_t>(i),
                                   MakeVault(*entry.properties, m_services, where + ".vault").get()),
          where, "SetPreFilterProperties");
  }
}

void Writer::PostEncodeCmds(const kpreset::PostEncodeCmds& list) {
  if (list.state)
    Check(r.SetPostEncodeCmdsState(*list.state), "postEncodeCmds.state", "SetPostEncodeCmdsState");
  // The first loop adds every command by identifier and the second gives vaults by index, as in
  // PreFilters. Merging the loops would put a vault ahead of later entries.
  for (std::size_t i = 0; i < list.entries.size(); ++i)
    Check(r.AddPostEncodeCmd(list.entries[i].id.value_or(0)),
          "postEncodeCmds.entries[" + std::to_string(i) + "]", "AddPostEncodeCmd");
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const PostEncodeCmd& entry = list.entries[i];
    if (!entry.properties) continue;
    const std::string where = "postEncodeCmds.entries[" + std::to_string(i) + "]";
    Check(r.SetPostEncodeCmdProperties(static_cast<std::uint32_t>(i),
                                       MakeVault(*entry.properties, m_services, where + ".vault").get()),
          where, "SetPostEncodeCmdProperties");
  }
}

}  // namespace

void WritePreset(const Preset& preset, IKPresetFileParser4& reader, IKServicesManager* services) {
  Writer writer(reader, services);
  writer.Header(preset.header);
  writer.WriterPreferences(preset.writerPreferences);
  writer.MediaList(preset.media);
  writer.Muxer(preset.muxer);
  // A section that is present but holds nothing makes no setter call. PreFilters with neither a
  // state nor entries, for example, writes nothing.
  if (preset.metadata) writer.MetaData(*preset.metadata);
  if (preset.filterSettings) writer.FilterSettings(*preset.filterSettings);
  if (preset.preFilters) writer.PreFilters(*preset.preFilters);
  if (preset.postEncodeCmds) writer.PostEncodeCmds(*preset.postEncodeCmds);
}

}  // namespace kpreset
