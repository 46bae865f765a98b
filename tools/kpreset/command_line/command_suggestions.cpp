// Levenshtein distance with transpositions counted as one edit, as people mistype.
#include "command_line/command_suggestions.h"

#include <algorithm>

#include "text/affixes.h"

namespace kpreset {
namespace {

std::size_t EditDistance(const std::string& a, const std::string& b) {
  // d[i][j] is the number of edits between the first i characters of `a` and the first j of `b`.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // Swapped neighbours cost one edit: for "shwo" and "show", d[4][4] is d[2][2] + 1 = 1, not
      // 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string NearestName(const std::string& word, const std::vector<std::string>& names) {
  // An empty word is a prefix of every name and would otherwise return the first.
  if (word.empty()) return {};
  std::string nearest;
  // One above the largest accepted distance, as the test below is strict: 2 edits up to 8
  // characters, 3 from 9. Among equally near names the first wins.
  std::size_t best = std::max<std::size_t>(2, word.size() / 3) + 1;
  for (const auto& name : names) {
    if (StartsWith(name, word)) return name;
    const std::size_t distance = EditDistance(word, name);
    if (distance < best) {
      best = distance;
      nearest = name;
    }
  }
  return nearest;
}

std::string DidYouMean(const std::string& nearest) {
  return nearest.empty() ? std::string() : "; did you mean \"" + nearest + "\"?";
}

}  // namespace kpreset
