// The factory and the reader object's identity, counting and start-up.
#include <gtest/gtest.h>

#include "support/KTestReader.h"

using namespace Kestrune;

TEST(ReaderSmoke, BuildsSavesAndLoads) {
  ktest::TempDir dir;
  auto reader = ktest::NewReader();
  ASSERT_EQ(reader->EnsureDocument("x-schema:KestrunePresetSchema.xml"), ResultOk);
  const std::string xml = ktest::SaveToXml(reader.Get(), dir);
  EXPECT_NE(xml.find("<KestrunePresetFile"), std::string::npos) << xml;
  auto second = ktest::NewReader();
  EXPECT_EQ(ktest::LoadXml(second.Get(), dir, xml), ResultOk);
}
