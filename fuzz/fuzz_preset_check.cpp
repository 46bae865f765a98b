// Fuzzed bytes through `kpreset check`'s engine: every input ends in findings, never in a crash; the
// findings of a document that parses each have a place in it and come in document order, and the
// losses the other commands are given are exactly the loss findings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "KFuzzHost.h"
#include "check/preset_check.h"
#include "format/KPresetSchema.h"

namespace {

[[noreturn]] void Fail(const char* what, const kpreset::Finding& finding) {
  std::fprintf(stderr, "%s\n%llu:%llu: %s [%s]\n", what, static_cast<unsigned long long>(finding.line),
               static_cast<unsigned long long>(finding.column), finding.message.c_str(),
               finding.rule.c_str());
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::KFuzzHost::Get();  // keeps the XML library started
  static const kpreset::Schema schema = kpreset::ParseSchema(Kestrune::SchemaFileBytes());
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const kpreset::FileCheck check = kpreset::CheckPreset(schema, bytes, "input");
  std::size_t losses = 0;
  const kpreset::Finding* previous = nullptr;
  for (const auto& finding : check.findings) {
    if (finding.rule.empty()) Fail("a finding without a rule", finding);
    if (finding.kind == kpreset::FindingKind::Loss) ++losses;
    if (!check.wellFormed) continue;
    if (finding.line == 0 || finding.column == 0) Fail("a finding without a place", finding);
    if (previous != nullptr && (finding.line < previous->line ||
                                (finding.line == previous->line && finding.column < previous->column)))
      Fail("findings out of document order", finding);
    previous = &finding;
  }
  if (kpreset::UnreachableContent(bytes, "input").size() != (check.wellFormed ? losses : 0)) {
    std::fprintf(stderr, "the losses handed to the commands are not check's loss findings\n");
    __builtin_trap();
  }
  return 0;
}
