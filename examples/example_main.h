// The entry point of the example hosts: the one path they take, in UTF-16 as the interface takes paths.
// Windows gives the arguments in UTF-16 to wmain (argv would hold them in the ANSI code page, which
// cannot spell every file name); other systems give UTF-8 bytes to main. Each host defines these two.
#pragma once

#include <cstdio>

#include "mirelcore/mirelcore.h"
#include "ruvofoundation/KStrings.h"

/// The host's work on the path it was given; its exit status.
int RunExample(const char16_t* path);
/// The usage line, for a command line that is not one path.
extern const char kExampleUsage[];

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "%s\n", kExampleUsage);
    return 2;
  }
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");
  return RunExample(reinterpret_cast<const char16_t*>(argv[1]));
}
#else
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "%s\n", kExampleUsage);
    return 2;
  }
  mirel::KWString path;
  if (ruvo::KUTF8ToUTF16(argv[1], path) != Kestrune::ResultOk) {
    std::fprintf(stderr, "%s: not UTF-8\n", argv[1]);
    return 2;
  }
  return RunExample(path.c_str());
}
#endif
