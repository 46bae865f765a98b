/*
 * Puts names behind folders fixed by macros at compile time, without checking existence.
 */
#include "ktest/KTestPaths.h"

namespace ktest {

std::string DataPath(const std::string& name) { return std::string(KXML_TEST_DATA_DIR) + "/" + name; }
std::string SourcePath(const std::string& relative) { return std::string(KXML_SOURCE_DIR) + "/" + relative; }

}  // namespace ktest
