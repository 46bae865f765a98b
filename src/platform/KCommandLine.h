// A program's command line and standard streams as kpreset uses them on every platform: UTF-8 arguments,
// bytes written as they are.
#pragma once

#include <string>
#include <vector>

namespace Kestrune {

/// The arguments in UTF-8. On Windows they are read in UTF-16 (GetCommandLineW), since `argv` holds them
/// in the ANSI code page, which cannot spell every file name; elsewhere they are `argv` as it is.
class KCommandLine {
 public:
  KCommandLine(int argc, char** argv);
  int Count() const { return static_cast<int>(m_pointers.size()) - 1; }
  char** Values() { return m_pointers.data(); }

 private:
  std::vector<std::string> m_arguments;
  std::vector<char*> m_pointers;  // into m_arguments, null-terminated as argv is
};

/// Makes the standard streams carry bytes as they are: on Windows binary (no "\r\n" for "\n"), and a
/// console shows UTF-8 output as the text it is. Nothing to do elsewhere.
void KPrepareStandardStreams();

}  // namespace Kestrune
