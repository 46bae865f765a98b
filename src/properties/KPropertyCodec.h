// One property object as one `Property` element.
#pragma once

#include <xercesc/dom/DOM.hpp>

#include "KDataType.h"
#include "KResult.h"

namespace Kestrune {

class IKProperty;
class IKServicesManager;

/// Makes the object for a `Property` element: `type` is the number its `Type` text reads as, `optional`
/// says its `Flags` ask for a switchable property. Returns the object's main pointer with one reference.
using KPropertyMaker = IKProperty* (*)(KDataType type, bool optional, IKServicesManager* services);

/// Reads the `Property` element `node` into a new object from `make` and stores it in `*out`; returns the
/// data load's result. A node that is not an element, lacks `Type`, `Name`, `ID` or `Size`, or has a
/// number that does not parse gives ErrorFailure and makes nothing. May throw (XML or property library).
[[nodiscard]] KResult ReadPropertyElement(const xercesc::DOMNode* node, IKServicesManager* services,
                                          KPropertyMaker make, IKProperty** out);

/// ReadPropertyElement with the property library's class of each type, throwing nothing: whatever is
/// thrown becomes ErrorFailure, and running out of memory ErrorOutOfMemory.
[[nodiscard]] KResult ReadLibraryProperty(const xercesc::DOMNode* node, IKServicesManager* services,
                                          IKProperty** out) noexcept;

/// Fills the new, attribute-less `Property` element `element` from `property` (a plain property or an
/// optional wrapper); where the element hangs is the caller's choice. Returns the result of the last
/// data-text query, ErrorFailure when either argument is null or `property` has no serializer. A name or
/// data text that the element's file cannot carry (FileCarries) leaves the element without attributes:
/// the result is ErrorFailure, and `refused`, when given, is set.
[[nodiscard]] KResult WritePropertyElement(IKProperty* property, xercesc::DOMElement* element,
                                           bool* refused = nullptr);

}  // namespace Kestrune
