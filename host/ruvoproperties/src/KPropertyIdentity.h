// The one QueryInterface of every property class.
#pragma once

#include "IKProperty.h"
#include "IKPropertyPresetInfo.h"
#include "IKPropertySerializer.h"

namespace Kestrune::property_identity {

/// Answers IKUnknown, IKProperty and `typeIid` with `main`, IKPropertySerializer with `serializer` and
/// IKPropertyPresetInfo with `presetInfo`, adding one reference through `main`; anything else gives
/// InfoNoInterface with a null `*out`. ErrorInvalidPointer for a null `out`.
KResult Answer(const _KGUID& iid, void** out, IKProperty* main, const _KGUID& typeIid,
               IKPropertySerializer* serializer, IKPropertyPresetInfo* presetInfo);

}  // namespace Kestrune::property_identity
