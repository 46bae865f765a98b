// File deletion, permissions and C file streams on UTF-16 paths, through the C run-time's wide functions.
#include "KFiles.h"

#include <io.h>
#include <sys/stat.h>

#include <cwchar>

#include "KStrings.h"

namespace ruvo {

std::string KNativePath(const char16_t* path) {
  std::string native;
  // UTF-8, as the programs here take their arguments; a lone surrogate gives the empty path.
  if (Kestrune::Failed(KUTF16ToUTF8(path, native))) native.clear();
  return native;
}

Kestrune::KResult RuvoDeleteFile(const char16_t* path) noexcept {
  if (path == nullptr) return Kestrune::ErrorInvalidPointer;
  // Clean-up runs while allocation failures unwind: a short path needs no copy at all.
  try {
    const std::wstring wide = KWin32Path(path);
    if (wide.empty() || ::_wunlink(wide.c_str()) != 0) return Kestrune::ErrorFailure;
  } catch (...) {
    return Kestrune::ErrorFailure;
  }
  return Kestrune::ResultOk;
}

std::FILE* OpenAsCFile(const char16_t* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  const std::wstring wide = KWin32Path(path);
  std::wstring wideMode;
  for (const char* m = mode; *m != '\0'; ++m)
    wideMode += static_cast<wchar_t>(static_cast<unsigned char>(*m));
  if (wide.empty()) return nullptr;
  return ::_wfopen(wide.c_str(), wideMode.c_str());
}

Kestrune::KResult CloseCFile(std::FILE* file) {
  if (file == nullptr) return Kestrune::ErrorInvalidPointer;
  return std::fclose(file) == 0 ? Kestrune::ResultOk : Kestrune::ErrorFailure;
}

int KWChmod(const char16_t* path, int mode) {
  if (path == nullptr) return -1;
  const std::wstring wide = KWin32Path(path);
  if (wide.empty()) return -1;
  // Windows keeps only the owner's write bit, as the read-only attribute.
  return ::_wchmod(wide.c_str(), (mode & 0200) != 0 ? (_S_IREAD | _S_IWRITE) : _S_IREAD) == 0 ? 0 : -1;
}

}  // namespace ruvo
