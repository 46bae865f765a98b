// Each section is compared on its own; a change is made through the one setter that writes that part of
// the loaded document, and a change no setter makes in place ends the update.
#include "plugin/preset_update.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "KCustomData.h"
#include "plugin/property_objects.h"
#include "ruvoproperties/CKPropertyVault.h"
#include "text/utf_conversion.h"

namespace kpreset {
namespace {

using namespace Kestrune;

class Update {
 public:
  Update(IKPresetFileParser4& reader, IKServicesManager* services) : r(reader), m_services(services) {}

  bool Header(const kpreset::Header& a, const kpreset::Header& b);
  bool Media(const std::vector<kpreset::Media>& a, const std::vector<kpreset::Media>& b);
  bool Muxer(const kpreset::Muxer& a, const kpreset::Muxer& b);
  /// A pre-filter or post-encode command list: its state and its entries' vaults.
  template <class ListModel, class SetState, class SetVault>
  bool List(const std::optional<ListModel>& a, const std::optional<ListModel>& b, const std::string& where,
            SetState&& setState, SetVault&& setVault);

  /// Writes `b` through `set` where it differs from `a`; a vault can be replaced, not removed.
  template <class Set>
  bool VaultChange(const std::optional<Vault>& a, const std::optional<Vault>& b, const std::string& where,
                   Set&& set) {
    if (a == b) return true;
    if (!b) return false;
    const std::unique_ptr<CKPropertyVault> vault = MakeVault(*b, m_services, where);
    return set(vault.get()) == ResultOk;
  }

  /// A list state written by `set` where it differs; a state cannot be removed.
  template <class Set>
  static bool StateChange(const std::optional<std::int32_t>& a, const std::optional<std::int32_t>& b,
                          Set&& set) {
    if (a == b) return true;
    return b && set(*b) == ResultOk;
  }

 private:
  IKPresetFileParser4& r;
  IKServicesManager* m_services;
};

bool Update::Header(const kpreset::Header& a, const kpreset::Header& b) {
  const struct {
    const std::optional<std::string>& before;
    const std::optional<std::string>& after;
    KResult (IKPresetFileParser::*set)(const char16_t*);
  } texts[] = {
      {a.name, b.name, &IKPresetFileParser::SetPresetName},
      {a.comments, b.comments, &IKPresetFileParser::SetPresetComments},
      {a.writerFormatName, b.writerFormatName, &IKPresetFileParser::SetWriterFormatName},
      {a.fourCC, b.fourCC, &IKPresetFileParser::SetFourCC},
      {a.version, b.version, &IKPresetFileParser::SetPresetVersion},
  };
  for (const auto& text : texts) {
    if (text.before == text.after) continue;
    // No setter removes an attribute.
    if (!text.after || (r.*text.set)(ToUtf16(*text.after).c_str()) != ResultOk) return false;
  }
  // Entries can only be appended.
  if (b.custom.size() < a.custom.size() || !std::equal(a.custom.begin(), a.custom.end(), b.custom.begin()))
    return false;
  std::vector<KCustomData> added(b.custom.size() - a.custom.size());
  for (std::size_t i = 0; i < added.size(); ++i) {
    const CustomEntry& entry = b.custom[a.custom.size() + i];
    if (entry.name) added[i].SetName(ToUtf16(*entry.name).c_str());
    if (entry.value) added[i].SetData(ToUtf16(*entry.value).c_str());
  }
  return added.empty() || r.SetCustomData(added.data(), static_cast<std::uint32_t>(added.size())) == ResultOk;
}

bool Update::Media(const std::vector<kpreset::Media>& a, const std::vector<kpreset::Media>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].codec.has_value() != b[i].codec.has_value()) return false;
    // The model holds the vault and codec of the stream of each kind that the setters reach too.
    const std::int32_t kind = MediaKindNumber(b[i].kind);
    const std::string where = "media[" + std::to_string(i) + "]";
    if (!VaultChange(a[i].properties, b[i].properties, where + ".vault",
                     [&](CKPropertyVault* v) { return r.SetMediaProperties(kind, v); }))
      return false;
    if (!a[i].codec) continue;
    if (a[i].codec->name != b[i].codec->name) return false;
    if (!VaultChange(a[i].codec->properties, b[i].codec->properties, where + ".codec.vault",
                     [&](CKPropertyVault* v) { return r.SetCodecProperties(kind, v); }))
      return false;
  }
  return true;
}

bool Update::Muxer(const kpreset::Muxer& a, const kpreset::Muxer& b) {
  if (!VaultChange(a.properties, b.properties, "muxer.vault",
                   [&](CKPropertyVault* v) { return r.SetMuxerProperties(v); }))
    return false;
  if (a.targets.size() != b.targets.size()) return false;
  for (std::size_t i = 0; i < a.targets.size(); ++i) {
    const Target& before = a.targets[i];
    const Target& after = b.targets[i];
    if (before.name != after.name || before.id != after.id || before.codecs != after.codecs) return false;
    const auto index = static_cast<std::uint32_t>(i);
    if (!VaultChange(before.properties, after.properties, "muxer.targets[" + std::to_string(i) + "].vault",
                     [&](CKPropertyVault* v) { return r.SetTargetProperties(index, v); }))
      return false;
  }
  return true;
}

// The two lists differ in their entries' numbers only: a pre-filter has a State of its own.
std::optional<std::int32_t> EntryState(const PreFilter& entry) { return entry.state; }
std::optional<std::int32_t> EntryState(const PostEncodeCmd&) { return std::nullopt; }

template <class ListModel, class SetState, class SetVault>
bool Update::List(const std::optional<ListModel>& a, const std::optional<ListModel>& b,
                  const std::string& where, SetState&& setState, SetVault&& setVault) {
  if (!a || !b) return a.has_value() == b.has_value();
  if (!StateChange(a->state, b->state, setState) || a->entries.size() != b->entries.size()) return false;
  for (std::size_t i = 0; i < a->entries.size(); ++i) {
    const auto& before = a->entries[i];
    const auto& after = b->entries[i];
    if (before.id != after.id || EntryState(before) != EntryState(after)) return false;
    const auto index = static_cast<std::uint32_t>(i);
    if (!VaultChange(before.properties, after.properties, where + ".entries[" + std::to_string(i) + "].vault",
                     [&](CKPropertyVault* v) { return setVault(index, v); }))
      return false;
  }
  return true;
}

}  // namespace

bool UpdateInPlace(const Preset& original, const Preset& edited, IKPresetFileParser4& reader,
                   IKServicesManager* services) {
  // No setter replaces a MetaData section or a filter setting in place.
  if (!(original.metadata == edited.metadata) || !(original.filterSettings == edited.filterSettings))
    return false;
  Update update(reader, services);
  return update.Header(original.header, edited.header) &&
         update.VaultChange(original.writerPreferences, edited.writerPreferences, "writerPreferences",
                            [&](CKPropertyVault* v) { return reader.SetWriterPreferences(v); }) &&
         update.Media(original.media, edited.media) && update.Muxer(original.muxer, edited.muxer) &&
         update.List(
             original.preFilters, edited.preFilters, "preFilters",
             [&](std::int32_t state) { return reader.SetPreFiltersState(state); },
             [&](std::uint32_t i, CKPropertyVault* v) { return reader.SetPreFilterProperties(i, v); }) &&
         update.List(
             original.postEncodeCmds, edited.postEncodeCmds, "postEncodeCmds",
             [&](std::int32_t state) { return reader.SetPostEncodeCmdsState(state); },
             [&](std::uint32_t i, CKPropertyVault* v) { return reader.SetPostEncodeCmdProperties(i, v); });
}

}  // namespace kpreset
