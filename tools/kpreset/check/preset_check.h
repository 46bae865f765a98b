// One preset file checked against the interpreted schema and what the reader needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "element_tree.h"
#include "schema_model.h"
#include "support/KSafeSaxParse.h"
#include "value_verdicts.h"

namespace kpreset {

enum class Severity { Error, Warning };

/// What a finding is about. A loss is content the reader cannot reach, always an error; a known
/// deviation is where the library's own output differs from its schema, shown only when asked for.
enum class FindingKind { Plain, Loss, Deviation };

/// A vault by the getter that hands it out and what that getter is asked for.
struct VaultAddress {
  enum class Getter {
    WriterPreferences,
    Media,
    Codec,
    Muxer,
    Target,
    TargetCodec,
    MetaData,
    PreFilter,
    PostEncodeCmd
  };
  Getter getter = Getter::WriterPreferences;
  std::int32_t kind = -1;   ///< the media kind asked for, for Media, Codec and TargetCodec
  std::uint32_t index = 0;  ///< the entry asked for, for Target, TargetCodec, PreFilter and PostEncodeCmd

  bool operator==(const VaultAddress& other) const {
    return getter == other.getter && kind == other.kind && index == other.index;
  }
};

/// Vaults the reader refuses to hand out for a finding's reason, and that reason in brief.
struct VaultRefusal {
  std::vector<VaultAddress> vaults;
  std::string reason;
};

/// A problem at a place in the file: where the element, attribute or text at fault starts.
struct Finding {
  std::uint64_t line = 0;
  std::uint64_t column = 0;
  Severity severity = Severity::Error;
  FindingKind kind = FindingKind::Plain;
  std::string rule;  ///< short name of the rule, such as "unread-element"
  std::string message;
  std::optional<VaultRefusal> refusal;  ///< for a loss that makes the reader refuse whole vaults
};

struct FileCheck {
  bool wellFormed = true;         ///< false: the reader cannot load the file; the one finding says why
  std::vector<Finding> findings;  ///< in document order

  bool HasErrors() const;
};

/// Checks a preset file's bytes (any encoding the XML parser detects).
FileCheck CheckPreset(const Schema& schema, const std::string& bytes, const std::string& name);

/// CheckPreset for many files, one after the other, with one XML parser made for all of them.
class PresetChecker {
 public:
  explicit PresetChecker(const Schema& schema) : m_schema(schema) {}
  FileCheck Check(const std::string& bytes, const std::string& name);

 private:
  const Schema& m_schema;
  Kestrune::KSafeSaxReader m_reader;
  ValueVerdicts m_verdicts;
  ElementTree m_tree;
};

/// What the reader cannot reach in a preset file's bytes, by the rules `check` applies: the loss
/// findings of CheckPreset, in document order. None for a file that is not well-formed, which the
/// reader cannot load either.
std::vector<Finding> UnreachableContent(const std::string& bytes, const std::string& name);

/// The loss findings of a check, in document order; none for a file that is not well-formed.
std::vector<Finding> LossesOf(FileCheck check);

/// One rule of `check`: its name as findings carry it, what kind of finding it makes, and what it finds.
struct CheckRule {
  const char* name;
  FindingKind kind;
  const char* summary;  ///< one line, lower case, no final stop
};
/// Every rule, errors and warnings first, then the known deviations, then what the reader cannot reach.
const std::vector<CheckRule>& CheckRules();
/// The rule names of the known deviations, which `check` shows only when asked for.
const std::vector<std::string>& KnownDeviationRules();

/// What a known deviation is, in a sentence, for the summary, the help and the manual.
inline constexpr char kKnownDeviationMeaning[] =
    "a known deviation is a way in which presets the library itself writes differ from its own schema; "
    "its reader reads them as written, so they are warnings shown only with --all or --deviation RULE";

}  // namespace kpreset
