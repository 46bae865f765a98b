// Sections in the file's order; parts the interfaces did not give are left out, not shown as empty.
#include "text/show_text.h"

#include <cstdio>
#include <sstream>

#include "KForward.h"
#include "command_line/console.h"
#include "model/data_type_names.h"
#include "model/edit_text.h"
#include "text/difference_text.h"

namespace kpreset {
namespace {

using Kestrune::KDataType;
using Getter = VaultAddress::Getter;

// Lays a preset out as indented text: ShowText calls the View methods in a fixed order, and they
// all write to one stream that is returned at the end. Where the model lacks a vault, the address
// of the getter that would have given it is looked up among the reader's refusals. A match prints
// an "unreadable" line with the reason, no match prints nothing, and so a refused vault can be
// told from one that is not there. Flag bytes other than 0 and 1 are printed as numbers, so an odd
// value stays visible.
std::string Flag(std::uint8_t value) {
  if (value == 0) return "off";
  if (value == 1) return "on";
  return std::to_string(value);
}

class View {
 public:
  explicit View(const std::vector<VaultRefusal>& refused) : m_refused(refused) {}
  std::string str() const { return m_out.str(); }

  // Why the reader refused the vault at `address`; null when it did not.
  const std::string* Refusal(const std::optional<VaultAddress>& address) const {
    // Callers pass no address where they have no getter to name, and such a vault is not reported
    // here.
    if (!address) return nullptr;
    for (const VaultRefusal& refusal : m_refused)
      for (const VaultAddress& vault : refusal.vaults)
        if (vault == *address) return &refusal.reason;
    // The pointer handed out above points into the caller's refusal list and is good for as long
    // as that list is.
    return nullptr;
  }
  // A vault the reader refused, where the model has none.
  void RefusedLine(int depth, const std::string& title, const std::optional<VaultAddress>& address) {
    // Prints nothing when no refusal matches, so callers may call it for a vault that is merely
    // absent.
    if (const std::string* why = Refusal(address))
      Line(depth, title + ": unreadable (" + Printable(*why) + ")");
  }

  void Line(int depth, const std::string& text) {
    m_out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << text << '\n';
  }
  void Field(int depth, const char* label, const std::optional<std::string>& value) {
    // An absent field is skipped, while an empty one is still shown.
    if (!value) return;
    char padded[32];
    // Pads the label and its colon to 20 columns: "Name:" gets 15 spaces, "Writer format name:"
    // gets one. snprintf would cut a label that does not fit the buffer.
    std::snprintf(padded, sizeof padded, "%-20s", (std::string(label) + ":").c_str());
    Line(depth, padded + Quoted(*value));
  }

  void PropertyLine(int depth, const std::optional<Property>& p) {
    // The entry is empty but keeps its line, so the reader sees that the vault holds one more
    // property.
    if (!p) {
      Line(depth, "(a property the reader could not make)");
      return;
    }
    std::string type = DataTypeName(p->type);
    // A type without a name is shown by its number.
    if (type.empty()) type = "type " + std::to_string(p->type);
    const bool text = p->type == Kestrune::KDataType_WSTRING || p->type == Kestrune::KDataType_FOLDER;
    // Blank for a property that cannot be switched, which is different from "off"; the format
    // below still keeps the column three wide.
    const std::string state = p->switchedOn ? (*p->switchedOn ? "on" : "off") : "";
    char columns[96];
    std::snprintf(columns, sizeof columns, "%-10s %-10s %-3s ", ("ID " + std::to_string(p->id)).c_str(),
                  type.c_str(), state.c_str());
    std::string name = p->name.empty() ? "(no name)" : EditValueText(p->name);
    // Pads and does not cut: a name of 24 bytes or more pushes the columns to the right.
    if (name.size() < 24) name.resize(24, ' ');
    Line(depth, name + " " + columns + (text ? Quoted(p->data) : p->data));
  }

  void VaultBlock(int depth, const std::string& title, const std::optional<Vault>& vault,
                  const std::optional<VaultAddress>& address) {
    // Without a vault there is no heading either, just the refusal line if there is one.
    if (!vault) return RefusedLine(depth, title, address);
    std::string heading = title;
    if (vault->version) heading += " (vault version " + *vault->version + ")";
    // A vault that exists but is empty says so, which sets it apart from a missing one.
    if (vault->properties.empty()) heading += ": no properties";
    Line(depth, heading);
    for (const auto& property : vault->properties) PropertyLine(depth + 1, property);
  }

  void Header(const kpreset::Header& h) {
    Line(0, "Header");
    Field(1, "Name", h.name);
    Field(1, "Comments", h.comments);
    Field(1, "Writer format name", h.writerFormatName);
    Field(1, "FourCC", h.fourCC);
    Field(1, "Version", h.version);
    // Padded by hand to line up with the values that Field prints.
    for (const auto& entry : h.custom)
      Line(1, "Custom:             " + Quoted(entry.name.value_or("")) + " = " +
                  Quoted(entry.value.value_or("")));
  }

  void MediaList(const std::vector<Media>& media) {
    Line(0, media.empty() ? "Media: none" : "Media");
    // Indexed by MediaKindNumber, 0 for audio and 1 for video. Unknown is numbered 2, past the
    // end, so the kind is tested before the array is read.
    bool seen[2] = {false, false};
    for (std::size_t i = 0; i < media.size(); ++i) {
      const Media& m = media[i];
      std::string title = "Stream " + std::to_string(i) + ": " + MediaKindName(m.kind);
      if (m.codec) title += ", codec " + Quoted(m.codec->name.value_or(""));
      Line(1, title);
      // The getters reach the first stream of each kind only.
      const bool reached = m.kind != MediaKind::Unknown && !seen[MediaKindNumber(m.kind)];
      // Set after `reached` is worked out, so the first stream of a kind still counts as reached.
      // For Video, Audio, Video, streams 0 and 1 get addresses and stream 2 gets none; without
      // this a refusal for the first video stream would be printed again under the second.
      if (reached) seen[MediaKindNumber(m.kind)] = true;
      const auto address = [&](Getter getter) {
        return reached ? std::optional<VaultAddress>({getter, MediaKindNumber(m.kind), 0}) : std::nullopt;
      };
      VaultBlock(2, "Properties", m.properties, address(Getter::Media));
      // A codec missing from the model may have been refused, so the other branch looks for its
      // vault by address.
      if (m.codec)
        VaultBlock(2, "Codec properties", m.codec->properties, address(Getter::Codec));
      else
        RefusedLine(2, "Codec properties", address(Getter::Codec));
    }
  }

  void Muxer(const kpreset::Muxer& muxer) {
    Line(0, "Muxer");
    VaultBlock(1, "Properties", muxer.properties, VaultAddress{Getter::Muxer});
    for (std::size_t i = 0; i < muxer.targets.size(); ++i) {
      const auto index = static_cast<std::uint32_t>(i);
      const Target& t = muxer.targets[i];
      std::string title = "Target " + std::to_string(i) + ": " + Quoted(t.name.value_or(""));
      if (t.id) title += ", ID " + std::to_string(*t.id);
      Line(1, title);
      // The address has to compare equal to the one in the refusal list: -1 where the media kind
      // plays no part, and the target's position as index.
      VaultBlock(2, "Properties", t.properties, VaultAddress{Getter::Target, -1, index});
      // No address is passed here; refused target codecs are looked up per kind in the loop below.
      for (const auto& codec : t.codecs)
        VaultBlock(2, std::string(MediaKindName(codec.kind)) + " codec " + Quoted(codec.name.value_or("")),
                   codec.properties, std::nullopt);
      // A refused codec entry hands out neither vault nor name.
      for (MediaKind kind : {MediaKind::Audio, MediaKind::Video}) {
        // Set when the target has a codec of this kind in the model. The refusal is looked up only
        // for a kind that has none, so a target with just an audio codec can still report a
        // refused video codec.
        bool shown = false;
        for (const auto& codec : t.codecs) shown = shown || codec.kind == kind;
        if (!shown)
          RefusedLine(2, std::string(MediaKindName(kind)) + " codec",
                      VaultAddress{Getter::TargetCodec, MediaKindNumber(kind), index});
      }
    }
  }

  void MetaData(const kpreset::MetaData& metadata) {
    Line(0, "Metadata");
    // Neither vault has an address of its own here; ShowText looks up a refusal for the metadata
    // as a whole.
    VaultBlock(1, "Standard", metadata.standard, std::nullopt);
    VaultBlock(1, "Custom", metadata.custom, std::nullopt);
  }

  void FilterSettings(const kpreset::FilterSettings& f) {
    Line(0, "Filter settings");
    // Tests that the setting is present, not that it is on: a stored 0 prints "off".
    if (f.deinterlace) Line(1, "Deinterlace:   " + Flag(*f.deinterlace));
    if (f.crop) {
      const Crop& c = *f.crop;
      Line(1, "Crop:          " + Flag(c.apply) + ", left " + std::to_string(c.left) + ", top " +
                  std::to_string(c.top) + ", right " + std::to_string(c.right) + ", bottom " +
                  std::to_string(c.bottom) + ", zoom " + Flag(c.zoom));
    }
    if (f.emulateVideo) Line(1, "Emulate video: " + Flag(*f.emulateVideo));
  }

  // A state of 0 is printed too; an absent one adds nothing to the heading.
  static std::string StateText(const std::optional<std::int32_t>& state) {
    return state ? " (state " + std::to_string(*state) + ")" : "";
  }

  void PreFilters(const kpreset::PreFilters& list) {
    Line(0, "Pre-filters" + StateText(list.state));
    // The position serves both as the printed number and as the index in the vault's address, so
    // leaving out or reordering entries would tie refusals to the wrong filter.
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
      const PreFilter& e = list.entries[i];
      std::string title = "Pre-filter " + std::to_string(i);
      if (e.id) title += ", ID " + std::to_string(*e.id);
      if (e.state) title += ", state " + std::to_string(*e.state);
      Line(1, title);
      VaultBlock(2, "Properties", e.properties,
                 VaultAddress{Getter::PreFilter, -1, static_cast<std::uint32_t>(i)});
    }
  }

  void PostEncodeCmds(const kpreset::PostEncodeCmds& list) {
    Line(0, "Post-encode commands" + StateText(list.state));
    // As with the pre-filters, the position must match the index the refusals were recorded under.
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
      const PostEncodeCmd& e = list.entries[i];
      std::string title = "Command " + std::to_string(i);
      if (e.id) title += ", ID " + std::to_string(*e.id);
      Line(1, title);
      VaultBlock(2, "Properties", e.properties,
                 VaultAddress{Getter::PostEncodeCmd, -1, static_cast<std::uint32_t>(i)});
    }
  }

 private:
  // Not a copy, so the list must outlive the View; in ShowText it is the caller's argument and
  // does.
  const std::vector<VaultRefusal>& m_refused;
  std::ostringstream m_out;
};

}  // namespace

std::string ShowText(const Preset& p, const std::vector<VaultRefusal>& refused) {
  View view(refused);
  view.Header(p.header);
  view.VaultBlock(0, "Writer preferences", p.writerPreferences, VaultAddress{Getter::WriterPreferences});
  view.MediaList(p.media);
  view.Muxer(p.muxer);
  // With no metadata in the model, one line may still tell that the reader refused it.
  if (p.metadata)
    view.MetaData(*p.metadata);
  else
    view.RefusedLine(0, "Metadata", VaultAddress{Getter::MetaData});
  // This section and the two after it vanish without a heading when absent, while "Media: none"
  // and "Muxer" are printed even for an empty preset.
  if (p.filterSettings) view.FilterSettings(*p.filterSettings);
  if (p.preFilters) view.PreFilters(*p.preFilters);
  if (p.postEncodeCmds) view.PostEncodeCmds(*p.postEncodeCmds);
  return view.str();
}

}  // namespace kpreset
