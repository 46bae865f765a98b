// Windows programs read their arguments in UTF-16; the standard streams carry bytes unchanged.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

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

namespace {

// The console's code page belongs to the console, not to the process: it is given back at exit, or the
// user's later programs would write their text in UTF-8 to it.
UINT g_consoleCodePage = 0;

void RestoreConsoleCodePage() {
  (void)std::fflush(nullptr);  // what is still buffered is UTF-8 too
  (void)::SetConsoleOutputCP(g_consoleCodePage);
}

}  // namespace

void KPrepareStandardStreams() {
  for (FILE* stream : {stdin, stdout, stderr}) (void)::_setmode(::_fileno(stream), _O_BINARY);
  // A console shows the UTF-8 the tool writes; a pipe or a file gets the bytes anyway.
  const UINT previous = ::GetConsoleOutputCP();  // 0 without a console
  if (previous == 0 || previous == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8)) return;
  g_consoleCodePage = previous;
  (void)std::atexit(RestoreConsoleCodePage);
}

}  // namespace Kestrune
