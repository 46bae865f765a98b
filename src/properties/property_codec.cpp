// Placeholder: the Property element codec.
#include "parser/CKXercesPresetFileParser.h"

namespace Kestrune {

KResult CKXercesPresetFileParser::CreatePropertyFromElement(xercesc::DOMNode*, IKProperty**) { return ErrorFailure; }

}  // namespace Kestrune
