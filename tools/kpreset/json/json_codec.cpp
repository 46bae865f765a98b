// Keys are checked strictly on reading, so that a misspelt key is an error and not a silent loss.
#include "json/json_codec.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

#include "command_line/tool_error.h"
#include "json/json_source.h"
#include "model/data_type_names.h"
#include "model/value_syntax.h"
#include "text/utf_conversion.h"

namespace kpreset {
namespace {

using Json = nlohmann::ordered_json;
using Kestrune::KDataType;

// Written by PresetToJson as the first member, "kpreset", and demanded by PresetFromJson, which
// refuses a text with another number.
constexpr int kFormatVersion = 1;

// ---- writing ----------------------------------------------------------------------------------------

void PutText(Json& object, const char* key, const std::optional<std::string>& value) {
  // An absent value leaves the key out, while an empty text is still written as "". TextAt makes
  // the same distinction on reading, so the two states stay apart.
  if (value) object[key] = *value;
}
// As PutText, for numbers. A std::uint8_t such as the crop's zoom also comes out as a JSON number
// and not as a character.
template <class T>
void PutNumber(Json& object, const char* key, const std::optional<T>& value) {
  if (value) object[key] = *value;
}

// Builds the form that PropertyFrom reads. The object type keeps keys in the order they are first
// assigned, so the order of these statements is the order in the text.
Json PropertyJson(const Property& p) {
  Json json = Json::object();
  json["name"] = p.name;
  json["id"] = p.id;
  const std::string type = DataTypeName(p.type);
  // A type without a name is written as its number, so that it survives the round trip;
  // PropertyFrom accepts either form.
  if (type.empty()) {
    json["type"] = static_cast<std::uint32_t>(p.type);
  } else {
    json["type"] = type;
  }
  // Three states are kept: "on", "off", and no key at all for a property that carries no such
  // switch.
  if (p.switchedOn) json["optional"] = *p.switchedOn ? "on" : "off";
  PutNumber(json, "size", p.size);
  // Data is written as a string even for numeric types, so its digits are kept exactly. A number
  // that DataText read as 29.970 is written back as "29.970".
  json["data"] = p.data;
  return json;
}

// An empty slot in the property list is written as null instead of being skipped, so the
// properties after it keep their positions. VaultFrom turns the null back into an empty slot.
Json VaultJson(const Vault& vault) {
  Json json = Json::object();
  PutText(json, "version", vault.version);
  json["properties"] = Json::array();
  for (const auto& property : vault.properties)
    json["properties"].push_back(property ? PropertyJson(*property) : Json());
  return json;
}

// An absent vault leaves no key, but a vault without properties is written with an empty
// "properties" array, so the reader can tell them apart.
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
  // The model holds a plain list here, so an empty one and a missing "custom" key mean the same
  // and the key is left out.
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
  // A codec that has neither name nor vault is still written, as {}, which MediaFrom reads back as
  // a codec that is present and not as none.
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
  // The "targets" and "codecs" arrays are written even when empty, though MuxerFrom takes a
  // missing key as an empty list too.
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
      // The vault of a target's codec is not optional in the model, so it is written
      // unconditionally; MuxerFrom requires the key in turn.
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
    // A list of pairs that each begin with a string becomes a JSON object. All six keys are
    // written together because FilterSettingsFrom requires every one of them.
    json["crop"] = Json{{"apply", c.apply}, {"left", c.left},     {"top", c.top},
                        {"right", c.right}, {"bottom", c.bottom}, {"zoom", c.zoom}};
  }
  PutNumber(json, "emulateVideo", f.emulateVideo);
  return json;
}

// Objects and arrays of scalars that fit on a line are written on one line (a property, a crop), so that
// a preset reads as one line per setting; everything else is indented.
constexpr std::size_t kLineLimit = 110;

// Also true for an empty container. One nested object or array is enough to make the answer false,
// which sends Layout to the indented form.
bool HoldsOnlyScalars(const Json& value) {
  for (const auto& item : value)
    if (item.is_structured()) return false;
  return true;
}

// Gives the same JSON as dump() but with a space after each comma and colon, as in {"name": "x",
// "id": 3}.
std::string OneLine(const Json& value) {
  std::string line = value.is_object() ? "{" : "[";
  for (auto item = value.begin(); item != value.end(); ++item) {
    if (item != value.begin()) line += ", ";
    // Dumping the key as a JSON string adds its quotes and escapes. An iterator has a key only
    // when it walks an object, hence the test before asking for one.
    if (value.is_object()) line += Json(item.key()).dump() + ": ";
    line += item->dump();
  }
  return line + (value.is_object() ? "}" : "]");
}

// Appends the value to `out`, assuming the caller has already written the indent and any key
// before it. Only the lines that this call starts itself are indented. dump() throws on text that
// is not valid UTF-8, so the strings of a preset must be UTF-8.
void Layout(const Json& value, std::size_t depth, std::string& out) {
  if (!value.is_structured()) {
    out += value.dump();
    return;
  }
  if (value.empty() || HoldsOnlyScalars(value)) {
    const std::string line = OneLine(value);
    // The indent counts at two spaces per level: at depth 3, a line of 103 characters gives 109
    // and stays whole, while one of 104 gives 110 and is broken up.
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
  // The closing bracket goes back to the container's own indent, one level less than its items. At
  // depth 0 that indent is empty.
  out += "\n" + std::string(depth * 2, ' ') + (value.is_object() ? "}" : "]");
}

// ---- reading ----------------------------------------------------------------------------------------

// A JSON value and the path that names it in messages ("media[1].codec.vault"), with the text it was
// read from, so that a message names the line and column too.
struct Node {
  // The value and the source are references, so a Node and those made from it by At must not
  // outlive the JsonSource they came from.
  const Json& value;
  std::string path;
  const JsonSource& source;

  // PlaceOf falls back to the nearest enclosing path that has a place, so this also works for a
  // path that is not in the text. A missing media[0].kind is reported at the place of media[0].
  [[noreturn]] void Fail(const std::string& problem) const {
    throw ToolError(source.PlaceOf(path) + (path.empty() ? std::string("(top level)") : path) + ": " +
                    problem);
  }
  std::string Child(const std::string& key) const { return JsonMemberPath(path, key); }

  // Requires an object holding only `keys`, every one of `required` among them.
  const Node& Object(std::initializer_list<const char*> keys,
                     std::initializer_list<const char*> required = {}) const {
    if (!value.is_object()) Fail("expected an object");
    // Unknown keys are looked for before missing ones. For a required key that is misspelt, the
    // message then names the wrong spelling and lists the valid keys, instead of only saying that
    // the key is required.
    for (const auto& item : value.items()) {
      bool known = false;
      for (const char* key : keys) known = known || item.key() == key;
      if (known) continue;
      std::string valid;
      for (const char* key : keys) valid += std::string(valid.empty() ? "" : ", ") + key;
      // The Node is made for the stray member itself, so the message points at that key and not at
      // the start of the object.
      Node{item.value(), Child(item.key()), source}.Fail("unknown key (the keys here are " + valid + ")");
    }
    for (const char* key : required)
      if (!value.contains(key)) Node{value, Child(key), source}.Fail("required");
    return *this;
  }
  // A member whose value is null counts as present. "name": null is therefore an error from Text()
  // and not a way of leaving the name out.
  bool Has(const char* key) const { return value.contains(key); }
  // The key must exist, or nlohmann throws its own exception, without path or place. Callers first
  // test Has or list the key as required in Object.
  Node At(const char* key) const { return Node{value.at(key), Child(key), source}; }
  Node At(std::size_t index) const { return Node{value.at(index), JsonElementPath(path, index), source}; }

  // Loops call this in their condition, so a value that is not an array is refused before the
  // first At(index).
  std::size_t ArraySize() const {
    if (!value.is_array()) Fail("expected an array");
    return value.size();
  }
  std::string Text() const {
    if (!value.is_string()) Fail("expected a string");
    const auto& text = value.get_ref<const std::string&>();
    const std::string problem = StorableTextProblem(text);
    if (!problem.empty()) Fail(problem);
    return text;
  }
  template <class T>
  T Integer() const {
    // Both limits pass through long long, so T must be a type whose whole range fits in it; the
    // callers use types of 8 and 32 bits.
    const auto low = static_cast<long long>(std::numeric_limits<T>::min());
    const auto high = static_cast<long long>(std::numeric_limits<T>::max());
    const std::string range =
        "expected an integer from " + std::to_string(low) + " to " + std::to_string(high);
    // Numbers written with a fraction or an exponent are floating-point to the parser, so 1.0 and
    // 1e3 are refused even though their values are whole.
    if (!value.is_number_integer()) Fail(range);
    // The parser stores integers without a minus sign as unsigned. They are compared as unsigned
    // because a conversion to long long could wrap: 18446744073709551615 would become -1 and pass
    // as a valid std::int32_t.
    if (value.is_number_unsigned()) {
      const auto number = value.get<unsigned long long>();
      if (number > static_cast<unsigned long long>(high)) Fail(range);
      return static_cast<T>(number);
    }
    const auto number = value.get<long long>();
    if (number < low || number > high) Fail(range);
    return static_cast<T>(number);
  }
};

std::optional<std::string> TextAt(const Node& node, const char* key) {
  if (!node.Has(key)) return std::nullopt;
  return node.At(key).Text();
}
template <class T>
std::optional<T> IntegerAt(const Node& node, const char* key) {
  if (!node.Has(key)) return std::nullopt;
  return node.At(key).Integer<T>();
}

// The match is exact, including case. MediaFrom allows the unknown kind, whereas the codecs of a
// muxer target must be audio or video.
MediaKind KindFrom(const Node& node, bool unknownAllowed) {
  const std::string text = node.Text();
  for (MediaKind kind : {MediaKind::Audio, MediaKind::Video})
    if (text == MediaKindName(kind)) return kind;
  if (unknownAllowed && text == MediaKindName(MediaKind::Unknown)) return MediaKind::Unknown;
  node.Fail(unknownAllowed ? "expected \"Audio\", \"Video\" or \"Unknown\""
                           : "expected \"Audio\" or \"Video\"");
}

// A value is text; a numeric type also takes a JSON number (its own text, as written) and BOOL a
// boolean, as jq writes them.
std::string DataText(const Node& data, KDataType type) {
  if (data.value.is_string()) return data.Text();
  const bool isBool = type == Kestrune::KDataType_BOOL;
  if (!IsNumberType(type))
    data.Fail("expected a string (a number or true/false only for a numeric or BOOL property)");
  // The digits come from the source text and not from the parsed value, because a double would
  // lose trailing zeros: 29.970 would turn into 29.97.
  if (data.value.is_number()) return data.source.NumberTextOf(data.path);
  if (data.value.is_boolean() && isBool) return data.value.get<bool>() ? "1" : "0";
  data.Fail(isBool ? "expected a string, a number or true/false" : "expected a string or a number");
}

Property PropertyFrom(const Node& node) {
  node.Object({"name", "id", "type", "optional", "size", "data"}, {"name", "id", "type", "data"});
  Property p;
  p.name = node.At("name").Text();
  p.id = node.At("id").Integer<std::uint32_t>();
  const Node type = node.At("type");
  // A string must be a known type name. A number is taken as the type's value with only its 32-bit
  // range checked, which lets types without a name be read back.
  if (type.value.is_string()) {
    const auto known = DataTypeOfName(type.Text());
    if (!known) type.Fail(UnknownDataTypeMessage(type.Text()));
    p.type = *known;
  } else {
    p.type = static_cast<KDataType>(type.Integer<std::uint32_t>());
  }
  if (node.Has("optional")) {
    const Node state = node.At("optional");
    const std::string text = state.Text();
    if (text != "on" && text != "off") state.Fail("expected \"on\" or \"off\"");
    p.switchedOn = text == "on";
  }
  p.size = IntegerAt<std::uint32_t>(node, "size");
  // This has to come after the type is set, since the type decides whether a bare number or
  // true/false is accepted as data.
  p.data = DataText(node.At("data"), p.type);
  return p;
}

Vault VaultFrom(const Node& node) {
  node.Object({"version", "properties"}, {"properties"});
  Vault vault;
  vault.version = TextAt(node, "version");
  const Node list = node.At("properties");
  // Each element gives exactly one entry, a null giving an empty one, so indexes in the array and
  // in the vault agree.
  for (std::size_t i = 0; i < list.ArraySize(); ++i) {
    const Node item = list.At(i);
    vault.properties.push_back(item.value.is_null() ? std::nullopt
                                                    : std::optional<Property>(PropertyFrom(item)));
  }
  return vault;
}

std::optional<Vault> VaultAt(const Node& node, const char* key) {
  if (!node.Has(key)) return std::nullopt;
  return VaultFrom(node.At(key));
}

Header HeaderFrom(const Node& node) {
  // No member is required here, so "header": {} is valid although the "header" key itself is
  // required at the top level.
  node.Object({"name", "comments", "writerFormatName", "fourCC", "version", "custom"});
  Header h;
  h.name = TextAt(node, "name");
  h.comments = TextAt(node, "comments");
  h.writerFormatName = TextAt(node, "writerFormatName");
  h.fourCC = TextAt(node, "fourCC");
  h.version = TextAt(node, "version");
  if (node.Has("custom")) {
    const Node list = node.At("custom");
    for (std::size_t i = 0; i < list.ArraySize(); ++i) {
      const Node item = list.At(i);
      item.Object({"name", "value"});
      h.custom.push_back({TextAt(item, "name"), TextAt(item, "value")});
    }
  }
  return h;
}

Media MediaFrom(const Node& node) {
  node.Object({"kind", "vault", "codec"}, {"kind"});
  Media m;
  m.kind = KindFrom(node.At("kind"), true);
  m.properties = VaultAt(node, "vault");
  if (node.Has("codec")) {
    const Node codec = node.At("codec");
    codec.Object({"name", "vault"});
    // The presence of the "codec" key alone creates the codec; its name and vault may both be
    // absent.
    m.codec = Codec{TextAt(codec, "name"), VaultAt(codec, "vault")};
  }
  return m;
}

Muxer MuxerFrom(const Node& node) {
  node.Object({"vault", "targets"});
  Muxer muxer;
  muxer.properties = VaultAt(node, "vault");
  if (!node.Has("targets")) return muxer;
  const Node targets = node.At("targets");
  for (std::size_t i = 0; i < targets.ArraySize(); ++i) {
    const Node item = targets.At(i);
    item.Object({"name", "id", "vault", "codecs"});
    Target target;
    target.name = TextAt(item, "name");
    target.id = IntegerAt<std::int32_t>(item, "id");
    target.properties = VaultAt(item, "vault");
    if (item.Has("codecs")) {
      const Node codecs = item.At("codecs");
      for (std::size_t c = 0; c < codecs.ArraySize(); ++c) {
        const Node codec = codecs.At(c);
        codec.Object({"kind", "name", "vault"}, {"kind", "vault"});
        // The braces fill the codec by position (kind, name, vault), so their order must follow
        // the order of the struct's members.
        target.codecs.push_back(
            {KindFrom(codec.At("kind"), false), TextAt(codec, "name"), VaultFrom(codec.At("vault"))});
      }
    }
    muxer.targets.push_back(std::move(target));
  }
  return muxer;
}

MetaData MetaDataFrom(const Node& node) {
  node.Object({"standard", "custom"});
  MetaData metadata{VaultAt(node, "standard"), VaultAt(node, "custom")};
  // An object with neither vault is refused; metadata that holds nothing is expressed by leaving
  // the "metadata" key out.
  if (!metadata.standard && !metadata.custom) node.Fail("needs a standard or a custom vault");
  return metadata;
}

FilterSettings FilterSettingsFrom(const Node& node) {
  node.Object({"deinterlace", "crop", "emulateVideo"});
  FilterSettings f;
  f.deinterlace = IntegerAt<std::uint8_t>(node, "deinterlace");
  if (node.Has("crop")) {
    const Node crop = node.At("crop");
    crop.Object({"apply", "left", "top", "right", "bottom", "zoom"},
                {"apply", "left", "top", "right", "bottom", "zoom"});
    // The values fill Crop by position, so a change to the order of its members must be repeated
    // here. Integer checks each range: a zoom of 256 is refused instead of wrapping to 0.
    f.crop = Crop{crop.At("apply").Integer<std::uint8_t>(),  crop.At("left").Integer<std::int32_t>(),
                  crop.At("top").Integer<std::int32_t>(),    crop.At("right").Integer<std::int32_t>(),
                  crop.At("bottom").Integer<std::int32_t>(), crop.At("zoom").Integer<std::uint8_t>()};
  }
  f.emulateVideo = IntegerAt<std::uint8_t>(node, "emulateVideo");
  if (!f.deinterlace && !f.crop && !f.emulateVideo) node.Fail("needs at least one setting");
  return f;
}

// Both members are optional, so {} gives a list that is present but has no state and no entries.
// That differs from a preset without "preFilters", and PresetToJson keeps the difference.
PreFilters PreFiltersFrom(const Node& node) {
  node.Object({"state", "entries"});
  PreFilters list;
  list.state = IntegerAt<std::int32_t>(node, "state");
  if (!node.Has("entries")) return list;
  const Node entries = node.At("entries");
  for (std::size_t i = 0; i < entries.ArraySize(); ++i) {
    const Node item = entries.At(i);
    item.Object({"id", "state", "vault"});
    list.entries.push_back({IntegerAt<std::int32_t>(item, "id"), IntegerAt<std::int32_t>(item, "state"),
                            VaultAt(item, "vault")});
  }
  return list;
}

// Reads like PreFiltersFrom, except that entries here have no state of their own, so a "state" key
// inside an entry is refused as unknown.
PostEncodeCmds PostEncodeCmdsFrom(const Node& node) {
  node.Object({"state", "entries"});
  PostEncodeCmds list;
  list.state = IntegerAt<std::int32_t>(node, "state");
  if (!node.Has("entries")) return list;
  const Node entries = node.At("entries");
  for (std::size_t i = 0; i < entries.ArraySize(); ++i) {
    const Node item = entries.At(i);
    item.Object({"id", "vault"});
    list.entries.push_back({IntegerAt<std::int32_t>(item, "id"), VaultAt(item, "vault")});
  }
  return list;
}

}  // namespace

// The header, media and muxer are written even when empty; the other sections appear only when the
// preset holds them. The tree is built completely first, since Layout must see a whole value to
// decide whether it fits on one line.
std::string PresetToJson(const Preset& p) {
  Json json = Json::object();
  json["kpreset"] = kFormatVersion;
  json["header"] = HeaderJson(p.header);
  PutVault(json, "writerPreferences", p.writerPreferences);
  json["media"] = Json::array();
  for (const auto& m : p.media) json["media"].push_back(MediaJson(m));
  json["muxer"] = MuxerJson(p.muxer);
  if (p.metadata) {
    Json metadata = Json::object();
    PutVault(metadata, "standard", p.metadata->standard);
    PutVault(metadata, "custom", p.metadata->custom);
    json["metadata"] = std::move(metadata);
  }
  if (p.filterSettings) json["filterSettings"] = FilterSettingsJson(*p.filterSettings);
  if (p.preFilters) {
    Json list = Json::object();
    PutNumber(list, "state", p.preFilters->state);
    list["entries"] = Json::array();
    for (const auto& entry : p.preFilters->entries) {
      Json item = Json::object();
      PutNumber(item, "id", entry.id);
      PutNumber(item, "state", entry.state);
      PutVault(item, "vault", entry.properties);
      list["entries"].push_back(std::move(item));
    }
    json["preFilters"] = std::move(list);
  }
  if (p.postEncodeCmds) {
    Json list = Json::object();
    PutNumber(list, "state", p.postEncodeCmds->state);
    list["entries"] = Json::array();
    for (const auto& entry : p.postEncodeCmds->entries) {
      Json item = Json::object();
      PutNumber(item, "id", entry.id);
      PutVault(item, "vault", entry.properties);
      list["entries"].push_back(std::move(item));
    }
    json["postEncodeCmds"] = std::move(list);
  }
  std::string text;
  Layout(json, 0, text);
  return text + "\n";
}

// The source has no name, so places in messages begin with the line number. The temporary source
// lives until the inner call has returned, and the Preset owns its data, so nothing refers to the
// source afterwards.
Preset PresetFromJson(const std::string& text) { return PresetFromJson(ParseJsonSource(text, "")); }

Preset PresetFromJson(const JsonSource& source) {
  const Node root{source.value, "", source};
  root.Object({"kpreset", "header", "writerPreferences", "media", "muxer", "metadata", "filterSettings",
               "preFilters", "postEncodeCmds"},
              {"kpreset", "header"});
  const Node format = root.At("kpreset");
  // The integer test comes first because get would convert a floating-point number, so that 1.5
  // would pass as 1.
  if (!format.value.is_number_integer() || format.value.get<long long>() != kFormatVersion)
    format.Fail("expected " + std::to_string(kFormatVersion) + ", the version of this JSON form");

  Preset p;
  // The sections are read in this fixed order, whatever their order in the text. With mistakes in
  // several sections, the one reported is the first met here, not necessarily the one nearest the
  // top of the file.
  p.header = HeaderFrom(root.At("header"));
  p.writerPreferences = VaultAt(root, "writerPreferences");
  if (root.Has("media")) {
    const Node media = root.At("media");
    for (std::size_t i = 0; i < media.ArraySize(); ++i) p.media.push_back(MediaFrom(media.At(i)));
  }
  // Without the key, the muxer stays as default-constructed. The optional sections below stay
  // absent instead, and are then left out again on writing.
  if (root.Has("muxer")) p.muxer = MuxerFrom(root.At("muxer"));
  if (root.Has("metadata")) p.metadata = MetaDataFrom(root.At("metadata"));
  if (root.Has("filterSettings")) p.filterSettings = FilterSettingsFrom(root.At("filterSettings"));
  if (root.Has("preFilters")) p.preFilters = PreFiltersFrom(root.At("preFilters"));
  if (root.Has("postEncodeCmds")) p.postEncodeCmds = PostEncodeCmdsFrom(root.At("postEncodeCmds"));
  return p;
}

}  // namespace kpreset
