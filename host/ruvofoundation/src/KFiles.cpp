// File deletion, permissions and C file streams on UTF-16 paths: the checks every side shares, the
// system's calls the side's (KSystemFiles.h).
#include "KFiles.h"

#include "KStrings.h"
#include "KSystemFiles.h"

namespace ruvo {

std::string KNativePath(const char16_t* path) {
  std::string native;
  // A path with a lone surrogate has no UTF-8 form; the empty result makes every use of it fail
  // instead of reaching some other file.
  if (Kestrune::Failed(KUTF16ToUTF8(path, native))) native.clear();
  return native;
}

Kestrune::KResult RuvoDeleteFile(const char16_t* path) noexcept {
  if (path == nullptr) return Kestrune::ErrorInvalidPointer;
  return SystemDeleteFile(path) ? Kestrune::ResultOk : Kestrune::ErrorFailure;
}

std::FILE* OpenAsCFile(const char16_t* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  return SystemOpenCFile(path, mode);
}

Kestrune::KResult CloseCFile(std::FILE* file) {
  if (file == nullptr) return Kestrune::ErrorInvalidPointer;
  return std::fclose(file) == 0 ? Kestrune::ResultOk : Kestrune::ErrorFailure;
}

int KWChmod(const char16_t* path, int mode) {
  if (path == nullptr) return -1;
  return SystemChmod(path, mode) ? 0 : -1;
}

}  // namespace ruvo
