// The fixture of the section accessors' tests: a fresh reader in a folder of its own that loads a
// preset with the sections a test gives, inside the element its area needs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ktest/KPresetXml.h"
#include "ktest/KTestReader.h"

namespace ktest {

class SectionReader : public ::testing::Test {
 protected:
  /// What Load is given goes between `open` and `close` ("<Muxer>", "</Muxer>"); empty for root sections.
  SectionReader(std::string open = {}, std::string close = {})
      : m_open(std::move(open)), m_close(std::move(close)) {}

  Kestrune::KResult Load(const std::string& sections) {
    return LoadXml(reader.Get(), dir, PresetXml(m_open + sections + m_close));
  }
  std::string Saved() { return SaveToXml(reader.Get(), dir); }

  TempDir dir;
  KComPtr<Kestrune::CKXercesPresetFileParser> reader = NewReader();

 private:
  std::string m_open;
  std::string m_close;
};

}  // namespace ktest
