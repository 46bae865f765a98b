// A property's byte size is mostly a consequence of its type and value; the JSON form leaves such sizes
// out, so that editing a value needs no second edit.
#pragma once

#include "model/preset_model.h"
#include "ruvoproperties/IKServicesManager.h"

namespace kpreset {

/// Unsets every property size that equals the one the property library computes from the property's
/// type and value, leaving only sizes that say something more.
void OmitDerivedSizes(Preset& preset, Kestrune::IKServicesManager* services);

}  // namespace kpreset
