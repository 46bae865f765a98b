// The leak check every test program runs after each test: a test that leaves a property object, a vault,
// a scripted property or a temporary file behind fails, and one that cleans up passes. Each leaking body
// runs as a test of a child copy of this program, so that its failure is the child's.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ktest/KProcess.h"
#include "ktest/KScriptedProperty.h"
#include "ktest/KTestReader.h"
#include "properties/KPropertyClasses.h"
#include "ruvoproperties/ruvoproperties.h"

using namespace Kestrune;

namespace {

// Set in the child's environment: only then are the leaking tests registered.
constexpr char kProbeVariable[] = "KXML_LEAK_CHECK_PROBE";
constexpr char kProbeSuite[] = "LeakCheckProbe";

// What the leaking bodies keep, never destroyed: still reachable when the program ends, so that the
// sanitizers' leak check stays quiet and the child's failure is the listener's alone.
struct Kept {
  std::vector<IKProperty*> properties;
  std::vector<CKPropertyVault*> vaults;
  std::vector<std::string> scriptLog;
};
Kept& Keep() {
  static Kept* const kept = new Kept;
  return *kept;
}

struct Probe {
  const char* name;
  std::function<void()> body;
  const char* report;  // what the child's failure says; null for a body that leaves nothing
};

const Probe kProbes[] = {
    {"PropertyObject",
     [] { Keep().properties.push_back(MakeLibraryProperty(KDataType_LONG, false, nullptr)); },
     "property objects or vaults leaked: 1 more alive"},
    {"Vault", [] { Keep().vaults.push_back(new CKPropertyVault(nullptr)); },
     "property objects or vaults leaked: 1 more alive"},
    {"ScriptedProperty",
     [] { Keep().properties.push_back((new ktest::KScriptedProperty({}, Keep().scriptLog))->Main()); },
     "scripted properties leaked: 1 more alive"},
    {"TemporaryFile",
     [] { ktest::WriteFile((std::filesystem::temp_directory_path() / "left-behind").string(), "x"); },
     "left in the temporary folder "},
    {"NothingLeftBehind",
     [] {
       IKProperty* property = MakeLibraryProperty(KDataType_LONG, false, nullptr);
       property->Release();
       const std::string path = (std::filesystem::temp_directory_path() / "removed").string();
       ktest::WriteFile(path, "x");
       std::filesystem::remove(path);
     },
     nullptr},
};

class ProbeTest : public ::testing::Test {
 public:
  explicit ProbeTest(std::function<void()> body) : m_body(std::move(body)) {}
  void TestBody() override { m_body(); }

 private:
  std::function<void()> m_body;
};

const bool g_probesRegistered = [] {
  if (std::getenv(kProbeVariable) == nullptr) return false;
  for (const Probe& probe : kProbes)
    ::testing::RegisterTest(kProbeSuite, probe.name, nullptr, nullptr, __FILE__, __LINE__,
                            [&probe]() -> ::testing::Test* { return new ProbeTest(probe.body); });
  return true;
}();

ktest::ProcessResult RunProbe(const Probe& probe) {
  ktest::SetEnvironment(kProbeVariable, "1");
  ktest::ProcessResult result = ktest::RunProcess(
      ktest::OwnProgram(), {std::string("--gtest_filter=") + kProbeSuite + "." + probe.name});
  ktest::SetEnvironment(kProbeVariable, nullptr);
  return result;
}

TEST(LeakCheck, FailsTheTestThatLeftSomethingBehindAndPassesTheOneThatCleanedUp) {
  ASSERT_FALSE(g_probesRegistered) << "the probes run only in the child";
  for (const Probe& probe : kProbes) {
    SCOPED_TRACE(probe.name);
    const ktest::ProcessResult child = RunProbe(probe);
    const std::string verdict = std::string(probe.report != nullptr ? "[  FAILED  ] " : "[       OK ] ") +
                                kProbeSuite + "." + probe.name;
    EXPECT_NE(child.out.find(verdict), std::string::npos) << child.out;
    if (probe.report != nullptr) {
      EXPECT_EQ(child.exitCode, 1) << child.out << child.err;
      EXPECT_NE(child.out.find(probe.report), std::string::npos) << child.out;
    } else {
      EXPECT_EQ(child.exitCode, 0) << child.out << child.err;
    }
  }
}

}  // namespace
