// The names a replacement's new file takes beside its target, the same on every side.
#pragma once

#include <string>

namespace Kestrune {

/// How many names the new files of one target may take at once: as many saves of one target may run side
/// by side. A save finds what a killed one left by trying these names, never by listing the folder, so
/// its cost does not grow with the folder.
constexpr int kNewFileNames = 16;

/// The `index`th name of the new files of `target` (a name in the folder, in the 8-bit form: UTF-8 on
/// Windows): ".kpreset-<hash of the target's name>-<index>", at most 32 bytes whatever the target's name.
std::string NewFileName(const std::string& target, int index);

}  // namespace Kestrune
