// The two running-media-kind searches. They differ on purpose: stored presets and hosts rely on the
// builders matching an unclassified first Media and on the readers refusing one.
#include "parser/KMediaSearch.h"

#include <optional>
#include <string_view>

#include "format/KMediaFormat.h"
#include "format/KPresetFormat.h"
#include "support/KDomAccess.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// Elements of a built document have no namespace: their tag name is the name.
bool IsElementNamed(const DOMNode* node, std::u16string_view name) {
  return node->getNodeType() == DOMNode::ELEMENT_NODE && name == node->getNodeName();
}

DOMElement* MediaAtOrAfter(DOMNode* node) {
  while (node != nullptr && !IsElementNamed(node, PresetElement::kMedia)) node = node->getNextSibling();
  return static_cast<DOMElement*>(node);
}

}  // namespace

DOMElement* BuiltMediaList(const DOMElement* root) {
  DOMNode* list = root->getFirstChild();
  while (list != nullptr && !IsElementNamed(list, PresetElement::kMediaList)) list = list->getNextSibling();
  return static_cast<DOMElement*>(list);
}

DOMElement* FirstBuiltMedia(const DOMElement* root) {
  const DOMElement* list = BuiltMediaList(root);
  return list != nullptr ? MediaAtOrAfter(list->getFirstChild()) : nullptr;
}

DOMElement* NextBuiltMedia(const DOMElement* media) { return MediaAtOrAfter(media->getNextSibling()); }

KMediaMatch FindBuiltMedia(DOMElement* root, std::int32_t kind) {
  if (root == nullptr) return {nullptr, ErrorFailure};
  // Only the MediaList's children: a search of the whole tree would walk every vault built so far.
  std::int32_t running = kind;
  for (DOMElement* element = FirstBuiltMedia(root); element != nullptr; element = NextBuiltMedia(element)) {
    if (const auto named = KindOfFormat(AttributeText(element, PresetAttribute::kMediaFormat)))
      running = *named;
    if (running == kind) return {element, ResultOk};
  }
  return {nullptr, ErrorBadIndex};
}

KMediaMatch FindCachedMedia(const std::vector<DOMElement*>& mediaList, std::int32_t kind) {
  std::int32_t running = kind;
  for (DOMElement* element : mediaList) {
    const XMLCh* format = AttributeText(element, PresetAttribute::kMediaFormat);
    if (format == nullptr) continue;
    const std::optional<KMediaKind> named = KindOfFormat(format);
    if (named) running = *named;
    if (running == kind) return named ? KMediaMatch{element, ResultOk} : KMediaMatch{nullptr, ErrorFailure};
  }
  return {nullptr, ErrorFailure};
}

DOMElement* FindTargetCodec(const DOMNode* target, std::int32_t kind) {
  std::int32_t running = kind;
  for (DOMElement* node = NextElementSibling(FirstElementChild(target)); node != nullptr;
       node = NextElementSibling(node)) {
    const XMLCh* format = AttributeText(node, PresetAttribute::kMediaFormat);
    if (format == nullptr) continue;
    if (const auto named = KindOfFormat(format)) running = *named;
    if (running == kind) return node;
  }
  return nullptr;
}

}  // namespace Kestrune
