// Objects that fit on a line are written on one, so that a preset reads as one line per setting.
#include "json/json_codec.h"

#include <nlohmann/json.hpp>

#include "model/data_type_names.h"

namespace kpreset {
namespace {

using Json = nlohmann::ordered_json;

// An unset value leaves the key out instead of writing null, which the reader would refuse as not
// a string.
void PutText(Json& object, const char* key, const std::optional<std::string>& value) {
  if (value) object[key] = *value;
}
template <class T>
void PutNumber(Json& object, const char* key, const std::optional<T>& value) {
  if (value) object[key] = *value;
}

Json PropertyJson(const Property& p) {
  Json json = Json::object();
  json["name"] = p.name;
  json["id"] = p.id;
  const std::string type = DataTypeName(p.type);
  // A type without a name is written as its number, which PropertyFrom accepts in place of a name.
  if (type.empty()) {
    json["type"] = static_cast<std::uint32_t>(p.type);
  } else {
    json["type"] = type;
  }
  // The first test asks whether the state is set at all, the second reads it; testing only the
  // value would lose the difference between "off" and not switchable.
  if (p.switchedOn) json["optional"] = *p.switchedOn ? "on" : "off";
  PutNumber(json, "size", p.size);
  // Written as a string for numeric types too, so the text stays exactly as stored; the reader
  // takes a string for any type.
  json["data"] = p.data;
  return json;
}

Json VaultJson(const Vault& vault) {
  Json json = Json::object();
  PutText(json, "version", vault.version);
  json["properties"] = Json::array();
  // An empty slot becomes null, which VaultFrom turns back into an empty slot, so positions
  // survive the round trip.
  for (const auto& property : vault.properties)
    json["properties"].push_back(property ? PropertyJson(*property) : Json());
  return json;
}

void PutVault(Json& object, const char* key, const std::optional<Vault>& vault) {
  if (vault) object[key] = VaultJson(*vault);
}

Json HeaderJson(const Header& h) {
  Json json = Json::object();
  PutText(json, "name", h.name);
  PutText(json, "comments", h.comments);
  PutText(json, "writerFormatName", h.writerFormatName);
  PutText(json, "fourCC", h.fourCC);
  PutText(json, "version", h.version);
  if (!h.custom.empty()) {
    json["custom"] = Json::array();
    for (const auto& entry : h.custom) {
      Json item = Json::object();
      PutText(item, "name", entry.name);
      PutText(item, "value", entry.value);
      json["custom"].push_back(std::move(item));
    }
  }
  return json;
}

Json MediaJson(const Media& m) {
  Json json = Json::object();
  json["kind"] = MediaKindName(m.kind);
  PutVault(json, "vault", m.properties);
  // A codec with nothing set is still written, as {}, so that reading it back gives a codec and
  // not none.
  if (m.codec) {
    Json codec = Json::object();
    PutText(codec, "name", m.codec->name);
    PutVault(codec, "vault", m.codec->properties);
    json["codec"] = std::move(codec);
  }
  return json;
}

Json MuxerJson(const Muxer& muxer) {
  Json json = Json::object();
  PutVault(json, "vault", muxer.properties);
  json["targets"] = Json::array();
  for (const auto& target : muxer.targets) {
    Json item = Json::object();
    PutText(item, "name", target.name);
    PutNumber(item, "id", target.id);
    PutVault(item, "vault", target.properties);
    item["codecs"] = Json::array();
    for (const auto& codec : target.codecs) {
      Json c = Json::object();
      c["kind"] = MediaKindName(codec.kind);
      PutText(c, "name", codec.name);
      // Written without a test because this vault is not optional and the reader requires the key.
      c["vault"] = VaultJson(codec.properties);
      item["codecs"].push_back(std::move(c));
    }
    json["targets"].push_back(std::move(item));
  }
  return json;
}

Json FilterSettingsJson(const FilterSettings& f) {
  Json json = Json::object();
  PutNumber(json, "deinterlace", f.deinterlace);
  if (f.crop) {
    const Crop& c = *f.crop;
    // The JSON library makes an object, not an array, of a braced list whose items are all pairs
    // beginning with a string.
    json["crop"] = Json{{"apply", c.apply}, {"left", c.left},     {"top", c.top},
                        {"right", c.right}, {"bottom", c.bottom}, {"zoom", c.zoom}};
  }
  PutNumber(json, "emulateVideo", f.emulateVideo);
  return json;
}

// Objects and arrays of scalars that fit on a line are written on one line (a property, a crop), so that
// a preset reads as one line per setting; everything else is indented.
constexpr std::size_t kLineLimit = 110;

// An empty object or array passes too, having no item that could fail.
bool HoldsOnlyScalars(const Json& value) {
  for (const auto& item : value)
    if (item.is_structured()) return false;
  return true;
}

std::string OneLine(const Json& value) {
  std::string line = value.is_object() ? "{" : "[";
  for (auto item = value.begin(); item != value.end(); ++item) {
    if (item != value.begin()) line += ", ";
    // Dumping the key as a JSON string of its own adds the quotes and any escapes it needs.
    if (value.is_object()) line += Json(item.key()).dump() + ": ";
    line += item->dump();
  }
  return line + (value.is_object() ? "}" : "]");
}

// Writes no indentation before the value and no line break after it: the caller has already placed
// the cursor, often behind a key on the same line.
void Layout(const Json& value, std::size_t depth, std::string& out) {
  if (!value.is_structured()) {
    // dump() throws on text that is not valid UTF-8, so the strings of a Preset have to be UTF-8
    // by the time they get here.
    out += value.dump();
    return;
  }
  if (value.empty() || HoldsOnlyScalars(value)) {
    const std::string line = OneLine(value);
    // Counts bytes plus the indentation, not the key in front or the comma behind. A property of a
    // media vault sits at depth 5, so it stays on one line up to 99 bytes: 99 + 10 is below 110. A
    // longer one is laid out one key to a line.
    if (line.size() + 2 * depth < kLineLimit) {
      out += line;
      return;
    }
  }
  const std::string inner((depth + 1) * 2, ' ');
  out += value.is_object() ? "{\n" : "[\n";
  for (auto item = value.begin(); item != value.end(); ++item) {
    if (item != value.begin()) out += ",\n";
    out += inner;
    if (value.is_object()) out += Json(item.key()).dump() + ": ";
    Layout(*item, depth + 1, out);
  }
  // The closing bracket goes back to this value's own indentation, one level less than its items.
  out += "\n" + std::string(depth * 2, ' ') + (value.is_object() ? "}" : "]");
}

// A pre-filter's entry holds a state of its own; a post-encode command's does not.
void PutEntryState(Json& item, const PreFilter& entry) { PutNumber(item, "state", entry.state); }
// Does nothing, so that ListJson can make the same call for both entry types; a "state" key in a
// post-encode entry would be refused on reading.
void PutEntryState(Json&, const PostEncodeCmd&) {}

template <class Entry>
Json ListJson(const std::optional<std::int32_t>& state, const std::vector<Entry>& entries) {
  Json list = Json::object();
  PutNumber(list, "state", state);
  list["entries"] = Json::array();
  for (const auto& entry : entries) {
    Json item = Json::object();
    PutNumber(item, "id", entry.id);
    PutEntryState(item, entry);
    PutVault(item, "vault", entry.properties);
    list["entries"].push_back(std::move(item));
  }
  return list;
}

}  // namespace

// Keys come out in the order they are set here, since ordered_json keeps insertion order. "media"
// and "muxer" are written even when empty; the optional sections appear only when set.
std::string PresetToJson(const Preset& p) {
  Json json = Json::object();
  json["kpreset"] = kJsonFormVersion;
  json["header"] = HeaderJson(p.header);
  PutVault(json, "writerPreferences", p.writerPreferences);
  json["media"] = Json::array();
  for (const auto& m : p.media) json["media"].push_back(MediaJson(m));
  json["muxer"] = MuxerJson(p.muxer);
  // At least one of the two vaults has to be set for the text to be read back, as MetaDataFrom
  // refuses an empty object.
  if (p.metadata) {
    Json metadata = Json::object();
    PutVault(metadata, "standard", p.metadata->standard);
    PutVault(metadata, "custom", p.metadata->custom);
    json["metadata"] = std::move(metadata);
  }
  if (p.filterSettings) json["filterSettings"] = FilterSettingsJson(*p.filterSettings);
  if (p.preFilters) json["preFilters"] = ListJson(p.preFilters->state, p.preFilters->entries);
  if (p.postEncodeCmds) json["postEncodeCmds"] = ListJson(p.postEncodeCmds->state, p.postEncodeCmds->entries);
  std::string text;
  Layout(json, 0, text);
  return text + "\n";
}

}  // namespace kpreset
