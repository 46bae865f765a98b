// Parts are matched by path; within each ordered list, the parts that keep their relative order are the
// longest run in common, and every other part both sides have is a move.
#include "model/preset_compare.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "model/data_type_names.h"
#include "model/preset_paths.h"

namespace kpreset {
namespace {

const std::string* FieldOf(const PresetPart& part, const std::string& name) {
  for (const auto& [field, value] : part.fields)
    if (field == name) return &value;
  return nullptr;
}

std::optional<std::string> Maybe(const std::string* value) {
  return value != nullptr ? std::optional<std::string>(*value) : std::nullopt;
}

std::string DetailOf(const PresetPart& part) {
  if (part.property == nullptr) return {};
  return *FieldOf(part, "type") + ", ID " + *FieldOf(part, "id");
}

// The items of `order` that keep their relative order: a longest increasing run, found by patience
// sorting in O(n log n).
std::vector<bool> LongestIncreasing(const std::vector<std::size_t>& order) {
  std::vector<std::size_t> tails;  // index into `order` of the smallest tail of each run length
  std::vector<std::size_t> previous(order.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto at =
        std::lower_bound(tails.begin(), tails.end(), order[i],
                         [&](std::size_t tail, std::size_t value) { return order[tail] < value; });
    if (at != tails.begin()) previous[i] = *(at - 1);
    if (at == tails.end()) {
      tails.push_back(i);
    } else {
      *at = i;
    }
  }
  std::vector<bool> kept(order.size(), false);
  for (std::size_t i = tails.empty() ? order.size() : tails.back(); i < order.size(); i = previous[i])
    kept[i] = true;
  return kept;
}

// Lists up to this length choose among the longest runs the one that keeps most items at their own
// position (so reversing three items moves the outer two), in O(n^2).
constexpr std::size_t kPreferInPlaceUpTo = 2000;

std::vector<bool> KeptInOrder(const std::vector<std::size_t>& order, const std::vector<bool>& inPlace) {
  const std::size_t n = order.size();
  if (n > kPreferInPlaceUpTo) return LongestIncreasing(order);
  // A run's score: its length first, then how many of its items stay where they were.
  std::vector<std::size_t> score(n, 0);
  std::vector<std::size_t> previous(n, n);
  std::size_t best = n;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t own = (n + 1) + (inPlace[i] ? 1 : 0);
    score[i] = own;
    for (std::size_t j = 0; j < i; ++j) {
      if (order[j] < order[i] && score[j] + own > score[i]) {
        score[i] = score[j] + own;
        previous[i] = j;
      }
    }
    if (best == n || score[i] > score[best]) best = i;
  }
  std::vector<bool> kept(n, false);
  for (std::size_t i = best; i < n; i = previous[i]) kept[i] = true;
  return kept;
}

// The paths of the parts both sides have in one list but that changed places relative to the others.
std::set<std::string> MovedPaths(const std::vector<PresetPart>& left,
                                 const std::map<std::string, const PresetPart*>& rightByPath) {
  std::map<std::string, std::vector<const PresetPart*>> lists;
  for (const auto& part : left) {
    if (part.list.empty()) continue;
    const auto match = rightByPath.find(part.path);
    if (match != rightByPath.end() && match->second->list == part.list) lists[part.list].push_back(&part);
  }
  std::set<std::string> moved;
  for (const auto& [list, parts] : lists) {
    std::vector<std::size_t> order;
    std::vector<bool> inPlace;
    for (const PresetPart* part : parts) {
      order.push_back(rightByPath.at(part->path)->position);
      inPlace.push_back(order.back() == part->position);
    }
    const std::vector<bool> kept = KeptInOrder(order, inPlace);
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (!kept[i]) moved.insert(parts[i]->path);
  }
  return moved;
}

class Comparison {
 public:
  explicit Comparison(const CompareOptions& options) : m_options(options) {}

  std::vector<Difference> differences;

  void Removed(const PresetPart& part) {
    differences.push_back(
        {part.path, part.value, std::nullopt, DifferenceKind::Removed, part.marker, DetailOf(part)});
  }
  void Added(const PresetPart& part) {
    differences.push_back(
        {part.path, std::nullopt, part.value, DifferenceKind::Added, part.marker, DetailOf(part)});
  }
  void Moved(const PresetPart& a, const PresetPart& b) {
    differences.push_back({a.path,
                           std::to_string(a.position),
                           std::to_string(b.position),
                           DifferenceKind::Moved,
                           a.marker,
                           {}});
  }

  void Both(const PresetPart& a, const PresetPart& b) {
    if (a.value != b.value)
      differences.push_back({a.path, a.value, b.value, DifferenceKind::Changed, a.marker, {}});
    std::vector<std::string> names;
    for (const auto& field : a.fields) names.push_back(field.first);
    for (const auto& field : b.fields)
      if (FieldOf(a, field.first) == nullptr) names.push_back(field.first);
    for (const auto& name : names) {
      const auto before = Maybe(FieldOf(a, name));
      const auto after = Maybe(FieldOf(b, name));
      if (before == after || (name == "size" && SizesFollowData(a, b))) continue;
      const DifferenceKind kind = !before  ? DifferenceKind::Added
                                  : !after ? DifferenceKind::Removed
                                           : DifferenceKind::Changed;
      differences.push_back({a.path + "." + name, before, after, kind, false, {}});
    }
  }

 private:
  bool SizesFollowData(const PresetPart& a, const PresetPart& b) const {
    return m_options.sizeFollowsData && a.property != nullptr && b.property != nullptr &&
           m_options.sizeFollowsData(*a.property) && m_options.sizeFollowsData(*b.property);
  }

  const CompareOptions& m_options;
};

}  // namespace

const char* DifferenceKindName(DifferenceKind kind) {
  switch (kind) {
    case DifferenceKind::Changed:
      return "changed";
    case DifferenceKind::Added:
      return "added";
    case DifferenceKind::Removed:
      return "removed";
    case DifferenceKind::Moved:
      break;
  }
  return "moved";
}

std::vector<Difference> Compare(const Preset& a, const Preset& b, const CompareOptions& options) {
  // The walk hands out editable parts; the copies keep the callers' presets as they are.
  Preset leftPreset = a;
  Preset rightPreset = b;
  const std::vector<PresetPart> left = PartsOf(leftPreset).parts;
  const std::vector<PresetPart> right = PartsOf(rightPreset).parts;

  std::map<std::string, const PresetPart*> leftByPath;
  std::map<std::string, const PresetPart*> rightByPath;
  for (const auto& part : left) leftByPath[part.path] = &part;
  for (const auto& part : right) rightByPath[part.path] = &part;

  // A part only `b` has is listed after the last part before it in `b` that `a` has as well.
  std::map<std::string, std::vector<const PresetPart*>> addedAfter;
  std::vector<const PresetPart*> addedFirst;
  const PresetPart* anchor = nullptr;
  for (const auto& part : right) {
    if (leftByPath.count(part.path) != 0) {
      anchor = &part;
    } else if (anchor == nullptr) {
      addedFirst.push_back(&part);
    } else {
      addedAfter[anchor->path].push_back(&part);
    }
  }

  const std::set<std::string> moved =
      options.ignoreOrder ? std::set<std::string>() : MovedPaths(left, rightByPath);
  Comparison comparison(options);
  for (const PresetPart* part : addedFirst) comparison.Added(*part);
  for (const auto& part : left) {
    const auto match = rightByPath.find(part.path);
    if (match == rightByPath.end()) {
      comparison.Removed(part);
    } else {
      if (moved.count(part.path) != 0) comparison.Moved(part, *match->second);
      comparison.Both(part, *match->second);
    }
    const auto added = addedAfter.find(part.path);
    if (added == addedAfter.end()) continue;
    for (const PresetPart* other : added->second) comparison.Added(*other);
  }
  return std::move(comparison.differences);
}

}  // namespace kpreset
