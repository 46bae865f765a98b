// w3c_harness XMLCONF_DIR KPRESET [JOBS [VERDICTS]]: every document the W3C XML conformance suite's catalogs
// list, loaded by the reader (from the file and, where the bytes are whole UTF-16 units, from a buffer),
// parsed by its DOM parse and by check's SAX parse, and checked by kpreset check; then again, wherever
// its root can be found, with the preset root and without a document type. Prints counts and every
// disagreement; exits 1 on any, 2 when the suite cannot be read. VERDICTS names a file to write each
// document's verdicts to, one line per form, without paths: the runs of two builds compare by `diff`.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "document_probe.h"
#include "format/KPresetFormat.h"
#include "ktest/KFileTesting.h"
#include "ktest/KTestReader.h"
#include "root_rename.h"
#include "suite_catalog.h"
#include "support/KXercesRuntime.h"

namespace w3c {
namespace {

struct Outcome {
  DocumentVerdict original;
  bool renamed = false;      ///< a form with the preset root could be made
  bool typeRemoved = false;  ///< ... only by removing its document type declaration
  DocumentVerdict preset;
};

// With the preset root the reader goes past its root rule and check's own rules meet the rest of the
// document, well-formed or not; without its document type, which both refuse, a document shows them
// its content.
void ProbeRenamed(const std::string& path, const std::string& kpreset, const ktest::TempDir& scratch,
                  std::size_t index, Outcome& outcome) {
  const std::string root = ktest::U8(Kestrune::PresetElement::kRoot);
  const std::string original = ktest::ReadFile(path);
  std::optional<std::string> bytes = WithRootNamed(original, root, false);
  if (!bytes) {
    bytes = WithRootNamed(original, root, true);
    outcome.typeRemoved = true;
  }
  if (!bytes) return;
  const std::string file = scratch.File(std::to_string(index) + ".kpreset");
  ktest::WriteFile(file, *bytes);
  outcome.preset = ProbeDocument(file, kpreset);
  outcome.renamed = true;
}

std::vector<Outcome> ProbeAll(const std::vector<SuiteDocument>& documents, const std::string& kpreset,
                              unsigned jobs) {
  std::vector<Outcome> outcomes(documents.size());
  std::atomic<std::size_t> next{0};
  const ktest::TempDir scratch;
  std::vector<std::thread> workers;
  for (unsigned j = 0; j < jobs; ++j)
    workers.emplace_back([&] {
      for (std::size_t i; (i = next++) < documents.size();) {
        outcomes[i].original = ProbeDocument(documents[i].path, kpreset);
        ProbeRenamed(documents[i].path, kpreset, scratch, i, outcomes[i]);
      }
    });
  for (auto& worker : workers) worker.join();
  return outcomes;
}

std::string ResultText(Kestrune::KResult result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
  return text;
}

// What the reader and check disagree on in one verdict; empty when they agree.
std::vector<std::string> Disagreements(const DocumentVerdict& v) {
  std::vector<std::string> found;
  const bool loads = v.load == Kestrune::ResultOk;
  if (!loads && v.checkExit != 2)
    found.push_back("the reader refuses it (" + ResultText(v.load) + "), check exits " +
                    std::to_string(v.checkExit));
  if (v.checkExit == 2 && !v.checkRefusesInPlace)
    found.push_back("check exits 2 without one placed not-well-formed or not-loadable error");
  if (loads && v.checkExit == 2) found.push_back("the reader loads it, check exits 2");
  if (v.checkExit < 0 || v.checkExit > 2) found.push_back("check exits " + std::to_string(v.checkExit));
  if (v.bufferLoaded && (v.bufferLoad == Kestrune::ResultOk) != loads)
    found.push_back("the file loads " + ResultText(v.load) + ", the same bytes from a buffer " +
                    ResultText(v.bufferLoad));
  if (v.domParses != v.saxParses)
    found.push_back(v.domParses ? "the DOM parse accepts it, the SAX parse stops at " + v.saxFault
                                : "the SAX parse accepts it, the DOM parse refuses it");
  return found;
}

struct Tally {
  std::size_t documents = 0, domParses = 0, saxParses = 0, loads = 0, buffers = 0, bufferLoads = 0,
              exits[3] = {}, disagreeing = 0, parseDisagreeing = 0;

  void Count(const DocumentVerdict& v, bool disagrees) {
    ++documents;
    domParses += v.domParses;
    saxParses += v.saxParses;
    loads += v.load == Kestrune::ResultOk;
    buffers += v.bufferLoaded;
    bufferLoads += v.bufferLoaded && v.bufferLoad == Kestrune::ResultOk;
    if (v.checkExit >= 0 && v.checkExit <= 2) ++exits[v.checkExit];
    disagreeing += disagrees;
    parseDisagreeing += v.domParses != v.saxParses;
  }
  void Print(const char* what) const {
    std::printf(
        "%-28s %5zu documents: DOM parse accepts %zu, SAX parse accepts %zu, reader loads %zu (from "
        "a buffer %zu of %zu); check exits 0/1/2: %zu/%zu/%zu; disagreements %zu (DOM and SAX %zu)\n",
        what, documents, domParses, saxParses, loads, bufferLoads, buffers, exits[0], exits[1], exits[2],
        disagreeing, parseDisagreeing);
  }
};

std::string VerdictLine(const std::string& id, const char* form, const DocumentVerdict& v) {
  return id + " " + form + " load " + ResultText(v.load) + " buffer " +
         (v.bufferLoaded ? ResultText(v.bufferLoad) : std::string("-")) + " dom " +
         std::to_string(v.domParses) + " sax " + std::to_string(v.saxParses) + " check " +
         std::to_string(v.checkExit) + "\n";
}

void WriteVerdicts(const std::string& file, const std::vector<SuiteDocument>& documents,
                   const std::vector<Outcome>& outcomes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (std::size_t i = 0; i < documents.size(); ++i) {
    out << VerdictLine(documents[i].id, "as-is", outcomes[i].original);
    if (outcomes[i].renamed) out << VerdictLine(documents[i].id, "renamed-root", outcomes[i].preset);
  }
  if (!out) throw std::runtime_error("cannot write " + file);
}

int Report(const std::vector<SuiteDocument>& documents, const std::vector<Outcome>& outcomes) {
  std::map<std::string, Tally> byType;
  Tally all, renamed, renamedWellFormed, renamedWithoutType;
  std::size_t disagreements = 0;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    const auto report = [&](const DocumentVerdict& v, const char* form, Tally& tally) {
      const std::vector<std::string> found = Disagreements(v);
      for (const auto& line : found)
        std::printf("DISAGREE %s %s %s (%s): %s\n", form, documents[i].id.c_str(), documents[i].path.c_str(),
                    documents[i].type.c_str(), line.c_str());
      tally.Count(v, !found.empty());
      disagreements += found.size();
      return !found.empty();
    };
    const bool disagrees = report(outcomes[i].original, "as-is", all);
    // Not a disagreement, but a looseness of the one parse both use, worth knowing of.
    if (documents[i].type == "not-wf" && outcomes[i].original.domParses)
      std::printf("NOT-WF-ACCEPTED %s %s\n", documents[i].id.c_str(), documents[i].path.c_str());
    byType[documents[i].type].Count(outcomes[i].original, disagrees);
    if (!outcomes[i].renamed) continue;
    const bool renamedDisagrees = report(outcomes[i].preset, "renamed-root", renamed);
    if (outcomes[i].original.domParses) renamedWellFormed.Count(outcomes[i].preset, renamedDisagrees);
    if (outcomes[i].typeRemoved) renamedWithoutType.Count(outcomes[i].preset, renamedDisagrees);
  }
  for (const auto& [type, tally] : byType) tally.Print(("  of type " + type).c_str());
  all.Print("every document as it is");
  renamed.Print("root renamed where it can be");
  renamedWellFormed.Print("  of them well-formed before");
  renamedWithoutType.Print("  of them without their type");
  std::printf("%zu disagreements\n", disagreements);
  return disagreements == 0 ? 0 : 1;
}

}  // namespace
}  // namespace w3c

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::cerr << "usage: w3c_harness XMLCONF_DIR KPRESET [JOBS [VERDICTS]]\n";
    return 2;
  }
  Kestrune::KXercesStartup xml;
  if (!xml.Restart()) {
    std::cerr << "w3c_harness: the XML library does not start\n";
    return 2;
  }
  try {
    const std::vector<w3c::SuiteDocument> documents =
        w3c::ReadSuiteCatalog(std::string(argv[1]) + "/xmlconf.xml");
    for (const auto& document : documents)
      if (!std::filesystem::is_regular_file(document.path))
        throw std::runtime_error("the catalog lists " + document.path + ", which is no file");
    const unsigned jobs = argc >= 4 ? static_cast<unsigned>(std::stoul(argv[3])) : 1u;
    const std::vector<w3c::Outcome> outcomes = w3c::ProbeAll(documents, argv[2], jobs == 0 ? 1u : jobs);
    if (argc == 5) w3c::WriteVerdicts(argv[4], documents, outcomes);
    return w3c::Report(documents, outcomes);
  } catch (const std::exception& e) {
    std::cerr << "w3c_harness: " << e.what() << "\n";
    return 2;
  }
}
