// The project's one mapping of exceptions to result codes, shared with the plug-in.
#pragma once

#include "../../../src/parser/KGuardedCall.h"
