// Read off the same walk `set` and `diff` use, so a printed path is one `set` finds.
#include "text/path_lines.h"

#include "model/edit_text.h"
#include "model/preset_paths.h"

namespace kpreset {

std::string PathLines(Preset& preset) {
  std::string lines;
  for (const PresetPart& part : PartsOf(preset).parts) {
    if (!part.assign) continue;
    lines += EditPathText(part.path) + "=" + EditValueText(part.value) + "\n";
    if (part.property != nullptr && part.property->switchedOn)
      lines +=
          EditPathText(part.path + ".optional") + "=" + (*part.property->switchedOn ? "on" : "off") + "\n";
  }
  return lines;
}

}  // namespace kpreset
