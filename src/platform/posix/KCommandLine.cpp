// POSIX programs get their arguments as the bytes they were given.
#include "platform/KCommandLine.h"

namespace Kestrune {

KCommandLine::KCommandLine(int argc, char** argv) : m_arguments(argv, argv + argc) {
  for (std::string& argument : m_arguments) m_pointers.push_back(&argument[0]);
  m_pointers.push_back(nullptr);
}

void KPrepareStandardStreams() {}

}  // namespace Kestrune
