// Small DOM reads and writes shared by the section accessors.
#pragma once

#include <cstdint>

#include <xercesc/dom/DOM.hpp>

#include "format/KXmlText.h"

namespace Kestrune {

/// Text of the attribute `name` from `node`'s attribute map; null when it is absent or `node` is null
/// or carries no attributes (text, comments).
const XMLCh* AttributeText(const xercesc::DOMNode* node, const XMLCh* name);

// Lookups by position count element children only: white space, comments, processing instructions,
// CDATA and any other text between elements are layout, never an entry. Each walks sibling links once.

/// The first element child of `parent`; null when there is none or `parent` is null.
xercesc::DOMElement* FirstElementChild(const xercesc::DOMNode* parent);

/// The last element child of `parent`; null when there is none or `parent` is null.
xercesc::DOMElement* LastElementChild(const xercesc::DOMNode* parent);

/// The next element after `node` among its siblings; null when there is none or `node` is null.
xercesc::DOMElement* NextElementSibling(const xercesc::DOMNode* node);

/// The element child at `position` (from 0); null past the end or when `parent` is null.
xercesc::DOMElement* ElementChildAt(const xercesc::DOMNode* parent, std::uint64_t position);

/// How many element children `parent` has; 0 when it is null.
std::uint64_t ElementChildCount(const xercesc::DOMNode* parent);

/// The XML version of the file `node`'s document: 1.1 for a document read from a file declared 1.1,
/// 1.0 for any other and for null (a reader without a document builds a 1.0 one).
KXmlVersion XmlVersionOf(const xercesc::DOMNode* node);

/// Whether the file of `node`'s document keeps `text` exactly (XmlCarries); null text is empty.
bool FileCarries(const xercesc::DOMNode* node, const XMLCh* text);

/// Whether the file of `document` keeps every text it holds: attribute values, character data, comments
/// and processing instructions.
bool FileCarriesEveryText(const xercesc::DOMDocument& document);

/// A new element for `document`, in the namespace of its root element: the elements of a loaded preset
/// are in the default namespace its root declares, and one added without it would be saved re-declared
/// out of it (xmlns=""). A document built here has no namespace, and its elements get none.
xercesc::DOMElement* CreatePresetElement(xercesc::DOMDocument* document, const XMLCh* name);

/// Sets attribute `name` of `element` to the decimal text of `value` taken as signed 32-bit.
void SetDecimalAttribute(xercesc::DOMElement* element, const XMLCh* name, std::int32_t value);

}  // namespace Kestrune
