// What check tells as it goes and what it counts: a report in text lines or as one JSON document, and
// the summary and exit code the counts make.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "check/preset_check.h"

namespace kpreset {

/// What a check found, counted over all files.
struct CheckSummary {
  std::size_t files = 0;           ///< files checked or tried
  std::size_t valid = 0;           ///< well-formed, without errors
  std::size_t invalid = 0;         ///< well-formed, with errors
  std::size_t unreadable = 0;      ///< not read, or not well-formed XML
  std::size_t withoutPresets = 0;  ///< paths that named no preset
  std::size_t errors = 0;          ///< shown errors
  std::size_t warnings = 0;        ///< shown warnings
  std::size_t hiddenDeviations = 0;
};

/// 2 when a file could not be read or a path named no presets, 1 when a file is invalid, 0 otherwise.
int CheckExitCode(const CheckSummary& summary);

/// Told what check finds, in order, and the summary at the end.
class CheckReport {
 public:
  virtual ~CheckReport() = default;
  /// A path that names no presets or a file that cannot be read, before its message goes to standard
  /// error; `rule` names the finding.
  virtual void Unchecked(const std::string& path, const char* rule, const std::string& message) = 0;
  /// The file `index` (of all the files) is checked next.
  virtual void Starting(std::size_t index, const std::string& path) = 0;
  /// A finding of the current file that the options show.
  virtual void Found(const std::string& path, const Finding& finding) = 0;
  /// The current file's findings are all told.
  virtual void FileDone(const std::string& path) = 0;
  virtual void Finish(const CheckSummary& summary) = 0;
};

/// FILE:LINE:COLUMN lines as the findings come (the first of each file's findings), the summary in words;
/// a progress line on a terminal when `progress` and there are enough of the `total` files to need it.
std::unique_ptr<CheckReport> TextCheckReport(bool progress, std::size_t total);
/// One JSON document of every finding and the summary, written at the end.
std::unique_ptr<CheckReport> JsonCheckReport();

}  // namespace kpreset
