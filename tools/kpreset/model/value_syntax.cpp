// Mirrors the property classes' value readers; the tests build each form so a change there shows.
#include "model/value_syntax.h"

namespace kpreset {

using namespace Kestrune;

// Types that share the unsigned 32-bit range share one phrase, which the RATIO and EXENUM forms
// also build in, so rewording kUnsigned changes all of these messages.
std::string ValueForm(KDataType type) {
  constexpr const char* kUnsigned = "a whole number from 0 to 4294967295";
  switch (type) {
    case KDataType_BOOL:
      return "0 or 1";
    case KDataType_LONG:
      return "a whole number from -2147483648 to 2147483647";
    case KDataType_DWORD:
    case KDataType_ENUM:
    case KDataType_ENUMLONG:
    case KDataType_GROUP:
      return kUnsigned;
    case KDataType_FLOAT:
      return "a decimal number such as 29.97";
    case KDataType_RATIO:
      return "SELECTION;NUMERATOR:DENOMINATOR such as 0;16:9, each " + std::string(kUnsigned);
    // In 1;0200 the selection is 1 and the digits stand for two bytes, 02 and 00.
    case KDataType_EXENUM:
      return "SELECTION or SELECTION;HEX such as 1;0200: " + std::string(kUnsigned) +
             ", then hexadecimal digits, two per byte";
    case KDataType_CUSTOMDATA:
    case KDataType_UNKNOWN:
      return "hexadecimal digits, two per byte";
    default:
      // A type without a case of its own ends up here without complaint, so a new type with a
      // restricted form needs a case above.
      return {};
  }
}

// RATIO and EXENUM fall to the default because their text can hold more than a single number.
bool IsNumberType(KDataType type) {
  switch (type) {
    case KDataType_BOOL:
    case KDataType_LONG:
    case KDataType_DWORD:
    case KDataType_ENUM:
    case KDataType_ENUMLONG:
    case KDataType_GROUP:
    case KDataType_FLOAT:
      return true;
    default:
      return false;
  }
}

}  // namespace kpreset
