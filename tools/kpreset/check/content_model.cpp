// Content models of XDR element types: a sequence of children with occurrences, any order, or one of.
// Every element type appears at most once in a model of this schema, so a greedy match is exact.
#include <map>

#include "check_rules.h"

namespace kpreset {
namespace {

// A negative maxOccurs means no upper limit. Limits 1 and 1 read "1", 0 and 1 read "0 to 1", 1 and
// -1 read "1 to any number".
std::string Occurrences(const ChildRule& rule) {
  const std::string most = rule.maxOccurs < 0 ? "any number" : std::to_string(rule.maxOccurs);
  return rule.minOccurs == rule.maxOccurs ? std::to_string(rule.minOccurs)
                                          : std::to_string(rule.minOccurs) + " to " + most;
}

// `from` must point into `children`, because its index comes from the pointer difference. The
// search starts at that child itself.
bool ComesLater(const std::string& element, const std::vector<ChildSeen>& children, const ChildSeen* from) {
  for (auto it = children.begin() + (from - children.data()); it != children.end(); ++it)
    if (it->name == element) return true;
  return false;
}

// Checks the children of one element, with one method for each order a model can have. TooMany and
// Missing choose between an error and a known deviation, so the order methods need not know about
// the library's habits.
class ContentCheck {
 public:
  ContentCheck(TreeText parent, Position at, FindingList& out) : m_parent(parent), m_at(at), m_out(out) {}

  // Called for each child past the limit, so three children where one is allowed give two
  // findings, at the second and the third.
  void TooMany(const ChildRule& rule, Position at) {
    if (IsRepeatedByLibrary(rule.element, m_parent)) {
      m_out.Deviation(
          at, Rule::kRepeatedByLibrary,
          "a further " + rule.element + " in " + m_parent + ": the schema allows " + Occurrences(rule) +
              "; the library appends one on every call and the reader uses the first (known deviation)");
    } else {
      m_out.Error(
          at, Rule::kTooMany,
          "too many " + rule.element + " in " + m_parent + ": the schema allows " + Occurrences(rule));
    }
  }

  // Called once for each declared child that falls short, however many are lacking; the message
  // gives the required occurrences.
  void Missing(const ChildRule& rule, Position at) {
    if (IsBuiltWithoutChildren(m_parent)) {
      m_out.Deviation(at, Rule::kBuiltWithoutChildren,
                      m_parent + " without its " + rule.element +
                          ": streams are built without children, which later calls add (known deviation)");
    } else {
      m_out.Error(at, Rule::kMissingChild,
                  m_parent + " lacks " + rule.element + " (the schema requires " + Occurrences(rule) + ")");
    }
  }

  // Moves through the model alongside the children: `current` is the entry reached and `count` how
  // many of it have been seen. `current` never goes back, so a child of an earlier entry is out of
  // order.
  void Sequence(const ElementRule& rule, const std::vector<ChildSeen>& children) {
    std::size_t current = 0;
    int count = 0;
    for (const auto& child : children) {
      std::size_t index = 0;
      while (index < rule.children.size() && rule.children[index].element != child.name) ++index;
      // Neither an unknown child nor one out of order moves `current` or `count`, so a single
      // stray does not set off findings about the children after it.
      if (index == rule.children.size()) {
        m_out.Error(child.at, Rule::kChildNotAllowed, child.name + " is not allowed in " + m_parent);
        continue;
      }
      if (index < current) {
        m_out.Error(child.at, Rule::kChildOrder,
                    child.name + " is out of order in " + m_parent + ": the schema puts it before " +
                        rule.children[current].element);
        continue;
      }
      if (index > current) {
        // For a model A, B with A required, the children B, A skip A at B. Since A comes later,
        // nothing is reported here, and A itself then gets the child-order error. With B alone, A
        // is reported missing at B.
        for (std::size_t skipped = current; skipped < index; ++skipped) {
          // Only the entry being left can have been counted; those jumped over have none.
          const int seen = skipped == current ? count : 0;
          // One that comes later is out of order, which is reported where it comes.
          if (seen < rule.children[skipped].minOccurs &&
              !ComesLater(rule.children[skipped].element, children, &child))
            Missing(rule.children[skipped], child.at);
        }
        current = index;
        count = 0;
      }
      ++count;
      const ChildRule& match = rule.children[current];
      if (match.maxOccurs >= 0 && count > match.maxOccurs) TooMany(match, child.at);
    }
    // Entries before `current` were settled when they were passed. With no children at all this
    // starts at the first entry and reports each required one, placed at the parent because there
    // is no child to point to.
    for (std::size_t rest = current; rest < rule.children.size(); ++rest) {
      const int seen = rest == current ? count : 0;
      if (seen < rule.children[rest].minOccurs) Missing(rule.children[rest], m_at);
    }
  }

  void AnyOrder(const ElementRule& rule, const std::vector<ChildSeen>& children) {
    // The transparent comparison lets find take a child's name without building a std::string,
    // which is made only when a name is first entered.
    std::map<std::string, int, std::less<>> counts;
    for (const auto& child : children) {
      const ChildRule* match = rule.Child(child.name);
      if (match == nullptr) {
        m_out.Error(child.at, Rule::kChildNotAllowed, child.name + " is not allowed in " + m_parent);
        continue;
      }
      auto count = counts.find(child.name);
      if (count == counts.end()) count = counts.emplace(std::string(child.name), 0).first;
      if (match->maxOccurs >= 0 && ++count->second > match->maxOccurs) TooMany(*match, child.at);
    }
    for (const auto& child : rule.children)
      if (counts[child.element] < child.minOccurs) Missing(child, m_at);
  }

  void OneOf(const ElementRule& rule, const std::vector<ChildSeen>& children) {
    for (const auto& child : children)
      if (rule.Child(child.name) == nullptr)
        m_out.Error(child.at, Rule::kChildNotAllowed, child.name + " is not allowed in " + m_parent);
    // Undeclared children count here too: a single undeclared child gives only the error above,
    // while two give both kinds. An empty element is reported here alone.
    if (children.size() != 1)
      m_out.Error(m_at, Rule::kOneOf, m_parent + " must hold exactly one of its declared children");
  }

 private:
  TreeText m_parent;
  Position m_at;
  FindingList& m_out;
};

}  // namespace

void CheckContent(const ElementRule& rule, TreeText parent, const std::vector<ChildSeen>& children,
                  Position at, FindingList& out) {
  // These elements have no model to match, so each child is an error and nothing can be missing.
  if (rule.content == Content::Empty || rule.content == Content::TextOnly) {
    for (const auto& child : children)
      out.Error(child.at, Rule::kChildNotAllowed,
                child.name + " is not allowed in " + parent + ", which holds no elements");
    return;
  }
  ContentCheck check(parent, at, out);
  switch (rule.order) {
    case Order::Seq:
      check.Sequence(rule, children);
      break;
    case Order::Many:
      check.AnyOrder(rule, children);
      break;
    case Order::One:
      check.OneOf(rule, children);
      break;
  }
}

}  // namespace kpreset
