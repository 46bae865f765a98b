/// \file
/// Everything a host needs to use the preset reader plug-in: its interfaces and records, and the host
/// property library's vault and property interface, complete, since a host reads the vaults a reader
/// hands out and deletes them.
#pragma once

#include "IKOptionalProperty.h"
#include "IKPresetFileParser.h"
#include "IKPresetFileParser2.h"
#include "IKPresetFileParser3.h"
#include "IKPresetFileParser4.h"
#include "IKPresetSink.h"
#include "IKPropertySerializer.h"
#include "IKUnknown.h"
#include "KComPtr.h"
#include "KCropRect.h"
#include "KCustomData.h"
#include "KDataType.h"
#include "KGUID.h"
#include "KGetPresetReader.h"
#include "KResult.h"
#include "KResultText.h"
#include "ruvoproperties/CKPropertyVault.h"
#include "ruvoproperties/IKProperty.h"
#include "ruvoproperties/IKServicesManager.h"
