// One preset file checked against the interpreted schema and what the reader needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "schema_model.h"

namespace kpreset {

enum class Severity { Error, Warning };

/// A problem at a place in the file (line and column as the XML parser counts them).
struct Finding {
  std::uint64_t line = 0;
  std::uint64_t column = 0;
  Severity severity = Severity::Error;
  std::string message;
};

struct FileCheck {
  bool wellFormed = true;         ///< false: the XML does not parse; the last finding says where
  std::vector<Finding> findings;  ///< in document order

  bool HasErrors() const;
};

/// Checks a preset file's bytes (any encoding the XML parser detects).
FileCheck CheckPreset(const Schema& schema, const std::string& bytes, const std::string& name);

}  // namespace kpreset
