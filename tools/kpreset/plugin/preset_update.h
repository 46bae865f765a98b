// Edits made in a loaded preset through the setters, so that what they do not touch stays in the file.
#pragma once

#include "IKPresetFileParser4.h"
#include "model/preset_model.h"
#include "ruvoproperties/CKServicesRegistry.h"

namespace kpreset {

/// Changes what `reader` holds, a loaded preset that reads as `original`, into `edited` through the
/// setters: header texts and entries added at the end of the custom list, vaults (each takes the place of
/// the one it replaces), list states. Everything else in the document, layout and comments included,
/// stays as it was. False when a difference has no setter that makes it in place (a text or entry
/// removed, a codec name, a target, metadata or filter settings changed): the reader then holds a part
/// of the edits and is to be dropped. Throws ToolError when a vault of `edited` cannot be made.
bool UpdateInPlace(const Preset& original, const Preset& edited, Kestrune::IKPresetFileParser4& reader,
                   Kestrune::IKServicesManager* services);

}  // namespace kpreset
