// The host foundation library: strings, files, streams and the object lock.
#pragma once

#include "KFiles.h"
#include "KObjectLock.h"
#include "KStreams.h"
#include "KStrings.h"
#include "mirelcore/mirelcore.h"
