// The file replacement of the platform this is built for. Both sides have the same public members and
// keep the same promises, each with its own system's means.
#pragma once

#if defined(_WIN32)
#include "platform/windows/KFileReplacement.h"
#else
#include "platform/posix/KFileReplacement.h"
#endif
