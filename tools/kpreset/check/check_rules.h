// The rules `check` applies, shared by the parse that finds the elements and the rule files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "element_tree.h"
#include "preset_check.h"
#include "schema_model.h"
#include "value_verdicts.h"

namespace kpreset {

/// The short names findings carry, one per rule.
namespace Rule {
// Errors and warnings against the schema and what the reader makes of a text.
inline constexpr char kUnreadableFile[] = "unreadable";
inline constexpr char kNoPresets[] = "no-presets";
inline constexpr char kNotWellFormed[] = "not-well-formed";
inline constexpr char kNotLoadable[] = "not-loadable";
inline constexpr char kEncodingDeclaration[] = "encoding-declaration";
inline constexpr char kUndeclaredElement[] = "undeclared-element";
inline constexpr char kUndeclaredAttribute[] = "undeclared-attribute";
inline constexpr char kRequiredAttribute[] = "required-attribute";
inline constexpr char kAttributeType[] = "attribute-type";
inline constexpr char kChildNotAllowed[] = "child-not-allowed";
inline constexpr char kChildOrder[] = "child-order";
inline constexpr char kMissingChild[] = "missing-child";
inline constexpr char kTooMany[] = "too-many";
inline constexpr char kOneOf[] = "one-of";
inline constexpr char kTypeName[] = "type-name";
inline constexpr char kNamelessType[] = "nameless-type";
inline constexpr char kFlagBits[] = "flag-bits";
inline constexpr char kPlainFlags[] = "plain-flags";
inline constexpr char kMediaFormat[] = "media-format";
// Known deviations of the library's own output.
inline constexpr char kRootXmlns[] = "root-xmlns";
inline constexpr char kWrittenUndeclared[] = "written-undeclared";
inline constexpr char kRepeatedByLibrary[] = "repeated-by-library";
inline constexpr char kBuiltWithoutChildren[] = "built-without-children";
inline constexpr char kEmptyData[] = "empty-data";
inline constexpr char kNegativeUnsigned[] = "negative-ui4";
// Content the reader cannot reach.
inline constexpr char kUnreadElement[] = "unread-element";
inline constexpr char kFurtherSection[] = "further-section";
inline constexpr char kSecondStream[] = "second-stream";
inline constexpr char kUnreadStream[] = "unread-stream";
inline constexpr char kSecondTargetCodec[] = "second-target-codec";
inline constexpr char kUnreadCodec[] = "unread-codec";
inline constexpr char kDroppedProperty[] = "dropped-property";
inline constexpr char kUnreadNumber[] = "unread-number";
inline constexpr char kUnreadValue[] = "unread-value";
inline constexpr char kUnreadText[] = "unread-text";
inline constexpr char kUnreadAttribute[] = "unread-attribute";
inline constexpr char kNoPresetVersion[] = "no-preset-version";
inline constexpr char kUnsavedProperty[] = "unsaved-property";
}  // namespace Rule

class PlaceFinder;

/// Collects the findings of one file. Their places may be unplaced (UnplacedElement) until CheckFile
/// looks them up at the end.
class FindingList {
 public:
  explicit FindingList(const PlaceFinder* places = nullptr) : m_places(places) {}

  void Error(Position at, const char* rule, std::string message) {
    Add(at, Severity::Error, FindingKind::Plain, rule, std::move(message));
  }
  void Warning(Position at, const char* rule, std::string message) {
    Add(at, Severity::Warning, FindingKind::Plain, rule, std::move(message));
  }
  /// Content the reader cannot reach: an error.
  void Loss(Position at, const char* rule, std::string message) {
    Add(at, Severity::Error, FindingKind::Loss, rule, std::move(message));
  }
  /// A known deviation of the library's own output: a warning.
  void Deviation(Position at, const char* rule, std::string message) {
    Add(at, Severity::Warning, FindingKind::Deviation, rule, std::move(message));
  }
  /// Content the reader cannot reach because it refuses the vaults `refusal` names.
  void Refusal(Position at, const char* rule, std::string message, VaultRefusal refusal) {
    Add(at, Severity::Error, FindingKind::Loss, rule, std::move(message));
    m_findings.back().refusal = std::move(refusal);
  }
  std::vector<Finding>& findings() { return m_findings; }
  /// Where `at` stands in the file, for a place a message names.
  Position Placed(Position at) const;

 private:
  void Add(Position at, Severity severity, FindingKind kind, const char* rule, std::string message) {
    m_findings.push_back({at.line, at.column, severity, kind, rule, std::move(message), std::nullopt});
  }
  const PlaceFinder* m_places;
  std::vector<Finding> m_findings;
};

struct ChildSeen {
  TreeText name;
  Position at;
};

/// False when `text` is no number of the schema's `dataType` (ui4, int, i4); true for other types. A
/// negative ui4, which the library writes for large unsigned numbers, counts as one.
bool IsSchemaNumber(const std::string& dataType, const std::string& text);
/// The children of a declared element against its content model.
void CheckContent(const ElementRule& rule, TreeText parent, const std::vector<ChildSeen>& children,
                  Position at, FindingList& out);
/// The attributes of a declared element: declared, required, typed.
void CheckAttributes(const ElementRule& rule, bool isRoot, Run<AttributeSeen> attributes, Position at,
                     FindingList& out);
/// What the reader makes of attributes beyond the schema: flags it cuts to 8 bits, type names it
/// does not know, media kinds it does not tell apart.
void CheckReaderNeeds(const ElementNode& element, FindingList& out);
/// Everything in the file that the reader cannot reach, as losses. `verdicts`: the property library's
/// answers kept from file to file, if any.
void CheckReach(const ElementTree& tree, FindingList& out, ValueVerdicts* verdicts = nullptr);
/// The number the reader reads from an attribute text, if it reads one.
std::optional<std::int32_t> ReadAsReader(std::string_view text);
/// ReadAsReader of an attribute's value, read once however many rules ask.
std::optional<std::int32_t> ReadAsReader(const AttributeSeen& attribute);

// The known deviations of documents the library itself writes: warnings, not errors.

/// True for an element the library writes under `parent` without the schema declaring it.
bool IsWrittenUndeclared(std::string_view element, std::string_view parent);
/// True for an element the schema allows once under `parent` and the library appends on every call.
bool IsRepeatedByLibrary(std::string_view element, std::string_view parent);
/// True for an element whose required children the library leaves to later calls.
bool IsBuiltWithoutChildren(std::string_view element);
/// True for a required attribute the library leaves out when its text would be empty.
bool IsLeftOutWhenEmpty(std::string_view element, std::string_view attribute);
/// True for the root's namespace attribute, which the library writes and the schema does not declare.
bool IsRootNamespaceAttribute(std::string_view attribute);

}  // namespace kpreset
