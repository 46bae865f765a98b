// The name a mistyped word was most likely meant to be, and how a message suggests it.
#pragma once

#include <string>
#include <vector>

namespace kpreset {

/// The name among `names` nearest to `word` by edit distance, when it is near enough to be a typo (or
/// begins with `word`); empty otherwise.
std::string NearestName(const std::string& word, const std::vector<std::string>& names);
/// The suggestion a message ends with, `; did you mean "NEAREST"?`; empty for an empty `nearest`.
std::string DidYouMean(const std::string& nearest);

}  // namespace kpreset
