/*
 * Takes a baseline when a test starts (live property objects, live scripted properties, entries of
 * the temporary folder) and turns each kind of difference found at its end into a test failure.
 * LeftBehind changes nothing and measures against the members OnTestStart filled, so its answer
 * means something only after a start event.
 */
#include "ktest/KLeakCheck.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "ktest/KFileTesting.h"
#include "ktest/KScriptedProperty.h"
#include "ruvoproperties/KLiveObjects.h"

namespace ktest {

LeakCheck::LeakCheck(std::string tempFolder) : m_tempFolder(std::move(tempFolder)) {}

void LeakCheck::OnTestStart(const ::testing::TestInfo&) {
  // Each test gets a new baseline, so what an earlier test left behind is not charged to the next
  // one.
  m_liveObjectsAtStart = Kestrune::KLivePropertyObjects();
  m_liveScriptedAtStart = KScriptedProperty::Live();
  m_tempEntriesAtStart = FolderEntries(m_tempFolder);
}

void LeakCheck::OnTestEnd(const ::testing::TestInfo&) {
  // End events reach the listeners appended last first, so this failure is counted before the result is
  // printed.
  for (const std::string& line : LeftBehind()) ADD_FAILURE() << line;
}

std::vector<std::string> LeakCheck::LeftBehind() const {
  std::vector<std::string> lines;
  const std::int64_t objects = Kestrune::KLivePropertyObjects() - m_liveObjectsAtStart;
  if (objects != 0)
    lines.push_back("property objects or vaults leaked: " + std::to_string(objects) +
                    " more alive than when the test started");
  const int scripted = KScriptedProperty::Live() - m_liveScriptedAtStart;
  if (scripted != 0)
    lines.push_back("scripted properties leaked: " + std::to_string(scripted) +
                    " more alive than when the test started");
  const std::vector<std::string> entries = FolderEntries(m_tempFolder);
  std::vector<std::string> added;
  // Both lists must be sorted for set_difference; FolderEntries sorts them. Entries that vanished
  // are ignored: {a, b} at the start and {b, c} at the end report only c.
  std::set_difference(entries.begin(), entries.end(), m_tempEntriesAtStart.begin(),
                      m_tempEntriesAtStart.end(), std::back_inserter(added));
  if (!added.empty()) {
    std::string line = "left in the temporary folder " + m_tempFolder + ":";
    for (const std::string& entry : added) line += " " + entry;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace ktest
