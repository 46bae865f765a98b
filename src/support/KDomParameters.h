// Setting the parameters of a Xerces-C DOM configuration (a parser's or a serializer's).
#pragma once

#include <xercesc/dom/DOMConfiguration.hpp>

namespace Kestrune {

/// A boolean parameter and the value it is to be given.
struct KDomSwitch {
  const XMLCh* name;
  bool value;
};

/// Sets the parameter only where the configuration says it can; returns whether it did. `Value` is
/// bool or const void*, the two forms a configuration takes.
template <class Value>
bool SetIfAccepted(xercesc::DOMConfiguration& config, const XMLCh* name, Value value) {
  if (!config.canSetParameter(name, value)) return false;
  config.setParameter(name, value);
  return true;
}

}  // namespace Kestrune
