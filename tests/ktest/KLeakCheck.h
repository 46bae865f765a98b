// The check run after every test of every program: what a test made, it must also have undone.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ktest {

/// Fails a test that ends with more property objects, vaults or scripted properties alive than it
/// started with, or with entries in the program's temporary folder that were not there at its start.
/// The sanitizers' leak check only runs when the program ends and does not see the library's
/// reference counting; this names the test that leaked.
class LeakCheck final : public ::testing::EmptyTestEventListener {
 public:
  /// `tempFolder` is the folder TMPDIR names for the whole program.
  explicit LeakCheck(std::string tempFolder);

  void OnTestStart(const ::testing::TestInfo& test) override;
  void OnTestEnd(const ::testing::TestInfo& test) override;

  /// What is left behind since the last OnTestStart, one line per kind; empty when nothing is.
  std::vector<std::string> LeftBehind() const;

 private:
  std::string m_tempFolder;
  std::int64_t m_liveObjectsAtStart = 0;
  int m_liveScriptedAtStart = 0;
  std::vector<std::string> m_tempEntriesAtStart;
};

}  // namespace ktest
