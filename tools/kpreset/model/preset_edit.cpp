// Each edit finds its part by walking the preset afresh, so that edits apply one after another and a
// path always means what `diff` would print for the preset as it is at that moment.
#include "model/preset_edit.h"

#include <algorithm>
#include <charconv>

#include "command_line/command_line.h"
#include "command_line/command_suggestions.h"
#include "command_line/tool_error.h"
#include "model/data_type_names.h"
#include "model/edit_text.h"
#include "model/preset_paths.h"
#include "plugin/property_objects.h"
#include "text/utf_conversion.h"

namespace kpreset {
namespace {

// A property's fields that an edit can set, after the property's path and a dot.
constexpr const char* kFields[] = {"optional", "id", "type", "size"};

[[noreturn]] void Malformed(const std::string& argument, const std::string& problem) {
  throw ToolError("\"" + argument + "\": " + problem, kExitUsage);
}

std::uint32_t IdFromText(const std::string& argument, const std::string& text) {
  std::uint32_t id = 0;
  const char* end = text.data() + text.size();
  const auto parsed = std::from_chars(text.data(), end, id);
  // The whole text has to be digits: "12x" stops before the end, "-1" does not parse as unsigned,
  // and 4294967296 is out of range.
  if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end)
    Malformed(argument, "\"" + text + "\" is not a property ID from 0 to 4294967295");
  return id;
}

Kestrune::KDataType TypeFromName(const std::string& argument, const std::string& name) {
  // As in the JSON form, a type may be given by its number.
  if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
    return static_cast<Kestrune::KDataType>(IdFromText(argument, name));
  const auto type = DataTypeOfName(name);
  const std::vector<std::string> storable = StorableTypeNames();
  // A name that is known but not storable is refused with the same message as an unknown one.
  if (!type || std::find(storable.begin(), storable.end(), name) == storable.end())
    Malformed(argument, UnknownDataTypeMessage(name));
  return *type;
}

// The result points into `parts`, so it is good only while that list lives and is not changed. Of
// two parts with the same path the first is found.
const PresetPart* PartAt(const std::vector<PresetPart>& parts, const std::string& path) {
  for (const auto& part : parts)
    if (part.path == path) return &part;
  return nullptr;
}

const PresetPart* PartAt(const PresetParts& parts, const std::string& path) {
  return PartAt(parts.parts, path);
}

// Checks a changed property and gives it the size its data has now, as a save would.
void Settle(Property& property, Kestrune::IKServicesManager* services, const std::string& path) {
  CheckProperty(property, services, path);
  // The size is taken after the check, from the type and data as they are now, so a caller sets
  // all its fields before it calls Settle.
  property.size = SizeOfData(property, services);
}

// The path nearest to one that names nothing, for a hint: a name beside it where its parent is there, else
// any path; empty when none is near enough to be meant.
std::string NearestPath(const std::string& path, const std::vector<std::string>& paths) {
  const auto slash = path.rfind('/');
  std::vector<std::string> siblings;
  for (const auto& other : paths) {
    const auto end = other.rfind('/');
    if (slash != std::string::npos && end == slash && other.compare(0, slash, path, 0, slash) == 0)
      siblings.push_back(other.substr(slash + 1));
  }
  // Without a sibling, as for a path with no '/', the whole path is compared with all the others.
  if (siblings.empty()) return NearestName(path, paths);
  // Only the last names are compared here, so a long common parent does not make two different
  // names look alike. The parent is put back in front of the name found.
  const std::string name = NearestName(path.substr(slash + 1), siblings);
  return name.empty() ? name : path.substr(0, slash + 1) + name;
}

std::string Hint(const std::string& path, const std::vector<std::string>& paths) {
  return DidYouMean(NearestPath(path, paths));
}

[[noreturn]] void NamesNothing(const Edit& edit, const PresetParts& parts, const std::string& unreached) {
  std::vector<std::string> paths;
  // Only parts the preset has are offered; those in `absent` are left out of the hint.
  for (const auto& part : parts.parts) paths.push_back(part.path);
  const std::string hint = Hint(edit.path, paths);
  throw ToolError(edit.path + ": names nothing in this preset" +
                  (hint.empty() ? " (kpreset show --paths lists its paths)" : hint) + unreached);
}

std::uint32_t NextId(const Vault& vault) {
  std::uint32_t next = 0;
  // IDs 1, 9 and 4 give 10, and a vault without properties gives 0. An ID of 4294967295 is passed
  // over, since one more would wrap to 0. Entries without a property have no ID to count.
  for (const auto& property : vault.properties)
    if (property && property->id >= next && property->id < UINT32_MAX) next = property->id + 1;
  return next;
}

// A property field: "Media[Video]/Codec/Bitrate.optional" sets the switch of that property.
bool ApplyField(const Edit& edit, const PresetParts& parts, Kestrune::IKServicesManager* services) {
  // False means that the path is no property field, and ApplyEdit goes on looking; an edit that is
  // a field but does not fit throws instead. The last dot is taken, since a property's name may
  // hold dots of its own.
  const auto dot = edit.path.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string field = edit.path.substr(dot + 1);
  if (std::find(std::begin(kFields), std::end(kFields), field) == std::end(kFields)) return false;
  const PresetPart* part = PartAt(parts, edit.path.substr(0, dot));
  if (part == nullptr || part->property == nullptr) return false;
  Property& property = *part->property;
  if (edit.kind == Edit::Kind::Remove) {
    if (field != "optional") throw ToolError(edit.path + ": every property has a " + field);
    // Without this value the property is no longer switchable, which is not the same as switched
    // off.
    property.switchedOn.reset();
  } else if (field == "optional") {
    if (edit.value != "on" && edit.value != "off")
      throw ToolError(edit.path + ": \"" + edit.value + "\" is not \"on\" or \"off\"");
    // Setting this on a property that had no switch makes it a switchable one.
    property.switchedOn = edit.value == "on";
  } else if (field == "id") {
    property.id = IdFromText(edit.argument, edit.value);
  } else if (field == "type") {
    property.type = TypeFromName(edit.argument, edit.value);
  } else {
    throw ToolError(edit.path + ": the size follows from the data; set the value instead");
  }
  Settle(property, services, edit.path);
  return true;
}

void Add(const Edit& edit, PresetParts& parts, Kestrune::IKServicesManager* services,
         const std::string& unreached) {
  if (PartAt(parts, edit.path) != nullptr)
    throw ToolError(edit.path + ": is there already; set it without '+'");
  // Only a custom entry comes here without a type: ParseEdit refuses any other addition that lacks
  // one, so CustomEntryName has a name to give for this path.
  if (!edit.type) {
    const auto name = CustomEntryName(edit.path);
    const std::string problem = StorableTextProblem(*name) + StorableTextProblem(edit.value);
    if (!problem.empty()) throw ToolError(edit.path + ": " + problem);
    parts.custom->push_back({*name, edit.value});
    return;
  }
  // The last '/' parts the vault from the new name: "WriterPreferences/Overwrite" adds "Overwrite"
  // to the vault at "WriterPreferences".
  const auto slash = edit.path.rfind('/');
  const std::string vaultPath = slash == std::string::npos ? "" : edit.path.substr(0, slash);
  const std::string name = slash == std::string::npos ? edit.path : edit.path.substr(slash + 1);
  for (const auto& place : parts.vaults) {
    if (place.path != vaultPath) continue;
    Property property;
    property.name = name;
    property.id = edit.id.value_or(NextId(*place.vault));
    property.type = *edit.type;
    property.data = edit.value;
    const std::string problem = StorableTextProblem(name) + StorableTextProblem(edit.value);
    if (name.empty() || !problem.empty())
      throw ToolError(edit.path + ": " + (name.empty() ? "a property needs a name" : problem));
    // The property is still a local here, so if Settle throws, the vault stays as it was.
    Settle(property, services, edit.path);
    // The vector may move its properties as it grows, so pointers into this vault from the same
    // walk must not be used after this. ApplyEdit returns at once, and the next edit walks anew.
    place.vault->properties.push_back(std::move(property));
    return;
  }
  std::vector<std::string> vaults;
  for (const auto& place : parts.vaults) vaults.push_back(place.path);
  throw ToolError(vaultPath + ": names no vault in this preset, so " + name + " cannot be added to it" +
                  Hint(vaultPath, vaults) + unreached);
}

}  // namespace

bool LooksLikeEdit(const std::string& argument) {
  // A lone "+" or "-" is not taken as an edit.
  if (argument.size() > 1 && (argument[0] == '+' || argument[0] == '-')) return true;
  // A quoted path may hold '=' anywhere, so only the section name after the opening quote is
  // looked at, and no assignment is asked for.
  if (IsQuotedEditText(argument)) return StartsWithSectionName(argument.substr(1));
  // Both tests are needed, as a file name may hold '=' too: "a=b" starts with no section and stays
  // a file name.
  return EditAssignmentAt(argument) != std::string::npos && StartsWithSectionName(argument);
}

namespace {

// A quoted text of an edit, as show --paths writes one that would not read back as it is.
std::string Unquoted(const std::string& argument, const std::string& written, std::size_t& end) {
  const auto text = UnquotedEditText(written, end);
  if (!text)
    Malformed(argument, "a path or value that starts with '\"' is a JSON string (\"two\\nlines\"); " +
                            std::string("a value that starts with a quote is written \"\\\"...\""));
  return *text;
}

// "+WriterPreferences/Overwrite:BOOL#7": the type (and ID) of an added property, after its path.
void TakeType(const std::string& argument, const std::string& typeAndId, Edit& edit) {
  std::string type = typeAndId;
  const auto hash = type.find('#');
  if (hash != std::string::npos) {
    // For "BOOL#7" this leaves the type "BOOL" and the ID 7. "BOOL#" is refused, as an empty text
    // is no ID.
    edit.id = IdFromText(argument, type.substr(hash + 1));
    type.erase(hash);
  }
  edit.type = TypeFromName(argument, type);
}

// PATH, then ":TYPE" for an addition, then "=VALUE" unless it is a removal.
void TakePathAndValue(const std::string& argument, const std::string& text, Edit& edit) {
  std::size_t end = 0;
  const bool quoted = IsQuotedEditText(text);
  std::string head;
  if (quoted) {
    edit.path = Unquoted(argument, text, end);
    // What stands between the closing quote and the '=' is kept apart from the path. In
    // "a=b":LONG=5 the quoted path ends at 5, head is ":LONG", and end moves on to 10, where the
    // '=' is.
    head = text.substr(end, EditAssignmentAt(text.substr(end)));
    end += head.size();
  } else {
    // With no '=' the search gives npos, which becomes the text's size; the checks below read that
    // as "no value".
    end = std::min(EditAssignmentAt(text), text.size());
    head = text.substr(0, end);
  }
  if (edit.kind == Edit::Kind::Add) {
    // The type after the last ':' outside brackets (after the quoted path, where it is quoted).
    const auto colon = head.rfind(':');
    // A ':' before the last ']' belongs to a name, as in Header/Custom[a:b], and starts no type. A
    // quoted path is no longer in head, so its brackets do not matter.
    const auto bracket = quoted ? std::string::npos : head.rfind(']');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
      TakeType(argument, head.substr(colon + 1), edit);
      head.erase(colon);
    }
  }
  if (!quoted)
    edit.path = head;
  else if (!head.empty())
    Malformed(argument, "unexpected \"" + head + "\" after the quoted path");
  if (edit.kind == Edit::Kind::Remove) {
    if (end != text.size()) Malformed(argument, "a removal takes no value: -PATH");
    return;
  }
  // Only a missing '=' is an error; "PATH=" sets an empty value.
  if (end == text.size())
    Malformed(argument, edit.kind == Edit::Kind::Add
                            ? "an addition takes a value: +PATH:TYPE=VALUE or +Header/Custom[NAME]=VALUE"
                            : "expected PATH=VALUE");
  // Any further '=' is part of the value.
  const std::string written = text.substr(end + 1);
  if (!IsQuotedEditText(written)) {
    edit.value = written;
    return;
  }
  std::size_t close = 0;
  edit.value = Unquoted(argument, written, close);
  if (close != written.size()) Malformed(argument, "unexpected text after the quoted value");
}

}  // namespace

Edit ParseEdit(const std::string& argument) {
  Edit edit;
  // The argument and the kind are set before the rest is parsed, because messages quote the one
  // and TakePathAndValue branches on the other.
  edit.argument = argument;
  std::string text = argument;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    edit.kind = text[0] == '+' ? Edit::Kind::Add : Edit::Kind::Remove;
    text.erase(0, 1);
  }
  TakePathAndValue(argument, text, edit);
  // This runs once the path is unquoted and its type taken off, so CustomEntryName sees the bare
  // path.
  if (edit.kind == Edit::Kind::Add && !edit.type && !CustomEntryName(edit.path))
    Malformed(argument, "a property is added with its type: +PATH:TYPE=VALUE");
  if (!StartsWithSectionName(edit.path))
    Malformed(argument,
              "a path starts with a section: Header, WriterPreferences, Media[KIND], Muxer, MetaData, "
              "FilterSettings, PreFilters or PostEncodeCmds");
  return edit;
}

void ApplyEdit(const Edit& edit, Preset& preset, Kestrune::IKServicesManager* services,
               const std::string& unreached) {
  PresetParts parts = PartsOf(preset);
  if (edit.kind == Edit::Kind::Add) return Add(edit, parts, services, unreached);
  // The whole path is tried before ApplyField, so a property whose own name ends in ".size" is
  // found as itself and not as a field of another.
  const PresetPart* part = PartAt(parts, edit.path);
  if (part == nullptr) {
    if (ApplyField(edit, parts, services)) return;
    // A text or number the preset lacks is set as one it holds; there is nothing of it to remove.
    part = edit.kind == Edit::Kind::Set ? PartAt(parts.absent, edit.path) : nullptr;
    if (part == nullptr) NamesNothing(edit, parts, unreached);
  }
  if (edit.kind == Edit::Kind::Remove) {
    // An empty `remove` or `assign` marks a part that does not allow that edit.
    if (!part->remove) throw ToolError(edit.path + ": cannot be removed with set");
    part->remove();
    return;
  }
  if (!part->assign) throw ToolError(edit.path + ": has no value of its own to set");
  try {
    part->assign(edit.value);
  } catch (const ToolError& error) {
    // The part's own message does not have to name the path, so it is put in front here.
    throw ToolError(edit.path + ": " + error.what());
  }
  // New data can have another size, so a property is settled again after its value is set.
  if (part->property != nullptr) Settle(*part->property, services, edit.path);
}

}  // namespace kpreset
