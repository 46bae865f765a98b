// A preset is walked in document order once, for comparing and for editing alike, so that `set` takes
// exactly the paths `diff` prints.
#include "model/preset_paths.h"

#include <charconv>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <unordered_set>

#include "command_line/tool_error.h"
#include "model/data_type_names.h"
#include "text/affixes.h"
#include "text/utf_conversion.h"

namespace kpreset {
namespace {

// The first component of every path.
constexpr const char* kSectionNames[] = {"Header",   "WriterPreferences", "Media",      "Muxer",
                                         "MetaData", "FilterSettings",    "PreFilters", "PostEncodeCmds"};

// Keys repeat where names repeat (two properties of one name, two streams of one kind): the second
// one is keyed "name#2", and so on. A key already given, which a name may be spelt as ("dup#2" beside
// two "dup"s), is passed over, so that every key names one part.
class KeyCounter {
 public:
  std::string Unique(const std::string& key) {
    int& seen = m_seen[key];
    std::string unique = ++seen == 1 ? key : key + "#" + std::to_string(seen);
    while (!m_given.insert(unique).second) unique = key + "#" + std::to_string(++seen);
    return unique;
  }

 private:
  std::map<std::string, int> m_seen;
  std::set<std::string> m_given;
};

std::string StorableText(const std::string& text) {
  const std::string problem = StorableTextProblem(text);
  if (!problem.empty()) throw ToolError(problem);
  ToUtf16(text);  // refuses text that is not UTF-8
  return text;
}

template <class T>
T IntegerFromText(const std::string& text) {
  const auto low = static_cast<long long>(std::numeric_limits<T>::min());
  const auto high = static_cast<long long>(std::numeric_limits<T>::max());
  long long number = 0;
  const char* end = text.data() + text.size();
  const auto parsed = std::from_chars(text.data(), end, number);
  if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end || number < low || number > high)
    throw ToolError("\"" + text + "\" is not an integer from " + std::to_string(low) + " to " +
                    std::to_string(high));
  return static_cast<T>(number);
}

// The paths a first walk gave: those of the parts that are no property of a vault (streams, codecs,
// vault versions, targets, ...), and those of the properties whose names hold no '/'.
struct TakenPaths {
  std::set<std::string> structure;
  std::set<std::string> plainProperties;
  std::set<std::string> sharedStructure;  ///< given to two parts that are no property
};

class Walker {
 public:
  explicit Walker(const TakenPaths* taken = nullptr) : m_taken(taken) {}
  PresetParts out;

  // In document order, section by section.
  void Preset(kpreset::Preset& p) {
    HeaderParts(p.header);
    VaultAt("WriterPreferences", p.writerPreferences);
    MediaParts(p.media);
    MuxerParts(p.muxer);
    if (p.metadata) {
      VaultAt("MetaData/Standard", p.metadata->standard);
      VaultAt("MetaData/Custom", p.metadata->custom);
    }
    if (p.filterSettings) FilterSettingsParts(*p.filterSettings);
    if (p.preFilters) ListParts("PreFilters", "PreFilter", *p.preFilters);
    if (p.postEncodeCmds) ListParts("PostEncodeCmds", "PostEncodeCmd", *p.postEncodeCmds);
  }

 private:
  void HeaderParts(Header& h) {
    Text("Header/Name", h.name);
    Text("Header/Comments", h.comments);
    Text("Header/WriterFormatName", h.writerFormatName);
    Text("Header/FourCC", h.fourCC);
    Text("Header/Version", h.version);
    out.custom = &h.custom;
    KeyCounter custom;
    for (std::size_t i = 0; i < h.custom.size(); ++i) {
      CustomEntry& entry = h.custom[i];
      PresetPart part =
          Value(CustomEntryPath(custom.Unique(entry.name.value_or(""))), entry.value.value_or(""));
      part.list = "Header/Custom";
      part.position = i;
      part.assign = [&entry](const std::string& text) { entry.value = StorableText(text); };
      part.remove = [&h, i] { h.custom.erase(h.custom.begin() + static_cast<std::ptrdiff_t>(i)); };
      out.parts.push_back(std::move(part));
    }
  }

  void MediaParts(std::vector<Media>& list) {
    KeyCounter media;
    for (std::size_t i = 0; i < list.size(); ++i) {
      Media& stream = list[i];
      const std::string path = "Media[" + media.Unique(MediaKindName(stream.kind)) + "]";
      Marker(path, "Media", i);
      VaultAt(path, stream.properties);
      if (!stream.codec) continue;
      CodecName(path + "/Codec", stream.codec->name);
      VaultAt(path + "/Codec", stream.codec->properties);
    }
  }

  void MuxerParts(Muxer& muxer) {
    VaultAt("Muxer", muxer.properties);
    KeyCounter targets;
    for (std::size_t i = 0; i < muxer.targets.size(); ++i) {
      Target& target = muxer.targets[i];
      const std::string path = UniqueTargetPath(targets, target.name.value_or("#" + std::to_string(i)));
      Marker(path, "Muxer/Target", i);
      Number(path + "/ID", target.id);
      VaultAt(path, target.properties);
      // The reader asks for the audio codec and then the video one: their order is not the file's.
      for (auto& codec : target.codecs) {
        const std::string codecPath = path + "/Codec[" + MediaKindName(codec.kind) + "]";
        CodecName(codecPath, codec.name);
        VaultIn(codecPath, codec.properties);
      }
    }
  }

  void FilterSettingsParts(FilterSettings& f) {
    Number("FilterSettings/Deinterlace", f.deinterlace);
    if (f.crop) {
      Crop& c = *f.crop;
      Number("FilterSettings/Crop/Apply", c.apply);
      Number("FilterSettings/Crop/Left", c.left);
      Number("FilterSettings/Crop/Top", c.top);
      Number("FilterSettings/Crop/Right", c.right);
      Number("FilterSettings/Crop/Bottom", c.bottom);
      Number("FilterSettings/Crop/Zoom", c.zoom);
    }
    Number("FilterSettings/EmulateVideo", f.emulateVideo);
  }

  // PreFilters/PreFilter[ID] and PostEncodeCmds/PostEncodeCmd[ID]: entries keyed by their IDs.
  template <class List>
  void ListParts(const std::string& section, const std::string& item, List& list) {
    Marker(section, "", 0);
    Number(section + "/State", list.state);
    KeyCounter keys;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
      auto& entry = list.entries[i];
      const std::string key = entry.id ? std::to_string(*entry.id) : "#" + std::to_string(i);
      const std::string path = section + "/" + item + "[" + keys.Unique(key) + "]";
      Marker(path, section + "/" + item, i);
      EntryState(path, entry);
      VaultAt(path, entry.properties);
    }
  }
  // A pre-filter's entry has a state of its own; a post-encode command's does not.
  void EntryState(const std::string& path, PreFilter& entry) { Number(path + "/State", entry.state); }
  void EntryState(const std::string&, PostEncodeCmd&) {}

  static PresetPart Value(std::string path, std::string value) {
    PresetPart part;
    part.path = std::move(path);
    part.value = std::move(value);
    return part;
  }

  void Marker(const std::string& path, const std::string& list, std::size_t position) {
    PresetPart part = Value(path, "present");
    part.marker = true;
    part.list = list;
    part.position = position;
    out.parts.push_back(std::move(part));
  }

  // An absent text has no part, only a place an edit can set; a text is taken out by making it absent.
  void Text(const std::string& path, std::optional<std::string>& value) {
    PresetPart part = Value(path, value.value_or(""));
    part.assign = [&value](const std::string& text) { value = StorableText(text); };
    if (!value) return out.absent.push_back(std::move(part));
    part.remove = [&value] { value.reset(); };
    out.parts.push_back(std::move(part));
  }

  // A codec entry is there with or without a name.
  void CodecName(const std::string& path, std::optional<std::string>& name) {
    PresetPart part = Value(path, name.value_or(""));
    part.assign = [&name](const std::string& text) { name = StorableText(text); };
    out.parts.push_back(std::move(part));
  }

  template <class T>
  void Number(const std::string& path, std::optional<T>& value) {
    PresetPart part = Value(path, value ? std::to_string(*value) : "");
    part.assign = [&value](const std::string& text) { value = IntegerFromText<T>(text); };
    (value ? out.parts : out.absent).push_back(std::move(part));
  }
  template <class T>
  void Number(const std::string& path, T& value) {
    PresetPart part = Value(path, std::to_string(value));
    part.assign = [&value](const std::string& text) { value = IntegerFromText<T>(text); };
    out.parts.push_back(std::move(part));
  }

  void VaultAt(const std::string& path, std::optional<Vault>& vault) {
    if (vault) VaultIn(path, *vault);
  }

  void VaultIn(const std::string& path, Vault& vault) {
    out.vaults.push_back({path, &vault});
    Text(path + "/(vault version)", vault.version);
    KeyCounter keys;
    for (std::size_t i = 0; i < vault.properties.size(); ++i) {
      auto& property = vault.properties[i];
      PresetPart part;
      if (property) {
        const std::string key =
            property->name.empty() ? "id " + std::to_string(property->id) : property->name;
        part = Value(UniquePropertyPath(path, keys, key), property->data);
        const std::string type = DataTypeName(property->type);
        part.fields.emplace_back("type", type.empty() ? std::to_string(property->type) : type);
        part.fields.emplace_back("id", std::to_string(property->id));
        if (property->switchedOn) part.fields.emplace_back("optional", *property->switchedOn ? "on" : "off");
        if (property->size) part.fields.emplace_back("size", std::to_string(*property->size));
        part.property = &*property;
        // A new value has a size of its own, which the property library works out.
        part.assign = [p = &*property](const std::string& text) {
          p->data = StorableText(text);
          p->size.reset();
        };
      } else {
        part = Value(UniquePropertyPath(path, keys, "(unreadable)"), "(unreadable)");
      }
      part.list = path;
      part.position = i;
      part.remove = [&vault, i] {
        vault.properties.erase(vault.properties.begin() + static_cast<std::ptrdiff_t>(i));
      };
      part.vaultItem = true;
      out.parts.push_back(std::move(part));
    }
  }

  // A property's name may spell another part's path ("Codec" in a stream's vault, "Codec/Bitrate",
  // "(vault version)"): it gets the next free key of its name instead, and a name with a '/' yields
  // to a property of another vault whose path it spells.
  std::string UniquePropertyPath(const std::string& vault, KeyCounter& keys, const std::string& key) {
    std::string path = PropertyPath(vault, keys.Unique(key));
    if (m_taken == nullptr) return path;
    const bool plain = key.find('/') == std::string::npos;
    while (m_taken->structure.count(path) != 0 || (!plain && m_taken->plainProperties.count(path) != 0) ||
           !m_given.insert(path).second)
      path = PropertyPath(vault, keys.Unique(key));
    return path;
  }

  // A target's name may spell another target's codec ("MP4 file]/Codec[Audio"): where the two got one
  // path, the name holding the ']' takes the next free key of its name instead.
  std::string UniqueTargetPath(KeyCounter& keys, const std::string& key) {
    const auto pathOf = [&keys, &key] { return "Muxer/Target[" + keys.Unique(key) + "]"; };
    std::string path = pathOf();
    if (m_taken == nullptr || key.find(']') == std::string::npos || m_taken->sharedStructure.count(path) == 0)
      return path;
    path = pathOf();
    while (m_taken->structure.count(path) != 0) path = pathOf();
    return path;
  }

  const TakenPaths* m_taken;
  std::set<std::string> m_given;
};

bool AllPathsDiffer(const std::vector<PresetPart>& parts) {
  std::unordered_set<std::string_view> paths;
  paths.reserve(parts.size());
  for (const PresetPart& part : parts)
    if (!paths.insert(part.path).second) return false;
  return true;
}

}  // namespace

// Walked again, with the paths of the first walk taken, only where two parts got one path.
PresetParts PartsOf(Preset& preset) {
  Walker first;
  first.Preset(preset);
  if (AllPathsDiffer(first.out.parts)) return std::move(first.out);
  TakenPaths taken;
  for (const PresetPart& part : first.out.parts) {
    if (!part.vaultItem) {
      if (!taken.structure.insert(part.path).second) taken.sharedStructure.insert(part.path);
    } else if (part.property == nullptr || part.property->name.find('/') == std::string::npos)
      taken.plainProperties.insert(part.path);
  }
  Walker walker(&taken);
  walker.Preset(preset);
  return std::move(walker.out);
}

constexpr char kCustomEntryOpening[] = "Header/Custom[";

std::string CustomEntryPath(const std::string& name) { return kCustomEntryOpening + name + "]"; }

std::optional<std::string> CustomEntryName(const std::string& path) {
  const std::string opening = kCustomEntryOpening;
  if (path.size() <= opening.size() || !StartsWith(path, opening) || path.back() != ']') return std::nullopt;
  return path.substr(opening.size(), path.size() - opening.size() - 1);
}

std::string PropertyPath(const std::string& vault, const std::string& name) { return vault + "/" + name; }

bool StartsWithSectionName(const std::string& text) {
  for (const char* name : kSectionNames) {
    const std::string section = name;
    if (!StartsWith(text, section)) continue;
    if (text.size() == section.size()) return true;
    const char next = text[section.size()];
    if (next == '/' || next == '[' || next == '.' || next == '=' || next == ':') return true;
  }
  return false;
}

}  // namespace kpreset
