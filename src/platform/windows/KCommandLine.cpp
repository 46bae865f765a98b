// Windows programs read their arguments in UTF-16; the standard streams carry bytes unchanged.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "platform/KCommandLine.h"
#include "ruvofoundation/KStrings.h"

namespace Kestrune {

KCommandLine::KCommandLine(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide != nullptr) {
    for (int i = 0; i < count; ++i) {
      std::string argument;
      // A lone surrogate has no UTF-8 form; the argument is then taken as the C run-time gave it.
      if (ruvo::KUTF16ToUTF8(reinterpret_cast<const char16_t*>(wide[i]), argument) != ResultOk)
        argument = i < argc ? argv[i] : "";
      m_arguments.push_back(std::move(argument));
    }
    ::LocalFree(wide);
  } else {
    m_arguments.assign(argv, argv + argc);
  }
  for (std::string& argument : m_arguments) m_pointers.push_back(&argument[0]);
  m_pointers.push_back(nullptr);
}

void KPrepareStandardStreams() {
  for (FILE* stream : {stdin, stdout, stderr}) (void)::_setmode(::_fileno(stream), _O_BINARY);
  // A console shows the UTF-8 the tool writes; a pipe or a file gets the bytes anyway.
  (void)::SetConsoleOutputCP(CP_UTF8);
}

}  // namespace Kestrune
