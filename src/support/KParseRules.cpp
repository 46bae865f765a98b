#include "support/KParseRules.h"

#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

using namespace xercesc;

namespace Kestrune {

namespace {

// Not constexpr: the names are data of the Xerces-C library, whose addresses are known only once it
// is loaded.
const KParseSwitch kSwitches[] = {
    {XMLUni::fgDOMNamespaces, XMLUni::fgSAX2CoreNameSpaces, true},
    {XMLUni::fgXercesSchema, XMLUni::fgXercesSchema, true},
    {XMLUni::fgXercesSchemaFullChecking, XMLUni::fgXercesSchemaFullChecking, true},
    {XMLUni::fgDOMDisallowDoctype, nullptr, true},
    {XMLUni::fgXercesDisableDefaultEntityResolution, XMLUni::fgXercesDisableDefaultEntityResolution, true},
    {XMLUni::fgXercesLoadSchema, XMLUni::fgXercesLoadSchema, false},
    {XMLUni::fgXercesLoadExternalDTD, XMLUni::fgXercesLoadExternalDTD, false},
    {XMLUni::fgXercesDoXInclude, nullptr, false},  // a SAX2 reader never includes
};

}  // namespace

const KParseSwitch* KParseSwitches::begin() const { return kSwitches; }
const KParseSwitch* KParseSwitches::end() const { return kSwitches + sizeof kSwitches / sizeof kSwitches[0]; }

bool IsAcceptedXmlVersion(const XMLCh* version) {
  return version == nullptr || *version == 0 || XMLString::equals(version, XMLUni::fgVersion1_0) ||
         XMLString::equals(version, XMLUni::fgVersion1_1);
}

}  // namespace Kestrune
