// Generating and checking the input presets.
#include "KBenchInputs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "KFullRead.h"

using namespace Kestrune;

namespace kbench {

namespace {

// Makes one input preset and proves it usable before it is handed out. MakeInput builds the
// vaults, saves them through one reader, loads the file through a second and compares the property
// count, then has Xerces-C alone parse, rebuild and write the same file. A step that goes wrong
// ends in Fail, whose exception names the preset's size. The files live in a KScratchFolder, which
// must outlast their use.
[[noreturn]] void Fail(const std::string& what, std::size_t properties) {
  throw std::runtime_error("preset with " + std::to_string(properties) + " properties: " + what);
}

std::string TemporaryRoot() {
  const char* tmp = std::getenv("TMPDIR");
  // A relative TMPDIR is ignored, so the paths do not depend on the working directory.
  return tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
}

}  // namespace

KScratchFolder::KScratchFolder() {
  // mkdtemp replaces the X's in this string, which therefore holds the real folder name
  // afterwards.
  std::string pattern = TemporaryRoot() + "/kxml-bench-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  m_path = pattern;
}

KScratchFolder::~KScratchFolder() {
  std::error_code ignored;
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(m_path, ignored);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

KInput MakeInput(std::size_t properties, const KScratchFolder& folder, IKServicesManager* services) {
  KInput input;
  input.properties = properties;
  input.path = folder.File("preset-" + std::to_string(properties) + ".xml");
  input.widePath = Widen(input.path);
  input.vaults = MakePresetVaults(properties, services);
  {
    auto reader = NewReader(services);
    if (!reader) Fail("no reader", properties);
    if (BuildPreset(*reader.Get(), input.vaults) != ResultOk) Fail("a setter failed", properties);
    if (reader->SavePresetFile(input.widePath.c_str()) != ResultOk) Fail("the save failed", properties);
  }
  const std::string saved = ReadBytes(input.path);
  input.bytes = saved.size();
  {
    // A second reader, so that what is read back comes from the file and not from the state the
    // setters left.
    auto reader = NewReader(services);
    if (reader->LoadPresetFile(input.widePath.c_str()) != ResultOk) Fail("the load failed", properties);
    const KReadPreset read = ReadWholePreset(*reader.Get());
    if (read.firstFailure != ResultOk) Fail("a getter failed", properties);
    if (read.properties != properties)
      Fail("read back " + std::to_string(read.properties) + " properties", properties);
  }
  input.recipe = KDocumentRecipe::FromFile(input.widePath.c_str());
  if (input.recipe.empty()) Fail("Xerces-C alone cannot parse it", properties);
  const std::string barePath = folder.File("bare-check.xml");
  xercesc::DOMDocument* rebuilt = input.recipe.Build();
  const bool written = BareSerialize(*rebuilt, Widen(barePath).c_str());
  // Released before the result is tested, because Fail throws and would leak the document.
  rebuilt->release();
  if (!written) Fail("Xerces-C alone cannot write it", properties);
  // A difference is only recorded, not treated as a failure.
  input.bareWritesSameBytes = ReadBytes(barePath) == saved;
  return input;
}

}  // namespace kbench
