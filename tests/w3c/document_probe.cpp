// The reader is used as a host uses it, through the factory; its DOM parse and check's SAX parse are run
// alone as well, so that a disagreement on well-formedness shows apart from the root rule both apply.
#include "document_probe.h"

#include <cstring>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <nlohmann/json.hpp>

#include "KXMLPresetReader.h"
#include "check/check_rules.h"
#include "ktest/KProcess.h"
#include "ktest/KTestReader.h"
#include "support/KSafeParse.h"
#include "support/KSafeSaxParse.h"
#include "support/KXercesOwned.h"

namespace w3c {
namespace {

using namespace xercesc;

// Adopt takes over the reference the factory handed out, so the reader is released on each return
// after it. Initialize has to succeed before the load, and its failure is returned as if it were
// the load's own result.
Kestrune::KResult LoadThroughFactory(const std::u16string& path) {
  Kestrune::IKPresetFileParser* raw = nullptr;
  if (KGetPresetReader(&raw, nullptr) != Kestrune::ResultOk) return Kestrune::ErrorFailure;
  auto reader = Kestrune::KComPtr<Kestrune::IKPresetFileParser>::Adopt(raw);
  const Kestrune::KResult started = reader->Initialize();
  return Kestrune::Succeeded(started) ? reader->LoadPresetFile(path.c_str()) : started;
}

// Needs an even number of bytes, which ProbeDocument checks first: 10 bytes fill 5 units exactly,
// while the copy below takes every byte whatever the count. The bytes go in unswapped, with any
// byte-order mark still in front.
Kestrune::KResult LoadBufferThroughFactory(const std::string& bytes) {
  Kestrune::IKPresetFileParser* raw = nullptr;
  if (KGetPresetReader(&raw, nullptr) != Kestrune::ResultOk) return Kestrune::ErrorFailure;
  auto reader = Kestrune::KComPtr<Kestrune::IKPresetFileParser>::Adopt(raw);
  const Kestrune::KResult started = reader->Initialize();
  std::u16string units(bytes.size() / 2, u'\0');
  std::memcpy(units.data(), bytes.data(), bytes.size());
  return Kestrune::Succeeded(started)
             ? reader->LoadPresetFromBuffer(units.data(), static_cast<std::uint32_t>(units.size()))
             : started;
}

bool DomParses(const std::u16string& path) {
  // Asking the registry for the "LS" feature is what makes the cast to the load-and-save interface
  // valid.
  auto* ls = static_cast<DOMImplementationLS*>(DOMImplementationRegistry::getDOMImplementation(u"LS"));
  Kestrune::KXercesOwned<DOMLSParser> parser(ls->createLSParser(
      DOMImplementationLS::MODE_SYNCHRONOUS, nullptr, XMLPlatformUtils::fgMemoryManager, nullptr));
  // Declared after the parser it refers to, so it is destroyed first.
  Kestrune::KSafeParse parse(*parser);
  DOMDocument* document = nullptr;
  return parse.Parse(path.c_str(), &document) == Kestrune::ResultOk;
}

bool SaxParses(const std::string& path, std::string& fault) {
  const std::string bytes = ktest::ReadFile(path);
  // The source reads the bytes in place without copying them, so the string has to outlive the
  // parse; the path only serves as the document's id.
  MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), path.c_str());
  DefaultHandler events;
  Kestrune::KParseFault stopped;
  if (Kestrune::KSafeSaxParse(events).Parse(source, stopped)) return true;
  fault = std::to_string(stopped.line) + ":" + std::to_string(stopped.column) + ": ";
  // Works unit by unit, so a surrogate pair becomes two question marks.
  for (const char16_t unit : stopped.message) fault += unit < 0x80 ? static_cast<char>(unit) : '?';
  return false;
}

// Whatever the reader refuses, check names as one error at its place.
bool RefusedInPlace(const std::string& report) {
  // With exceptions turned off, output that is not JSON yields a discarded value, which fails the
  // object test below.
  const auto parsed = nlohmann::json::parse(report, nullptr, false);
  if (!parsed.is_object() || !parsed["findings"].is_array() || parsed["findings"].size() != 1) return false;
  const auto& finding = parsed["findings"][0];
  const std::string rule = finding.value("rule", "");
  // The defaults make a finding without a severity, line or column count as not in place.
  return finding.value("severity", "") == "error" && finding.value("line", 0) > 0 &&
         finding.value("column", 0) > 0 &&
         (rule == kpreset::Rule::kNotWellFormed || rule == kpreset::Rule::kNotLoadable);
}

}  // namespace

DocumentVerdict ProbeDocument(const std::string& path, const std::string& kpreset) {
  const std::u16string path16(path.begin(), path.end());
  DocumentVerdict verdict;
  verdict.load = LoadThroughFactory(path16);
  const std::string bytes = ktest::ReadFile(path);
  // An empty file counts as whole units and is tried with a length of 0; for an odd size
  // bufferLoad keeps its initial ErrorFailure.
  verdict.bufferLoaded = bytes.size() % 2 == 0;
  if (verdict.bufferLoaded) verdict.bufferLoad = LoadBufferThroughFactory(bytes);
  verdict.domParses = DomParses(path16);
  verdict.saxParses = SaxParses(path, verdict.saxFault);
  const ktest::ProcessResult check = ktest::RunProcess(kpreset, {"check", "--json", path});
  verdict.checkExit = check.exitCode;
  // Judged from the printed report alone, whatever the exit code was.
  verdict.checkRefusesInPlace = RefusedInPlace(check.out);
  return verdict;
}

}  // namespace w3c
