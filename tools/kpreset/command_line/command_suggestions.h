// The command a mistyped word was most likely meant to be.
#pragma once

#include <string>
#include <vector>

namespace kpreset {

/// The name among `names` nearest to `word` by edit distance, when it is near enough to be a typo (or
/// begins with `word`); empty otherwise.
std::string NearestName(const std::string& word, const std::vector<std::string>& names);

}  // namespace kpreset
