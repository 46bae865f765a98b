// 8-bit paths are UTF-8 on POSIX systems.
#include "platform/KEightBitPath.h"

#include "ruvofoundation/KStrings.h"

namespace Kestrune {

bool KEightBitPathToUTF16(const char* path, mirel::KWString& out) {
  return ruvo::KUTF8ToUTF16(path, out) == ResultOk;
}

}  // namespace Kestrune
