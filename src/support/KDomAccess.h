// Small DOM reads and writes shared by the section accessors.
#pragma once

#include <cstdint>

#include <xercesc/dom/DOM.hpp>

namespace Kestrune {

/// Text of the attribute `name` from `node`'s attribute map; null when it is absent or `node` is null
/// or carries no attributes (text, comments).
const XMLCh* AttributeText(const xercesc::DOMNode* node, const XMLCh* name);

/// The child node at `position` (from 0, every node kind counts), walking siblings; null past the end.
xercesc::DOMNode* ChildAt(const xercesc::DOMNode* parent, std::uint64_t position);

/// A new element for `document`, in the namespace of its root element: the elements of a loaded preset
/// are in the default namespace its root declares, and one added without it would be saved re-declared
/// out of it (xmlns=""). A document built here has no namespace, and its elements get none.
xercesc::DOMElement* CreatePresetElement(xercesc::DOMDocument* document, const XMLCh* name);

/// Sets attribute `name` of `element` to the decimal text of `value` taken as signed 32-bit.
void SetDecimalAttribute(xercesc::DOMElement* element, const XMLCh* name, std::int32_t value);

}  // namespace Kestrune
