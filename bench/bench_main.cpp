// The benchmark program: generates the inputs, times the reader against Xerces-C alone, measures peak
// memory in child processes and prints one table.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <xercesc/util/PlatformUtils.hpp>

#include "KBareXerces.h"
#include "KBenchInputs.h"
#include "KCollector.h"
#include "KFullRead.h"
#include "KListPreset.h"
#include "KPairedRuns.h"
#include "KPeakMemory.h"
#include "KSummary.h"
#include "KToolRuns.h"
#include "ruvoproperties/ruvoproperties.h"

using namespace Kestrune;
using namespace kbench;

namespace {

constexpr std::size_t kSizes[] = {10, 100, 1000, 10000, 100000};
constexpr std::size_t kBufferTargetBytes[] = {7 * 1024, 25 * 1024, 100 * 1024};
constexpr std::size_t kListEntries[] = {1000, 16000};
constexpr std::size_t kCrowdedFiles = 100000;

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

int Repetitions() { return EnvInt("KXML_BENCH_REPETITIONS", 5); }
double MinSeconds() { return EnvInt("KXML_BENCH_MIN_MS", 200) / 1000.0; }

// The reader's full read (a new reader, the load, every getter; the vaults go with the round) against
// Xerces-C's parse of the same file.
void RegisterFullRead(const std::string& name, const std::u16string& path, IKServicesManager* services) {
  RegisterPair(
      name,
      [&path, services] {
        auto reader = NewReader(services);
        if (!reader || reader->LoadPresetFile(path.c_str()) != ResultOk) return false;
        const KReadPreset read = ReadWholePreset(*reader.Get());
        benchmark::DoNotOptimize(read.properties);
        return true;
      },
      [&path] { return KBareParse(path.c_str()).document() != nullptr; }, Repetitions(), MinSeconds());
}

// Every setter and the save, against building the same tree with DOM calls and serializing it as
// durably as the save does (new file, sync, rename, folder sync), and against that serialization of the
// finished tree alone.
void RegisterBuildAndSave(const KInput& in, const KScratchFolder& folder, IKServicesManager* services,
                          std::vector<xercesc::DOMDocument*>& finishedTrees) {
  const std::string n = std::to_string(in.properties);
  const std::u16string libraryOut = Widen(folder.File("library-out-" + n + ".xml"));
  const std::string bareOut = folder.File("bare-out-" + n + ".xml");
  const auto librarySide = [&in, services, libraryOut] {
    auto reader = NewReader(services);
    return reader && BuildPreset(*reader.Get(), in.vaults) == ResultOk &&
           reader->SavePresetFile(libraryOut.c_str()) == ResultOk;
  };
  RegisterPair(
      RunName("build", in.properties), librarySide,
      [&in, bareOut] {
        xercesc::DOMDocument* document = in.recipe.Build();
        const bool written = BareSerializeDurably(*document, bareOut);
        document->release();
        return written;
      },
      Repetitions(), MinSeconds());
  // The finished tree is built once, outside the timing, and released at the end of the run.
  xercesc::DOMDocument* document = in.recipe.Build();
  finishedTrees.push_back(document);
  RegisterPair(
      RunName("serialize", in.properties), librarySide,
      [document, bareOut] { return BareSerializeDurably(*document, bareOut); }, Repetitions(), MinSeconds());
}

// A save's cost must not grow with its folder: the same preset saved into a folder holding 100,000 other
// files and into an empty one, each time over the file the last round saved.
void RegisterCrowdedSave(const KInput& in, const KScratchFolder& folder, IKServicesManager* services) {
  const std::string crowded = folder.File("crowded");
  const std::string empty = folder.File("empty");
  std::filesystem::create_directory(crowded);
  std::filesystem::create_directory(empty);
  std::fprintf(stderr, "making %zu files in one folder\n", kCrowdedFiles);
  for (std::size_t i = 0; i < kCrowdedFiles; ++i) {
    std::FILE* made = std::fopen((crowded + "/other-" + std::to_string(i)).c_str(), "w");
    if (made == nullptr || std::fclose(made) != 0) throw std::runtime_error("cannot fill " + crowded);
  }
  const auto saveInto = [&in, services](const std::u16string& target) {
    return [&in, services, target] {
      auto reader = NewReader(services);
      return reader && reader->LoadPresetFile(in.widePath.c_str()) == ResultOk &&
             reader->SavePresetFile(target.c_str()) == ResultOk;
    };
  };
  RegisterPair(RunName("crowded-save", kCrowdedFiles), saveInto(Widen(crowded + "/preset.kpreset")),
               saveInto(Widen(empty + "/preset.kpreset")), Repetitions(), MinSeconds());
}

// The same preset loaded from memory and from its file.
void RegisterBufferLoad(const KBufferInput& buffered, IKServicesManager* services) {
  RegisterPair(
      RunName("load", buffered.in.properties),
      [&buffered, services] {
        auto reader = NewReader(services);
        const std::u16string& text = buffered.text;
        return reader &&
               reader->LoadPresetFromBuffer(text.data(), static_cast<std::uint32_t>(text.size())) == ResultOk;
      },
      [&buffered, services] {
        auto reader = NewReader(services);
        return reader && reader->LoadPresetFile(buffered.in.widePath.c_str()) == ResultOk;
      },
      Repetitions(), MinSeconds());
}

// kpreset's commands, each a process, against processes doing the same reading without what kpreset
// adds: check against xmllint on the same files, show and json against the library's load and the same
// printing (this program's "--kxml-tool=show-text" and "json-text").
void RegisterToolRuns(const std::vector<KInput>& inputs, const KScratchFolder& folder,
                      std::vector<std::string>& checkedFiles) {
  const std::string kpreset = KpresetPath();
  const std::string self = "/proc/self/exe";
  const std::string checked = folder.File("checked");
  std::filesystem::create_directory(checked);
  for (std::size_t i = 0; i < kCheckedFiles; ++i) {
    checkedFiles.push_back(checked + "/p" + std::to_string(i) + ".kpreset");
    std::filesystem::copy_file(inputs[i % 2].path, checkedFiles.back());
  }
  std::vector<std::string> xmllint = {"xmllint", "--noout"};
  xmllint.insert(xmllint.end(), checkedFiles.begin(), checkedFiles.end());
  RegisterPair(
      RunName("check-files", kCheckedFiles),
      [kpreset, checked] {
        return RunQuietly({kpreset, "check", checked}, 1);
      },
      [xmllint] { return RunQuietly(xmllint); }, Repetitions(), MinSeconds());
  for (const KInput& in : inputs) {
    if (in.properties < kToolRowsFrom) continue;
    const std::string path = in.path;
    RegisterPair(
        RunName("check", in.properties),
        [kpreset, path] {
          return RunQuietly({kpreset, "check", path}, 1);
        },
        [path] {
          return RunQuietly({"xmllint", "--noout", path});
        },
        Repetitions(), MinSeconds());
    for (const std::string command : {"show", "json"}) {
      RegisterPair(
          RunName(command, in.properties),
          [kpreset, command, path] {
            return RunQuietly({kpreset, command, path});
          },
          [self, command, path] {
            return RunQuietly({self, "--kxml-tool=" + command + "-text", path});
          },
          Repetitions(), MinSeconds());
    }
  }
}

// The number of properties whose preset is closest to `bytes`, from the sizes of two generated ones.
std::size_t PropertiesForBytes(const KInput& small, const KInput& large, std::size_t bytes) {
  const double perProperty = static_cast<double>(large.bytes - small.bytes) /
                             static_cast<double>(large.properties - small.properties);
  const double fixed = static_cast<double>(small.bytes) - perProperty * static_cast<double>(small.properties);
  return static_cast<std::size_t>(std::max(1.0, (static_cast<double>(bytes) - fixed) / perProperty + 0.5));
}

// The median of three child runs, which differ by a few pages.
long PeakKiB(const std::string& self, KChildWork work, const std::string& path) {
  long runs[3];
  for (long& run : runs) run = ChildPeakKiB(self, work, path);
  std::sort(std::begin(runs), std::end(runs));
  return runs[0] < 0 ? -1 : runs[1];
}

int RunBenchmarks(int argc, char** argv) {
  // Repetitions of different benchmarks interleaved at random, so that a change in the machine's load
  // during the run spreads over the reader and its baseline alike; later arguments can override it.
  std::vector<char*> args = {argv[0], const_cast<char*>("--benchmark_enable_random_interleaving=true")};
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
  // Held for the whole run, as by a host that keeps a reader: the readers' own start-ups only count.
  xercesc::XMLPlatformUtils::Initialize();
  auto* services = new CKServicesRegistry();
  int status = 0;
  try {
    const KScratchFolder folder;
    std::vector<KInput> inputs;
    // A smaller largest size keeps profiler runs short.
    const auto largest = static_cast<std::size_t>(EnvInt("KXML_BENCH_LARGEST", 100000));
    for (std::size_t n : kSizes) {
      if (n > largest && inputs.size() >= 3) break;
      std::fprintf(stderr, "generating the preset with %zu properties\n", n);
      inputs.push_back(MakeInput(n, folder, services));
    }
    std::vector<KBufferInput> buffered;
    for (const std::size_t target : kBufferTargetBytes) {
      KBufferInput input;
      input.in = MakeInput(PropertiesForBytes(inputs[0], inputs[2], target), folder, services);
      const std::string bytes = ReadBytes(input.in.path);
      input.text.assign(bytes.size() / 2, u'\0');
      std::memcpy(input.text.data(), bytes.data(), input.text.size() * 2);
      buffered.push_back(std::move(input));
    }

    std::vector<xercesc::DOMDocument*> finishedTrees;
    for (const KInput& in : inputs) {
      RegisterFullRead(RunName("read", in.properties), in.widePath, services);
      RegisterBuildAndSave(in, folder, services, finishedTrees);
    }
    for (const KBufferInput& input : buffered) RegisterBufferLoad(input, services);
    RegisterCrowdedSave(inputs[0], folder, services);
    std::vector<KListInput> lists;
    for (const std::size_t entries : kListEntries) {
      std::fprintf(stderr, "generating the preset with %zu entries in each list\n", entries);
      lists.push_back(MakeListInput(entries, folder, services));
    }
    // The getters walk each list by index; the time per entry shows whether that walk is linear.
    for (const KListInput& in : lists) RegisterFullRead(RunName("lists", in.entries), in.widePath, services);
    const bool tools = !KpresetPath().empty() && RunQuietly({"xmllint", "--version"});
    if (!KpresetPath().empty() && !tools) std::fprintf(stderr, "xmllint not found: no kpreset rows\n");
    std::vector<std::string> checkedFiles;
    if (tools) RegisterToolRuns(inputs, folder, checkedFiles);
    KCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::fprintf(stderr, "measuring peak memory in child processes\n");
    const std::string self = "/proc/self/exe";
    KPeakMemory memory;
    memory.idle = PeakKiB(self, KChildWork::Idle, inputs.back().path);
    memory.bare = PeakKiB(self, KChildWork::BareParse, inputs.back().path);
    memory.library = PeakKiB(self, KChildWork::FullRead, inputs.back().path);
    if (tools) memory.show = CommandPeakKiB(self, {KpresetPath(), "show", inputs.back().path});

    for (xercesc::DOMDocument* document : finishedTrees) document->release();
    PrintSummary(inputs, buffered, lists, tools, memory, kCrowdedFiles);
    for (const std::string& error : collector.errors()) std::fprintf(stderr, "error: %s\n", error.c_str());
    status = collector.errors().empty() ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "benchmark inputs: %s\n", e.what());
    status = 1;
  }
  services->Release();
  xercesc::XMLPlatformUtils::Terminate();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strncmp(argv[1], kToolSwitch, std::strlen(kToolSwitch)) == 0)
    return RunToolChild(argv[1] + std::strlen(kToolSwitch), std::vector<std::string>(argv + 2, argv + argc));
  if (argc == 3 && std::strncmp(argv[1], kChildSwitch, std::strlen(kChildSwitch)) == 0)
    return RunChildWork(argv[1] + std::strlen(kChildSwitch), argv[2]);
  return RunBenchmarks(argc, argv);
}
