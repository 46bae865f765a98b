// File deletion, permissions and C file streams on UTF-16 paths.
#include "KFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "KNativeText.h"
#include "KStrings.h"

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
  // Deleting is what clean-up does, often while an allocation failure unwinds: the 8-bit path is built
  // on the stack. A path longer than PATH_MAX names no file anyway.
  char native[PATH_MAX];
  if (!UTF16ToUTF8Into(path, native, sizeof native) || ::unlink(native) != 0) return Kestrune::ErrorFailure;
  return Kestrune::ResultOk;
}

std::FILE* OpenAsCFile(const char16_t* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  const std::string native = KNativePath(path);
  if (native.empty()) return nullptr;
  return std::fopen(native.c_str(), mode);
}

Kestrune::KResult CloseCFile(std::FILE* file) {
  if (file == nullptr) return Kestrune::ErrorInvalidPointer;
  return std::fclose(file) == 0 ? Kestrune::ResultOk : Kestrune::ErrorFailure;
}

int KWChmod(const char16_t* path, int mode) {
  if (path == nullptr) return -1;
  const std::string native = KNativePath(path);
  if (native.empty()) return -1;
  return ::chmod(native.c_str(), static_cast<mode_t>(mode) & 07777) == 0 ? 0 : -1;
}

}  // namespace ruvo
