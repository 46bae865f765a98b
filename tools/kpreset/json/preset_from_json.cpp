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

// A JSON value and the path that names it in messages ("media[1].codec.vault"), with the text it was
// read from, so that a message names the line and column too.
struct Node {
  // Both references point into a JsonSource that must outlive the node; a node owns only its path,
  // so it is cheap to make one for each value visited.
  const Json& value;
  std::string path;
  const JsonSource& source;

  // Throws, so reading stops at the first problem and the order in which the functions below read
  // their keys decides which one is reported.
  [[noreturn]] void Fail(const std::string& problem) const {
    throw ToolError(source.PlaceOf(path) + (path.empty() ? std::string("(top level)") : path) + ": " +
                    problem);
  }
  std::string Child(const std::string& key) const { return JsonMemberPath(path, key); }

  // Requires an object holding only `keys`, every one of `required` among them.
  const Node& Object(std::initializer_list<const char*> keys,
                     std::initializer_list<const char*> required = {}) const {
    // Checked first because contains() answers false for a value that is not an object: without
    // this, a number in place of an object with only optional keys would read as an empty one.
    if (!value.is_object()) Fail("expected an object");
    // Unknown keys are looked for before missing ones, so a misspelt required key is reported as
    // the word actually written: "knd" in a media entry fails at "media[0].knd" with the valid
    // keys listed, not as a missing "kind".
    for (const auto& item : value.items()) {
      bool known = false;
      for (const char* key : keys) known = known || item.key() == key;
      if (known) continue;
      std::string valid;
      for (const char* key : keys) valid += std::string(valid.empty() ? "" : ", ") + key;
      Node{item.value(), Child(item.key()), source}.Fail("unknown key (the keys here are " + valid + ")");
    }
    // A missing key has no place of its own. The node made here pairs the enclosing object with
    // the child's path, so the message names the absent key while PlaceOf falls back to the
    // nearest enclosing value that has a place.
    for (const char* key : required)
      if (!value.contains(key)) Node{value, Child(key), source}.Fail("required");
    return *this;
  }
  // A key whose value is null counts as present, so "size": null goes on to Integer and fails
  // there instead of being taken as left out.
  bool Has(const char* key) const { return value.contains(key); }
  // The key has to exist, or the JSON library throws an exception of its own without a place;
  // callers name the key as required in Object or ask Has first.
  Node At(const char* key) const { return Node{value.at(key), Child(key), source}; }
  Node At(std::size_t index) const { return Node{value.at(index), JsonElementPath(path, index), source}; }

  // Doubles as the type check for the loops below: their condition calls it before the first
  // At(i), so a value that is not an array fails with its place, and an empty array gives no
  // rounds.
  std::size_t ArraySize() const {
    if (!value.is_array()) Fail("expected an array");
    return value.size();
  }
  std::string Text() const {
    if (!value.is_string()) Fail("expected a string");
    const auto& text = value.get_ref<const std::string&>();
    // The problem text comes back empty when there is none; otherwise it becomes the message as it
    // stands.
    const std::string problem = StorableTextProblem(text);
    if (!problem.empty()) Fail(problem);
    return text;
  }
  // Both limits of T must fit in a long long, which holds for the 8-bit and 32-bit types used
  // here; std::uint64_t would not work, as its maximum does not fit.
  template <class T>
  T Integer() const {
    const auto low = static_cast<long long>(std::numeric_limits<T>::min());
    const auto high = static_cast<long long>(std::numeric_limits<T>::max());
    const std::string range =
        "expected an integer from " + std::to_string(low) + " to " + std::to_string(high);
    // Goes by how the number was parsed, not by its value: 5.0 and 1e3 are floating point to the
    // JSON library and are refused, as are whole numbers too large for 64 bits.
    if (!value.is_number_integer()) Fail(range);
    // Parsed numbers without a minus sign are held as unsigned and must be compared that way: read
    // as a long long, 18446744073709551615 would turn into -1 and pass as a std::int32_t.
    if (value.is_number_unsigned()) {
      const auto number = value.get<unsigned long long>();
      if (number > static_cast<unsigned long long>(high)) Fail(range);
      return static_cast<T>(number);
    }
    // Parsed text gets here only with a negative number: -1 for a std::uint8_t is below low, 0,
    // and fails with "expected an integer from 0 to 255".
    const auto number = value.get<long long>();
    if (number < low || number > high) Fail(range);
    return static_cast<T>(number);
  }
};

// An absent key gives no value, while "" gives a present, empty text; the writer keeps the same
// difference by leaving out only unset values.
std::optional<std::string> TextAt(const Node& node, const char* key) {
  if (!node.Has(key)) return std::nullopt;
  return node.At(key).Text();
}
template <class T>
std::optional<T> IntegerAt(const Node& node, const char* key) {
  if (!node.Has(key)) return std::nullopt;
  return node.At(key).Integer<T>();
}

// The match is exact, so "audio" is refused. Media entries may be "Unknown"; the codecs of a muxer
// target may not.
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
  // A string is taken for every type and is not compared with the type here.
  if (data.value.is_string()) return data.Text();
  const bool isBool = type == Kestrune::KDataType_BOOL;
  if (!IsNumberType(type))
    data.Fail("expected a string (a number or true/false only for a numeric or BOOL property)");
  // Printing the parsed number again would change it: 29.970 would come out as 29.97. The lookup
  // goes by path, so the node's path has to be spelt as the parser recorded it.
  if (data.value.is_number()) return data.source.NumberTextOf(data.path);
  // true and false become "1" and "0" for BOOL alone; for another numeric type they fall through
  // to the failure below.
  if (data.value.is_boolean() && isBool) return data.value.get<bool>() ? "1" : "0";
  data.Fail(isBool ? "expected a string, a number or true/false" : "expected a string or a number");
}

Property PropertyFrom(const Node& node) {
  node.Object({"name", "id", "type", "optional", "size", "data"}, {"name", "id", "type", "data"});
  Property p;
  p.name = node.At("name").Text();
  p.id = node.At("id").Integer<std::uint32_t>();
  // The type is settled before "data" is read, because DataText needs it to decide which JSON
  // values it accepts.
  const Node type = node.At("type");
  if (type.value.is_string()) {
    const auto known = DataTypeOfName(type.Text());
    if (!known) type.Fail(UnknownDataTypeMessage(type.Text()));
    p.type = *known;
  } else {
    // Any 32-bit number is accepted without a look in the type table, so that a type without a
    // name, which the writer gives as a number, can be read back.
    p.type = static_cast<KDataType>(type.Integer<std::uint32_t>());
  }
  // Three states: without the key switchedOn stays unset, which is not the same as "off", where it
  // is set to false.
  if (node.Has("optional")) {
    const Node state = node.At("optional");
    const std::string text = state.Text();
    if (text != "on" && text != "off") state.Fail("expected \"on\" or \"off\"");
    p.switchedOn = text == "on";
  }
  p.size = IntegerAt<std::uint32_t>(node, "size");
  p.data = DataText(node.At("data"), p.type);
  return p;
}

Vault VaultFrom(const Node& node) {
  node.Object({"version", "properties"}, {"properties"});
  Vault vault;
  vault.version = TextAt(node, "version");
  const Node list = node.At("properties");
  for (std::size_t i = 0; i < list.ArraySize(); ++i) {
    const Node item = list.At(i);
    // A null keeps its slot as an empty entry, so the properties after it keep their positions:
    // [a, null, b] gives three entries. The explicit optional gives both arms of the choice a
    // common type.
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
      // Both parts may be missing; {} still adds an entry, with neither set.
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
    // "codec": {} gives a codec with nothing set, which differs from having no "codec" key at all.
    m.codec = Codec{TextAt(codec, "name"), VaultAt(codec, "vault")};
  }
  return m;
}

Muxer MuxerFrom(const Node& node) {
  node.Object({"vault", "targets"});
  Muxer muxer;
  muxer.properties = VaultAt(node, "vault");
  // No "targets" key and an empty array give the same result, a muxer without targets.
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
        // Unlike the codec of a media entry, a codec here must have a vault, since it is stored as
        // a plain Vault and not an optional one.
        codec.Object({"kind", "name", "vault"}, {"kind", "vault"});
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
  // Presence is what counts: {"standard": {"properties": []}} passes although its vault is empty,
  // and {} does not.
  if (!metadata.standard && !metadata.custom) node.Fail("needs a standard or a custom vault");
  return metadata;
}

FilterSettings FilterSettingsFrom(const Node& node) {
  node.Object({"deinterlace", "crop", "emulateVideo"});
  FilterSettings f;
  f.deinterlace = IntegerAt<std::uint8_t>(node, "deinterlace");
  if (node.Has("crop")) {
    const Node crop = node.At("crop");
    // A crop is complete or absent, so all six keys are required; "apply" and "zoom" go from 0 to
    // 255, while the four edges may be negative.
    crop.Object({"apply", "left", "top", "right", "bottom", "zoom"},
                {"apply", "left", "top", "right", "bottom", "zoom"});
    f.crop = Crop{crop.At("apply").Integer<std::uint8_t>(),  crop.At("left").Integer<std::int32_t>(),
                  crop.At("top").Integer<std::int32_t>(),    crop.At("right").Integer<std::int32_t>(),
                  crop.At("bottom").Integer<std::int32_t>(), crop.At("zoom").Integer<std::uint8_t>()};
  }
  f.emulateVideo = IntegerAt<std::uint8_t>(node, "emulateVideo");
  if (!f.deinterlace && !f.crop && !f.emulateVideo) node.Fail("needs at least one setting");
  return f;
}

// A pre-filter's entry holds a state of its own; a post-encode command's does not.
PreFilter EntryFrom(const Node& item, PreFilter*) {
  item.Object({"id", "state", "vault"});
  return {IntegerAt<std::int32_t>(item, "id"), IntegerAt<std::int32_t>(item, "state"),
          VaultAt(item, "vault")};
}
PostEncodeCmd EntryFrom(const Node& item, PostEncodeCmd*) {
  item.Object({"id", "vault"});
  return {IntegerAt<std::int32_t>(item, "id"), VaultAt(item, "vault")};
}

// Reads both list types; the list's own entry type picks the EntryFrom overload, and with it the
// keys an entry may hold.
template <class List>
List ListFrom(const Node& node) {
  node.Object({"state", "entries"});
  List list;
  list.state = IntegerAt<std::int32_t>(node, "state");
  if (!node.Has("entries")) return list;
  const Node entries = node.At("entries");
  using Entry = typename decltype(list.entries)::value_type;
  // The null pointer only carries the type that selects the overload and is never followed.
  for (std::size_t i = 0; i < entries.ArraySize(); ++i)
    list.entries.push_back(EntryFrom(entries.At(i), static_cast<Entry*>(nullptr)));
  return list;
}

}  // namespace

// The parsed source is a temporary that lasts until the inner call returns, long enough for the
// nodes that refer to it.
Preset PresetFromJson(const std::string& text) { return PresetFromJson(ParseJsonSource(text, "")); }

Preset PresetFromJson(const JsonSource& source) {
  const Node root{source.value, "", source};
  root.Object({"kpreset", "header", "writerPreferences", "media", "muxer", "metadata", "filterSettings",
               "preFilters", "postEncodeCmds"},
              {"kpreset", "header"});
  const Node format = root.At("kpreset");
  // Checked before any section is read, so a form of another version fails here and not on some
  // detail inside it; only the top-level keys are checked earlier.
  if (!format.value.is_number_integer() || format.value.get<long long>() != kJsonFormVersion)
    format.Fail("expected " + std::to_string(kJsonFormVersion) + ", the version of this JSON form");

  Preset p;
  p.header = HeaderFrom(root.At("header"));
  p.writerPreferences = VaultAt(root, "writerPreferences");
  if (root.Has("media")) {
    const Node media = root.At("media");
    for (std::size_t i = 0; i < media.ArraySize(); ++i) p.media.push_back(MediaFrom(media.At(i)));
  }
  // The sections from here on are optional, and one that is absent leaves its member of the Preset
  // as constructed.
  if (root.Has("muxer")) p.muxer = MuxerFrom(root.At("muxer"));
  if (root.Has("metadata")) p.metadata = MetaDataFrom(root.At("metadata"));
  if (root.Has("filterSettings")) p.filterSettings = FilterSettingsFrom(root.At("filterSettings"));
  if (root.Has("preFilters")) p.preFilters = ListFrom<PreFilters>(root.At("preFilters"));
  if (root.Has("postEncodeCmds")) p.postEncodeCmds = ListFrom<PostEncodeCmds>(root.At("postEncodeCmds"));
  return p;
}

}  // namespace kpreset
