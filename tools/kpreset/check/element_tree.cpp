#include "element_tree.h"

#include "text/utf_conversion.h"

namespace kpreset {

const AttributeSeen* ElementNode::Attribute(const char16_t* attribute) const {
  for (const auto& seen : attributes)
    if (SameText(seen.name, attribute)) return &seen;
  return nullptr;
}

}  // namespace kpreset
