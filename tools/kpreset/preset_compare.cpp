// Both presets are flattened into keyed entries first; the comparison itself knows no section.
#include "preset_compare.h"

#include <map>
#include <utility>

#include "data_types.h"

namespace kpreset {
namespace {

// Compares two presets by flattening each into a list of paths with values and extra fields, then
// pairing the entries whose paths are equal. Flattener walks the model section by section, and
// KeyCounter numbers repeated names, so the path alone says which items belong together. Compare
// goes through the left list first, reporting what changed or is gone, and then adds what only the
// right list has. Moving a property among others of different names is thus no difference, while
// renaming one shows as one entry gone and one new.
struct Entry {
  std::string path;
  std::string value;
  std::vector<std::pair<std::string, std::string>> fields;
};

// Keys repeat where names repeat (two properties of one name, two streams of one kind): the second
// one is keyed "name#2", and so on.
class KeyCounter {
 public:
  std::string Unique(const std::string& key) {
    // A new key starts at 0 in the map, so its first use counts as 1 and stays bare. "Gain" given
    // three times yields "Gain", "Gain#2" and "Gain#3". A counter belongs to one list or vault, so
    // numbering starts again in the next.
    const int seen = ++m_seen[key];
    return seen == 1 ? key : key + "#" + std::to_string(seen);
  }

 private:
  std::map<std::string, int> m_seen;
};

class Flattener {
 public:
  std::vector<Entry> entries;

  void Text(const std::string& path, const std::optional<std::string>& value) {
    if (value) entries.push_back({path, *value, {}});
  }
  void Number(const std::string& path, const std::optional<long long>& value) {
    // An absent number makes no entry, which keeps it apart from 0: setting a state to 0 reads as
    // "(none) -> 0".
    if (value) entries.push_back({path, std::to_string(*value), {}});
  }

  void VaultAt(const std::string& path, const std::optional<Vault>& vault) {
    // A vault with no version and no properties adds no entries either, so it compares equal to an
    // absent vault.
    if (!vault) return;
    Text(path + "/(vault version)", vault->version);
    KeyCounter keys;
    for (std::size_t i = 0; i < vault->properties.size(); ++i) {
      const auto& property = vault->properties[i];
      if (!property) {
        // Unreadable entries have the same key and the same value, so only their number can differ
        // between two presets.
        entries.push_back({path + "/" + keys.Unique("(unreadable)"), "(unreadable)", {}});
        continue;
      }
      // A property without a name is found by its identifier, such as "id 12". For a named one the
      // identifier is just a field, so changing it is reported as a change and not as a removal.
      const std::string key = property->name.empty() ? "id " + std::to_string(property->id) : property->name;
      Entry entry{path + "/" + keys.Unique(key), property->data, {}};
      const std::string type = DataTypeName(property->type);
      entry.fields.emplace_back("type", type.empty() ? std::to_string(property->type) : type);
      entry.fields.emplace_back("id", std::to_string(property->id));
      // The field exists only for a switchable property, so making a plain one switchable shows as
      // "(none) -> on" or "(none) -> off".
      if (property->switchedOn) entry.fields.emplace_back("optional", *property->switchedOn ? "on" : "off");
      if (property->size) entry.fields.emplace_back("size", std::to_string(*property->size));
      entries.push_back(std::move(entry));
    }
  }

  void Preset(const kpreset::Preset& p) {
    const Header& h = p.header;
    Text("Header/Name", h.name);
    Text("Header/Comments", h.comments);
    Text("Header/WriterFormatName", h.writerFormatName);
    Text("Header/FourCC", h.fourCC);
    Text("Header/Version", h.version);
    // Entries without a name share the empty key: the first is "Header/Custom[]" and the second
    // "Header/Custom[#2]".
    KeyCounter custom;
    for (const auto& entry : h.custom)
      entries.push_back(
          {"Header/Custom[" + custom.Unique(entry.name.value_or("")) + "]", entry.value.value_or(""), {}});

    VaultAt("WriterPreferences", p.writerPreferences);

    KeyCounter media;
    for (const auto& stream : p.media) {
      const std::string path = "Media[" + media.Unique(MediaKindName(stream.kind)) + "]";
      // The marker gives a stream an entry of its own, so adding or removing one is reported even
      // if it has no vault and no codec.
      entries.push_back({path, "present", {}});
      VaultAt(path, stream.properties);
      if (!stream.codec) continue;
      // A codec without a name is entered with empty text, so that its presence still counts.
      Text(path + "/Codec", stream.codec->name.value_or(""));
      VaultAt(path + "/Codec", stream.codec->properties);
    }

    VaultAt("Muxer", p.muxer.properties);
    KeyCounter targets;
    for (std::size_t i = 0; i < p.muxer.targets.size(); ++i) {
      const Target& target = p.muxer.targets[i];
      // A target without a name is keyed by its position counted from 0 over all targets, so an
      // unnamed third one becomes "Muxer/Target[#2]".
      const std::string path =
          "Muxer/Target[" + targets.Unique(target.name.value_or("#" + std::to_string(i))) + "]";
      entries.push_back({path, "present", {}});
      Number(path + "/ID", target.id);
      VaultAt(path, target.properties);
      for (const auto& codec : target.codecs) {
        const std::string codecPath = path + "/Codec[" + MediaKindName(codec.kind) + "]";
        Text(codecPath, codec.name.value_or(""));
        VaultAt(codecPath, codec.properties);
      }
    }

    if (p.metadata) {
      VaultAt("MetaData/Standard", p.metadata->standard);
      VaultAt("MetaData/Custom", p.metadata->custom);
    }

    if (p.filterSettings) {
      const FilterSettings& f = *p.filterSettings;
      if (f.deinterlace) Number("FilterSettings/Deinterlace", *f.deinterlace);
      if (f.crop) {
        const Crop& c = *f.crop;
        // Each part of the crop gets its own path, so moving one edge reports that edge alone.
        const std::pair<const char*, long long> fields[] = {{"Apply", c.apply},   {"Left", c.left},
                                                            {"Top", c.top},       {"Right", c.right},
                                                            {"Bottom", c.bottom}, {"Zoom", c.zoom}};
        for (const auto& [name, value] : fields) Number(std::string("FilterSettings/Crop/") + name, value);
      }
      if (f.emulateVideo) Number("FilterSettings/EmulateVideo", *f.emulateVideo);
    }

    if (p.preFilters) {
      // With this marker a section that is present but empty differs from an absent one. MetaData
      // and FilterSettings have no such marker and show only through their contents.
      entries.push_back({"PreFilters", "present", {}});
      Number("PreFilters/State", p.preFilters->state);
      KeyCounter keys;
      for (std::size_t i = 0; i < p.preFilters->entries.size(); ++i) {
        const PreFilter& entry = p.preFilters->entries[i];
        // Two entries with identifier 5 become "5" and "5#2"; one without an identifier takes its
        // position, such as "#2" for the third.
        const std::string key = entry.id ? std::to_string(*entry.id) : "#" + std::to_string(i);
        const std::string path = "PreFilters/PreFilter[" + keys.Unique(key) + "]";
        entries.push_back({path, "present", {}});
        Number(path + "/State", entry.state);
        VaultAt(path, entry.properties);
      }
    }

    if (p.postEncodeCmds) {
      entries.push_back({"PostEncodeCmds", "present", {}});
      Number("PostEncodeCmds/State", p.postEncodeCmds->state);
      KeyCounter keys;
      for (std::size_t i = 0; i < p.postEncodeCmds->entries.size(); ++i) {
        const PostEncodeCmd& entry = p.postEncodeCmds->entries[i];
        // Keyed as the pre-filters are. The identifier is part of the path, so changing it reads
        // as one command gone and another added.
        const std::string key = entry.id ? std::to_string(*entry.id) : "#" + std::to_string(i);
        const std::string path = "PostEncodeCmds/PostEncodeCmd[" + keys.Unique(key) + "]";
        entries.push_back({path, "present", {}});
        VaultAt(path, entry.properties);
      }
    }
  }
};

std::vector<Entry> Flatten(const Preset& preset) {
  Flattener flattener;
  flattener.Preset(preset);
  // A member of a local object is not moved on return by itself; without std::move the whole list
  // would be copied.
  return std::move(flattener.entries);
}

// The result points into `entry` and is good only while that entry lives; null means the field is
// not there, which differs from an empty value.
const std::string* FieldOf(const Entry& entry, const std::string& name) {
  for (const auto& [field, value] : entry.fields)
    if (field == name) return &value;
  return nullptr;
}

std::optional<std::string> Maybe(const std::string* value) {
  return value != nullptr ? std::optional<std::string>(*value) : std::nullopt;
}

void CompareEntries(const Entry& a, const Entry& b, std::vector<Difference>& out) {
  if (a.value != b.value) out.push_back({a.path, a.value, b.value});
  // Names come in the order of `a`, followed by those found only in `b`, so a field on both sides
  // is compared once. If only `b` has a size of 4, the result is the path with ".size" added,
  // going from nothing to "4".
  std::vector<std::string> names;
  for (const auto& field : a.fields) names.push_back(field.first);
  for (const auto& field : b.fields)
    if (FieldOf(a, field.first) == nullptr) names.push_back(field.first);
  for (const auto& name : names) {
    const auto before = Maybe(FieldOf(a, name));
    const auto after = Maybe(FieldOf(b, name));
    if (before != after) out.push_back({a.path + "." + name, before, after});
  }
}

}  // namespace

std::vector<Difference> Compare(const Preset& a, const Preset& b) {
  const std::vector<Entry> left = Flatten(a);
  const std::vector<Entry> right = Flatten(b);
  std::map<std::string, const Entry*> rightByPath;
  // The map points into `right`, which is const and keeps its elements in place until the function
  // returns.
  for (const auto& entry : right) rightByPath[entry.path] = &entry;
  std::map<std::string, bool> leftPaths;
  std::vector<Difference> differences;
  for (const auto& entry : left) {
    leftPaths[entry.path] = true;
    const auto match = rightByPath.find(entry.path);
    if (match == rightByPath.end()) {
      // An entry found on one side only is reported by its value alone; its type, identifier and
      // other fields are not listed.
      differences.push_back({entry.path, entry.value, std::nullopt});
    } else {
      CompareEntries(entry, *match->second, differences);
    }
  }
  // These come after all differences of the left list, in the right list's own order. A newly
  // added pre-filter section begins with "PreFilters: (none) -> present".
  for (const auto& entry : right)
    if (leftPaths.count(entry.path) == 0) differences.push_back({entry.path, std::nullopt, entry.value});
  return differences;
}

std::string FormatDifference(const Difference& d) {
  return d.path + ": " + d.before.value_or("(none)") + " -> " + d.after.value_or("(none)");
}

}  // namespace kpreset
