// Every entry below a folder, for a search that names them to the user: through the platform's own means,
// so that entries at any depth are reached (past MAX_PATH on Windows, where the C run-time's folder
// functions stop).
#pragma once

#include <functional>
#include <string>

#include "platform/KFileKind.h"

namespace Kestrune {

/// An entry met by KWalkFolder.
struct KFolderEntry {
  std::string path;                    ///< below the folder as given, joined with the system's separator
  KFileKind kind = KFileKind::kOther;  ///< kFolder for a folder that is no link; else what it names
  bool danglingLink = false;           ///< a link to nothing (kind kMissing)
  int enterError = 0;                  ///< a folder that may not be entered: EACCES, and it is not walked
};

/// Walks every folder below `folder` (UTF-8 on Windows), links to folders not followed. Each folder is
/// visited, and each other entry whose name `wanted` takes (only those are looked at further). 0, or the
/// errno value of a listing or look that failed, which ends the walk.
int KWalkFolder(const std::string& folder, const std::function<bool(const std::string& name)>& wanted,
                const std::function<void(const KFolderEntry&)>& visit);

}  // namespace Kestrune
