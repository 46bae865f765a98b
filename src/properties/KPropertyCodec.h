// One property object as one `Property` element, and the data-type names both directions share.
#pragma once

#include <xercesc/dom/DOM.hpp>

#include "KDataType.h"
#include "KResult.h"

namespace Kestrune {

class IKProperty;

/// The `Type` text written for a data-type number; "InValid" for a number without a text of its own.
const char16_t* DataTypeName(KDataType type);

/// The data-type number that reading the whole `Type` text `text` gives (exact, case-sensitive);
/// KDataType_UNKNOWN for any other text.
KDataType DataTypeOfName(const char16_t* text);

/// Fills the new, attribute-less `Property` element `element` from `property` (a plain property or an
/// optional wrapper); where the element hangs is the caller's choice. Returns the result of the last
/// data-text query, ErrorFailure when either argument is null or `property` has no serializer.
KResult WritePropertyElement(IKProperty* property, xercesc::DOMElement* element);

}  // namespace Kestrune
