// What the reader reaches, walked the way its getters walk a loaded document: sections are the first
// element of their name anywhere below the root, streams every Media; vaults, codec entries, targets and
// list entries are found among element children by position or by the running media kind. Whatever
// holds content and is not reached is a loss, reported once where it starts.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>

#include "check_rules.h"
#include "format/KDataTypeNames.h"
#include "format/KMediaFormat.h"
#include "format/KMetaDataLayout.h"
#include "format/KNumberText.h"
#include "format/KPresetFormat.h"
#include "format/KPresetSections.h"
#include "model/data_type_names.h"
#include "plugin/property_objects.h"
#include "text/utf_conversion.h"

namespace kpreset {
namespace {

using namespace Kestrune;
namespace Element = PresetElement;
namespace Attribute = PresetAttribute;

constexpr std::size_t kNone = ElementNode::kNone;
constexpr std::array<KMediaKind, 2> kKinds = {KMediaKind_Audio, KMediaKind_Video};

using Getter = VaultAddress::Getter;
using Addresses = std::vector<VaultAddress>;

// The vaults `getter` hands out of the element that `match` gives for each kind.
Addresses ForKinds(Getter getter, const std::array<std::size_t, 2>& match, std::size_t element,
                   std::uint32_t index = 0) {
  Addresses addresses;
  for (KMediaKind kind : kKinds)
    if (match[kind] == element) addresses.push_back({getter, kind, index});
  return addresses;
}

std::string KindName(KMediaKind kind) {
  return ToUtf8(kind == KMediaKind_Audio ? MediaFormatText::kAudio : MediaFormatText::kVideo);
}

bool IsNamespaceDeclaration(std::string_view name) {
  return name[0] == 'x' && name.compare(0, 5, "xmlns") == 0 && (name.size() == 5 || name[5] == ':');
}

std::string Place(const Position& at) { return std::to_string(at.line) + ":" + std::to_string(at.column); }

// The kind a MediaFormat text names; `present` tells an absent attribute from another text.
std::optional<KMediaKind> KindOf(const ElementNode& node, bool& present) {
  const AttributeSeen* format = node.Attribute(Attribute::kMediaFormat);
  present = format != nullptr;
  return format != nullptr ? KindOfFormat(ToUtf16(std::string(format->value)).c_str()) : std::nullopt;
}

class ReaderReach {
 public:
  ReaderReach(const ElementTree& tree, FindingList& out, ValueVerdicts* verdicts)
      : m_tree(tree),
        m_out(out),
        m_verdicts(verdicts),
        m_read(tree.size(), false),
        m_reported(tree.size(), false),
        m_firstAttribute(tree.size() + 1, 0),
        m_refusing(tree.size(), false) {
    for (std::size_t i = 0; i < tree.size(); ++i)
      m_firstAttribute[i + 1] = m_firstAttribute[i] + tree[i].attributes.size();
    m_attributeRead.assign(m_firstAttribute.back(), false);
  }

  void Run() {
    if (m_tree.empty()) return;
    Read(0);
    FindSections();
    for (std::size_t s = 0; s < KSection_Count; ++s)
      if (m_sections.first[s] != kNone) ReadSection(static_cast<KPresetSection>(s), m_sections.first[s]);
    ReadMedia();
    ReportVersion();
    ReportTheRest();
  }

 private:
  struct Sections {
    std::size_t first[KSection_Count] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    std::vector<std::size_t> media;
  };

  void ReadSection(KPresetSection section, std::size_t i) {
    switch (kPresetSections[section].layout) {
      case KSectionLayout::Header:
        return ReadHeader(i);
      case KSectionLayout::Vault:
        return ReadVaultSection(i);
      case KSectionLayout::Muxer:
        return ReadMuxer(i);
      case KSectionLayout::MetaData:
        return ReadMetaData(i);
      case KSectionLayout::Settings:
        return ReadFilterSettings(i);
      case KSectionLayout::Entries:
        return section == KSection_PreFilters
                   ? ReadList(i, Getter::PreFilter, {Attribute::kID, Attribute::kState})
                   : ReadList(i, Getter::PostEncodeCmd, {Attribute::kID});
    }
  }

  const ElementNode& Node(std::size_t i) const { return m_tree[i]; }
  bool Is(std::size_t i, const char16_t* name) const { return Node(i).Is(name); }
  kpreset::Run<std::uint32_t> Children(std::size_t i) const { return Node(i).children; }
  bool ChildrenHoldContent(std::size_t i) const {
    for (std::size_t child : Children(i))
      if (Node(child).HoldsContent()) return true;
    return false;
  }

  // The element, its `attributes` (names of the format) and the elements it sits in are read.
  void Read(std::size_t i, std::initializer_list<const char16_t*> attributes = {}) {
    Read(i, attributes.begin(), attributes.end());
  }
  void Read(std::size_t i, const std::vector<const char16_t*>& attributes) {
    Read(i, attributes.data(), attributes.data() + attributes.size());
  }
  void Read(std::size_t i, const char16_t* const* first, const char16_t* const* last) {
    const auto& seen = Node(i).attributes;
    for (; first != last; ++first)
      for (std::size_t a = 0; a < seen.size(); ++a)
        if (seen[a].known == *first) m_attributeRead[m_firstAttribute[i] + a] = true;
    for (; i != kNone && !m_read[i]; i = Node(i).parent) m_read[i] = true;
  }

  // One finding for the element and everything in it.
  void Lost(std::size_t i, const char* rule, const std::string& message) {
    m_out.Loss(Node(i).at, rule, message);
    m_reported[i] = true;
  }

  // Children from `first` on that hold content are lost, each for `why`.
  void LoseChildren(std::size_t parent, std::size_t first, const std::string& why) {
    const auto& children = Children(parent);
    for (std::size_t c = first; c < children.size(); ++c)
      if (Node(children[c]).HoldsContent())
        Lost(children[c], Rule::kUnreadElement,
             Node(children[c]).name + " in " + Node(parent).name + ": " + why);
  }

  // A number attribute of a read element that the reader cannot read is lost with whatever the getter
  // would have handed out with it.
  bool Number(std::size_t i, const char16_t* name, const std::string& consequence) {
    const AttributeSeen* attribute = Node(i).Attribute(name);
    if (attribute == nullptr || ReadAsReader(*attribute)) return true;
    m_out.Loss(attribute->at, Rule::kUnreadNumber,
               Node(i).name + " " + attribute->name + "=\"" + attribute->value +
                   "\": the reader cannot read this as a number" + consequence);
    return false;
  }

  // The tree is in document order, so the first element of a name met is the section.
  void FindSections() {
    for (std::size_t i = 1; i < m_tree.size(); ++i) {
      if (Is(i, Element::kMedia)) {
        m_sections.media.push_back(i);
        Read(i, {Attribute::kMediaFormat});
        continue;
      }
      for (std::size_t s = 0; s < KSection_Count; ++s) {
        if (!Is(i, kPresetSections[s].element)) continue;
        std::size_t& first = m_sections.first[s];
        if (first == kNone) {
          first = i;
          Read(i);
        } else if (Node(i).HoldsContent()) {
          Lost(i, Rule::kFurtherSection,
               "a further " + Node(i).name + ": the reader reads the first one in the file (" +
                   Place(m_out.Placed(Node(first).at)) + ") only");
        }
      }
    }
  }

  // The vault reader: every element child is handed to the property reader. `addresses` are the
  // getters that hand the vault out.
  void ReadAsVault(std::size_t vault, const Addresses& addresses) {
    if (vault == kNone) return;
    Read(vault, {Attribute::kVersion});
    for (std::size_t property : Children(vault)) {
      m_propertiesRead = true;
      // An element that says nothing loses nothing when it is dropped.
      if (!Node(property).HoldsContent()) continue;
      if (auto drop = WhyDropped(property)) {
        // A Property the reader cannot make refuses the vault; another element it drops can be read in
        // another role (a one-element Media's codec vault), so that is reported at the end.
        if (Is(property, PresetElement::kProperty)) {
          RefuseVault(vault, property, drop->at, Rule::kDroppedProperty, drop->why, addresses);
          m_reported[property] = true;  // with all it holds: the reader reads none of it
        } else {
          m_dropped.push_back({property, std::move(*drop)});
        }
        continue;
      }
      Read(property, {Attribute::kFlags, Attribute::kType, Attribute::kName, Attribute::kID, Attribute::kSize,
                      Attribute::kData});
      if (!Children(property).empty())
        LoseChildren(property, 0, "the reader reads nothing inside a Property");
      CheckValue(vault, property, addresses);
    }
  }

  // A property whose Data the property library does not take as a value of its Type makes the reader
  // refuse the whole vault: it would hold a value the file does not give. Asked of the library itself,
  // so that check and the reader never disagree on a value.
  void CheckValue(std::size_t vault, std::size_t property, const Addresses& addresses) {
    const ElementNode& node = Node(property);
    const AttributeSeen* flags = node.Attribute(Attribute::kFlags);
    const std::int32_t state = flags != nullptr ? ReadAsReader(*flags).value_or(0) : 0;
    const std::optional<bool> switchedOn = state == kFlagsSwitchedOn || state == kFlagsSwitchedOff
                                               ? std::optional<bool>(state == kFlagsSwitchedOn)
                                               : std::nullopt;
    const AttributeSeen* data = node.Attribute(Attribute::kData);
    const KDataType type = TypeOfText(node.Attribute(Attribute::kType)->value);
    const std::string_view text = data != nullptr ? std::string_view(data->value) : std::string_view();
    const auto why = m_verdicts != nullptr ? m_verdicts->WhyNot(type, switchedOn, text)
                                           : WhyNotAValue(type, switchedOn, std::string(text));
    const auto& name = node.Attribute(Attribute::kName)->value;
    if (why) {
      RefuseVault(vault, property, data != nullptr ? data->at : node.at, Rule::kUnreadValue,
                  "Property \"" + name + "\"" + (data != nullptr ? "" : " without Data") + ": " + *why,
                  addresses);
    } else if (text.empty() && SaveLeavesOut(type, switchedOn, std::string())) {
      // Only an empty text can make a value of no bytes.
      m_out.Loss(node.at, Rule::kUnsavedProperty,
                 "Property \"" + name + "\" holds no data (an empty " +
                     node.Attribute(Attribute::kType)->value +
                     " value), and a save leaves out every property without data");
    }
  }

  // The data type a Type text names; a file uses few type texts, each for many properties.
  KDataType TypeOfText(std::string_view text) {
    for (const auto& [seen, type] : m_typeTexts)
      if (seen == text) return type;
    m_typeTexts.emplace_back(text, DataTypeOfTypeText(ToUtf16(std::string(text)).c_str()));
    return m_typeTexts.back().second;
  }

  // The reader hands out no vault that holds `property`, for `reason`.
  void RefuseVault(std::size_t vault, std::size_t property, Position at, const char* rule,
                   const std::string& reason, const Addresses& addresses) {
    if (m_refusing[property]) return;  // an element read in two roles is reported once
    m_refusing[property] = true;
    const std::size_t owner = Node(vault).parent;
    m_out.Refusal(at, rule,
                  reason + ", so the reader hands out none of the properties of this " +
                      (owner != kNone ? std::string(Node(owner).name) : std::string("section")) + "'s vault",
                  {addresses, reason});
  }

  // What makes the property reader drop an element, and where; nothing when it takes the element.
  struct Drop {
    std::string why;
    Position at;
  };
  std::optional<Drop> WhyDropped(std::size_t i) const {
    const ElementNode& node = Node(i);
    for (const char16_t* number : {Attribute::kFlags, Attribute::kID, Attribute::kSize}) {
      const AttributeSeen* attribute = node.Attribute(number);
      if (attribute != nullptr && !ReadAsReader(*attribute))
        return Drop{node.name + " " + attribute->name + "=\"" + attribute->value +
                        "\": the reader cannot read this as a number",
                    attribute->at};
    }
    for (const char16_t* required : {Attribute::kType, Attribute::kName, Attribute::kID, Attribute::kSize})
      if (node.Attribute(required) == nullptr)
        return Drop{node.name + " without " + ToUtf8(required), node.at};
    return std::nullopt;
  }

  // A section whose first element child is its vault; nothing after it is read.
  void ReadVaultSection(std::size_t section) {
    if (section == kNone) return;
    const auto& children = Children(section);
    if (children.empty()) return;
    ReadAsVault(children.front(), {{Getter::WriterPreferences}});
    LoseChildren(
        section, 1,
        "the reader reads the first element of " + Node(section).name + " as its vault and nothing after it");
  }

  void ReadHeader(std::size_t header) {
    Read(header, {Attribute::kName, Attribute::kComments, Attribute::kWriterFormatName, Attribute::kFourCC,
                  Attribute::kVersion});
    // Custom entries are found at any depth below the Header.
    for (std::size_t i = header + 1; i < m_tree.size() && Below(i, header); ++i)
      if (Is(i, Element::kCustom)) Read(i, {Attribute::kName, Attribute::kValue});
  }

  bool Below(std::size_t i, std::size_t ancestor) const {
    for (std::size_t p = Node(i).parent; p != kNone; p = Node(p).parent)
      if (p == ancestor) return true;
    return false;
  }

  // The getters' media search for each kind: the first stream that names it, unless an unclassified
  // one is met while the running kind still equals the request.
  void ReadMedia() {
    std::array<std::size_t, 2> match = {kNone, kNone};
    std::array<std::size_t, 2> blocker = {kNone, kNone};
    for (KMediaKind kind : kKinds) {
      KMediaKind running = kind;
      for (std::size_t media : m_sections.media) {
        bool present = false;
        const auto named = KindOf(Node(media), present);
        if (!present) continue;
        running = named.value_or(running);
        if (running != kind) continue;
        (named ? match : blocker)[kind] = media;
        break;
      }
    }
    for (std::size_t media : m_sections.media) {
      if (media == match[KMediaKind_Audio] || media == match[KMediaKind_Video]) {
        ReadStream(media, match);
        continue;
      }
      if (!ChildrenHoldContent(media)) continue;
      bool present = false;
      const auto named = KindOf(Node(media), present);
      if (!present) {
        Lost(media, Rule::kUnreadStream,
             "Media without MediaFormat: the reader hands out no vault or codec of it");
      } else if (!named) {
        Lost(media, Rule::kUnreadStream,
             "Media MediaFormat=\"" + Node(media).Attribute(Attribute::kMediaFormat)->value +
                 "\": the reader hands out no vault or codec of a stream that is neither Audio nor Video");
      } else if (match[*named] != kNone) {
        Lost(media, Rule::kSecondStream,
             "a second " + KindName(*named) +
                 " Media with a vault or codec: the reader hands out those of the first " + KindName(*named) +
                 " stream (" + Place(m_out.Placed(Node(match[*named]).at)) + ") only");
      } else {
        Lost(media, Rule::kUnreadStream,
             KindName(*named) + " Media: the Media at " + Place(m_out.Placed(Node(blocker[*named]).at)) +
                 ", of no kind the reader knows, ends its search for the " + KindName(*named) + " stream");
      }
    }
  }

  // A stream's vault is its first element child and its codec entry its last.
  void ReadStream(std::size_t media, const std::array<std::size_t, 2>& match) {
    const auto& children = Children(media);
    if (children.empty()) return;
    ReadAsVault(children.front(), ForKinds(Getter::Media, match, media));
    // A single element is vault and codec entry at once: what one role leaves, the other may read.
    const std::size_t codec = children.back();
    Read(codec, {Attribute::kName});
    if (!Children(codec).empty()) ReadAsVault(Children(codec).front(), ForKinds(Getter::Codec, match, media));
    if (children.size() == 1) return;
    LoseChildren(codec, 1,
                 "the reader reads the first element of a codec entry as its vault and nothing after it");
    for (std::size_t c = 1; c + 1 < children.size(); ++c)
      if (Node(children[c]).HoldsContent())
        Lost(children[c], Rule::kUnreadElement,
             Node(children[c]).name +
                 " in Media: the reader reads a stream's first element as its vault and its last as its "
                 "codec");
  }

  // Targets are the Muxer's element children after its vault.
  void ReadMuxer(std::size_t muxer) {
    const auto& children = Children(muxer);
    if (children.empty()) return;
    ReadAsVault(children.front(), {{Getter::Muxer}});
    for (std::size_t t = 1; t < children.size(); ++t)
      ReadTarget(children[t], static_cast<std::uint32_t>(t - 1));
  }

  void ReadTarget(std::size_t target, std::uint32_t index) {
    Read(target, {Attribute::kName, Attribute::kID});
    Number(target, Attribute::kID, ", so the target's ID is not read");
    const auto& children = Children(target);
    if (children.empty()) return;
    ReadAsVault(children.front(), {{Getter::Target, -1, index}});
    // The codec search for each kind over the entries after the vault.
    std::array<std::size_t, 2> match = {kNone, kNone};
    for (KMediaKind kind : kKinds) {
      KMediaKind running = kind;
      for (std::size_t c = 1; c < children.size(); ++c) {
        bool present = false;
        const auto named = KindOf(Node(children[c]), present);
        if (!present) continue;
        running = named.value_or(running);
        if (running == kind) {
          match[kind] = children[c];
          break;
        }
      }
    }
    for (std::size_t c = 1; c < children.size(); ++c) {
      const std::size_t codec = children[c];
      if (codec == match[KMediaKind_Audio] || codec == match[KMediaKind_Video]) {
        ReadTargetCodec(codec, ForKinds(Getter::TargetCodec, match, codec, index));
        continue;
      }
      if (!Node(codec).HoldsContent()) continue;
      bool present = false;
      const auto named = KindOf(Node(codec), present);
      if (named && match[*named] != kNone) {
        Lost(codec, Rule::kSecondTargetCodec,
             "a second " + KindName(*named) +
                 " codec entry in Target: the reader reads the first of each kind (" +
                 Place(m_out.Placed(Node(match[*named]).at)) + ") only");
      } else if (!present) {
        Lost(codec, Rule::kUnreadElement,
             Node(codec).name + " in Target without MediaFormat: the reader's codec search passes over it");
      } else {
        Lost(codec, Rule::kUnreadElement,
             Node(codec).name +
                 " in Target: an earlier codec entry answers the reader's search for every kind");
      }
    }
  }

  // The name of a target codec goes out only with a vault.
  void ReadTargetCodec(std::size_t codec, const Addresses& addresses) {
    const auto& children = Children(codec);
    if (children.empty()) {
      if (Node(codec).HoldsContent())
        Lost(codec, Rule::kUnreadCodec,
             Node(codec).name + " in Target without a vault: the reader hands out nothing of it");
      return;
    }
    Read(codec, {Attribute::kName, Attribute::kMediaFormat});
    ReadAsVault(children.front(), addresses);
    LoseChildren(codec, 1,
                 "the reader reads the first element of a codec entry as its vault and nothing after it");
  }

  void ReadMetaData(std::size_t metaData) {
    Read(metaData, {Attribute::kValue});
    const auto& children = Children(metaData);
    if (!ChildrenHoldContent(metaData)) return;
    const AttributeSeen* value = Node(metaData).Attribute(Attribute::kValue);
    const KMetaDataLayout layout =
        LayoutOfValue(value != nullptr ? ToUtf16(std::string(value->value)).c_str() : nullptr);
    if (!layout.standard && !layout.custom) {
      Lost(metaData, Rule::kUnreadElement,
           value == nullptr ? "MetaData without Value: the reader hands out no vault of it"
                            : "MetaData Value=\"" + value->value + "\": the reader hands out no vault of it");
      return;
    }
    const bool both = layout.standard && layout.custom;
    if (both && children.size() == 1) {
      Lost(metaData, Rule::kUnreadElement,
           "MetaData Value=\"" + value->value +
               "\" with one vault: the reader hands out neither, rather than one vault as both");
      return;
    }
    // Both vaults are read before either goes out: a refusal of one is a refusal of both.
    ReadAsVault(children.front(), {{Getter::MetaData}});
    if (both) ReadAsVault(children.back(), {{Getter::MetaData}});
    for (std::size_t c = 1; c < children.size() - (both ? 1 : 0); ++c)
      if (Node(children[c]).HoldsContent())
        Lost(children[c], Rule::kUnreadElement,
             Node(children[c]).name + " in MetaData: the reader reads its first element" +
                 (both ? " and its last" : "") + " as vaults and nothing else");
  }

  // Each setting is the first child of its name.
  void ReadFilterSettings(std::size_t settings) {
    struct Setting {
      const char16_t* name;
      std::vector<const char16_t*> numbers;
      const char* consequence;
      std::size_t first = kNone;
    } known[] = {
        {Element::kDeinterlace, {Attribute::kApplyDeinterlace}, ", so the setting is not read"},
        {Element::kCrop,
         {Attribute::kLeft, Attribute::kTop, Attribute::kRight, Attribute::kBottom, Attribute::kZoom,
          Attribute::kApplyCrop},
         ", so the whole crop is not read"},
        {Element::kEmulateVideo, {Attribute::kDoEmulateVideo}, ", so the setting is not read"},
    };
    for (std::size_t child : Children(settings)) {
      Setting* setting = nullptr;
      for (auto& candidate : known)
        if (Is(child, candidate.name)) setting = &candidate;
      if (setting != nullptr && setting->first == kNone) {
        setting->first = child;
        Read(child, setting->numbers);
        for (const char16_t* number : setting->numbers)
          if (!Number(child, number, setting->consequence)) break;
        LoseChildren(child, 0, "the reader reads nothing inside a filter setting");
      } else if (Node(child).HoldsContent()) {
        Lost(child, Rule::kUnreadElement,
             setting != nullptr
                 ? "a further " + Node(child).name + " in FilterSettings: the reader reads the first (" +
                       Place(m_out.Placed(Node(setting->first).at)) + ") only"
                 : Node(child).name + " in FilterSettings: the reader never looks at it");
      }
    }
  }

  // The pre-filter and post-encode lists: every element child is an entry, its first element its vault.
  void ReadList(std::size_t list, Getter getter, const std::vector<const char16_t*>& entryNumbers) {
    if (list == kNone) return;
    Read(list, {Attribute::kState});
    Number(list, Attribute::kState, ", so the reader's list is not read");
    std::uint32_t index = 0;
    for (std::size_t entry : Children(list)) {
      const std::uint32_t position = index++;
      Read(entry, entryNumbers);
      for (const char16_t* number : entryNumbers)
        Number(entry, number, ", so this number of the entry is not read");
      if (Children(entry).empty()) continue;
      ReadAsVault(Children(entry).front(), {{getter, -1, position}});
      LoseChildren(entry, 1,
                   "the reader reads the first element of an entry as its vault and nothing after it");
    }
  }

  // Without a preset version the reader reads no property at all.
  void ReportVersion() {
    if (!m_propertiesRead) return;
    const std::size_t header = m_sections.first[KSection_Header];
    const AttributeSeen* version = header != kNone ? Node(header).Attribute(Attribute::kVersion) : nullptr;
    if (version != nullptr && !version->value.empty()) return;
    const std::string why = header == kNone      ? "a preset without a Header"
                            : version == nullptr ? "Header without Version"
                                                 : "Header Version is empty";
    m_out.Loss(header == kNone ? Node(0).at : (version != nullptr ? version->at : Node(header).at),
               Rule::kNoPresetVersion, why + ": the reader reads no property of a preset without a version");
  }

  // Attributes of a read element that the reader does not read; namespace declarations are no content.
  void ReportUnreadAttributes(std::size_t i) {
    const ElementNode& node = Node(i);
    for (std::size_t a = 0; a < node.attributes.size(); ++a) {
      const AttributeSeen& attribute = node.attributes[a];
      if (IsNamespaceDeclaration(attribute.name)) continue;
      if (!m_attributeRead[m_firstAttribute[i] + a])
        m_out.Loss(attribute.at, Rule::kUnreadAttribute,
                   node.name + " " + attribute.name + "=\"" + attribute.value +
                       "\": the reader never reads this attribute");
    }
  }

  // A Type the library does not know: the reader keeps the data, and a save writes the nameless type's
  // text in place of the name the file gives.
  void ReportUnknownType(const ElementNode& node) {
    if (!node.Is(Element::kProperty)) return;
    const AttributeSeen* type = node.Attribute(Attribute::kType);
    if (type == nullptr || IsKnownTypeText(type->value) || SameText(type->value, kNamelessTypeText)) return;
    m_out.Loss(type->at, Rule::kTypeName,
               "Property Type=\"" + type->value + "\" is not a data type the reader knows; it reads the " +
                   "property's data, and a save writes Type=\"" + ToUtf8(kNamelessTypeText) + "\"");
  }

  // Elements nothing above reached, attributes it does not read, and text, which it never reads.
  void ReportTheRest() {
    for (const auto& [property, drop] : m_dropped) {
      if (m_read[property] || m_reported[property]) continue;
      m_out.Loss(drop.at, Rule::kDroppedProperty,
                 drop.why + ", so the reader drops the " + Node(property).name);
      m_reported[property] = true;
    }
    std::vector<bool> covered(m_tree.size(), false);
    for (std::size_t i = 0; i < m_tree.size(); ++i) {
      const ElementNode& node = Node(i);
      if (node.parent != kNone && covered[node.parent]) {
        covered[i] = true;
        continue;
      }
      if (m_reported[i]) {
        covered[i] = true;
        continue;
      }
      if (!m_read[i] && node.HoldsContent()) {
        Lost(i, Rule::kUnreadElement,
             node.name + (node.parent != kNone ? " in " + Node(node.parent).name : std::string()) +
                 ": the reader never looks at it");
        covered[i] = true;
        continue;
      }
      ReportUnreadAttributes(i);
      if (m_read[i]) ReportUnknownType(node);
      if (node.HoldsText())
        m_out.Loss(node.text, Rule::kUnreadText,
                   "text in " + node.name + ": the reader reads no text, only elements and attributes");
    }
  }

  const ElementTree& m_tree;
  FindingList& m_out;
  ValueVerdicts* m_verdicts;
  std::vector<bool> m_read;
  std::vector<bool> m_reported;
  std::vector<std::size_t> m_firstAttribute;  // each element's first in m_attributeRead, then the end
  std::vector<bool> m_attributeRead;          // every attribute of the file, in document order
  std::vector<bool> m_refusing;
  std::vector<std::pair<std::size_t, Drop>> m_dropped;
  std::vector<std::pair<std::string, KDataType>> m_typeTexts;
  Sections m_sections;
  bool m_propertiesRead = false;
};

}  // namespace

std::optional<std::int32_t> ReadAsReader(std::string_view text) {
  std::int32_t value = 0;
  // Asked for every number of a file: a short ASCII text is widened on the stack.
  char16_t shortText[32];
  bool ascii = text.size() < std::size(shortText);
  for (std::size_t i = 0; ascii && i < text.size(); ++i) {
    ascii = text[i] > 0 && text[i] < 0x7F;
    shortText[i] = static_cast<char16_t>(text[i]);
  }
  if (ascii) {
    shortText[text.size()] = 0;
    if (Failed(ParseDecimal(shortText, value))) return std::nullopt;
    return value;
  }
  if (Failed(ParseDecimal(ToUtf16(std::string(text)).c_str(), value))) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ReadAsReader(const AttributeSeen& attribute) {
  using Number = AttributeSeen::Number;
  if (attribute.numberState == Number::NotAsked) {
    const auto number = ReadAsReader(std::string_view(attribute.value));
    attribute.numberState = number ? Number::Read : Number::None;
    attribute.number = number.value_or(0);
  }
  return attribute.numberState == Number::Read ? std::optional<std::int32_t>(attribute.number) : std::nullopt;
}

void CheckReach(const ElementTree& tree, FindingList& out, ValueVerdicts* verdicts) {
  ReaderReach(tree, out, verdicts).Run();
}

}  // namespace kpreset
