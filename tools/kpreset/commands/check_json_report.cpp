// check's JSON report: every finding, the paths that were not checked among them, and the summary, in
// one document written when the check is done.
#include <nlohmann/json.hpp>

#include <iostream>

#include "commands/check_report.h"

namespace kpreset {
namespace {

nlohmann::ordered_json FindingJson(const std::string& file, const Finding& f) {
  return {{"file", file},       {"line", f.line},
          {"column", f.column}, {"severity", f.severity == Severity::Error ? "error" : "warning"},
          {"rule", f.rule},     {"message", f.message}};
}

class JsonReport final : public CheckReport {
 public:
  void Unchecked(const std::string& path, const char* rule, const std::string& message) override {
    m_found.push_back(
        FindingJson(path, {0, 0, Severity::Error, FindingKind::Plain, rule, message, std::nullopt}));
  }
  void Starting(std::size_t, const std::string&) override {}
  void Found(const std::string& path, const Finding& finding) override {
    m_found.push_back(FindingJson(path, finding));
  }
  void FileDone(const std::string&) override {}

  void Finish(const CheckSummary& s) override {
    const nlohmann::ordered_json out = {{"findings", m_found},
                                        {"summary",
                                         {{"files", s.files},
                                          {"valid", s.valid},
                                          {"invalid", s.invalid},
                                          {"unreadable", s.unreadable},
                                          {"withoutPresets", s.withoutPresets},
                                          {"errors", s.errors},
                                          {"warnings", s.warnings},
                                          {"hiddenDeviations", s.hiddenDeviations}}}};
    // A file name need not be UTF-8, and JSON is: each byte that is not becomes U+FFFD.
    std::cout << out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << std::endl;
  }

 private:
  nlohmann::ordered_json m_found = nlohmann::ordered_json::array();
};

}  // namespace

std::unique_ptr<CheckReport> JsonCheckReport() { return std::make_unique<JsonReport>(); }

}  // namespace kpreset
