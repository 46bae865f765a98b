/// \file
/// The plug-in's one factory.
#pragma once

#include "IKPresetFileParser.h"
#include "KExport.h"

/// Creates a new, independent reader with one reference owned by the caller, who releases it.
///
/// `servicesManager` is the host's service registry (IKServicesManager, for instance a CKServicesRegistry).
/// The reader takes a reference of its own on it and hands it to every vault and property object it
/// makes; the first call that brings one looks up the host's "Kest Memory Service" once. It may be null:
/// then no lookup is made, and the reader, its vaults and its properties work without one. Reading and
/// writing presets is the same either way.
/// \return ResultOk with `*out` set; ErrorInvalidPointer for a null `out` (the services manager receives
/// no call); ErrorFailure when the reader cannot be made.
extern "C" KXML_EXPORT Kestrune::KResult KGetPresetReader(Kestrune::IKPresetFileParser** out,
                                                          Kestrune::IKServicesManager* servicesManager);
