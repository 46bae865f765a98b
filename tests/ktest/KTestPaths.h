// Where the tests find their fixtures.
#pragma once

#include <string>

namespace ktest {

/// Full path of a file under tests/data.
std::string DataPath(const std::string& name);
/// Full path of a file under the source tree.
std::string SourcePath(const std::string& relative);

}  // namespace ktest
