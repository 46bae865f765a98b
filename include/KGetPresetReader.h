// The plug-in's one factory.
#pragma once

#include "IKPresetFileParser.h"
#include "KExport.h"

/// Creates a new reader with one reference owned by the caller. `servicesManager` may be null.
extern "C" KXML_EXPORT Kestrune::KResult KGetPresetReader(Kestrune::IKPresetFileParser** out,
                                                          Kestrune::IKServicesManager* servicesManager);
