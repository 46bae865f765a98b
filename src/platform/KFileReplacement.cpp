// The whole-buffer replacement, the same on every side over that side's KFileReplacement.
#include "platform/KFileReplacement.h"

namespace Kestrune {

int KReplaceFile(const std::string& path, const void* data, std::size_t size) {
  KFileReplacement file(path);
  file.Write(data, size);
  file.Commit();
  return file.Error();
}

}  // namespace Kestrune
