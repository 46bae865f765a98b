// The rules `check` applies, shared by the parse that finds the elements and the rule files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preset_check.h"
#include "schema_model.h"

namespace kpreset {

/// Where something starts in the file.
struct Position {
  std::uint64_t line = 0;
  std::uint64_t column = 0;
};

/// Collects the findings of one file.
class FindingList {
 public:
  void Error(Position at, std::string message) {
    m_findings.push_back({at.line, at.column, Severity::Error, std::move(message)});
  }
  void Warning(Position at, std::string message) {
    m_findings.push_back({at.line, at.column, Severity::Warning, std::move(message)});
  }
  std::vector<Finding>& findings() { return m_findings; }

 private:
  std::vector<Finding> m_findings;
};

struct ChildSeen {
  std::string name;
  Position at;
};

struct AttributeSeen {
  std::string name;
  std::string value;
};

/// False when `text` is no number of the schema's `dataType` (ui4, int, i4); true for other types. A
/// negative ui4, which the library writes for large unsigned numbers, counts as one.
bool IsSchemaNumber(const std::string& dataType, const std::string& text);
/// The children of a declared element against its content model.
void CheckContent(const ElementRule& rule, const std::string& parent, const std::vector<ChildSeen>& children,
                  Position at, FindingList& out);
/// The attributes of a declared element: declared, required, typed.
void CheckAttributes(const ElementRule& rule, bool isRoot, const std::vector<AttributeSeen>& attributes,
                     Position at, FindingList& out);
/// What the reader needs beyond the schema: numbers it can parse, type names and values it knows.
/// `rule` is the element's declaration, or null; numbers the schema types are left to CheckAttributes.
void CheckReaderNeeds(const std::string& element, const ElementRule* rule,
                      const std::vector<AttributeSeen>& attributes, Position at, FindingList& out);

// The known deviations of documents the library itself writes: warnings, not errors.

/// True for an element the library writes under `parent` without the schema declaring it.
bool IsWrittenUndeclared(const std::string& element, const std::string& parent);
/// True for an element the schema allows once under `parent` and the library appends on every call.
bool IsRepeatedByLibrary(const std::string& element, const std::string& parent);
/// True for an element whose required children the library leaves to later calls.
bool IsBuiltWithoutChildren(const std::string& element);
/// True for a required attribute the library leaves out when its text would be empty.
bool IsLeftOutWhenEmpty(const std::string& element, const std::string& attribute);
/// True for the root's namespace attribute, which the library writes and the schema does not declare.
bool IsRootNamespaceAttribute(const std::string& attribute);

}  // namespace kpreset
