// The folder walk through std::filesystem, which reaches any entry the system lists.
#include "platform/KFolderWalk.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace Kestrune {

// Walks a folder tree, passing subfolders and the other entries that `wanted` accepts by name to
// `visit`, and returns 0 or the error that ended the walk. Subfolders skip the name test, and
// links to folders are not descended into.
int KWalkFolder(const std::string& folder, const std::function<bool(const std::string& name)>& wanted,
                const std::function<void(const KFolderEntry&)>& visit) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::recursive_directory_iterator it(fs::u8path(folder), fs::directory_options::skip_permission_denied,
                                      error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    KFolderEntry entry;
    entry.path = it->path().u8string();
    std::error_code kind;
    // is_directory follows links, so the second test keeps a linked folder out of this branch.
    if (it->is_directory(kind) && !it->is_symlink(kind)) {
      // The walk passes over a folder it may not enter; the caller is told of it.
      std::error_code denied;
      // Opened only for its error code, since the walk skips such a folder silently.
      fs::directory_iterator(it->path(), denied);
      entry.kind = KFileKind::kFolder;
      if (denied == std::errc::permission_denied) entry.enterError = EACCES;
      visit(entry);
      continue;
    }
    if (!wanted(it->path().filename().u8string())) continue;
    // An error left by these tests does not end the walk: the next successful increment clears it.
    if (it->is_regular_file(error)) {
      entry.kind = KFileKind::kRegular;
    } else if (it->is_fifo(error)) {
      entry.kind = KFileKind::kPipe;
    } else if (it->is_character_file(error)) {
      entry.kind = KFileKind::kCharacter;
    } else if (it->is_block_file(error)) {
      entry.kind = KFileKind::kBlock;
    } else if (it->is_socket(error)) {
      // is_symlink looks at the link itself, exists at its target.
      entry.kind = KFileKind::kSocket;
    } else if (it->is_symlink(error) && !it->exists(error)) {
      entry.kind = KFileKind::kMissing;
      entry.danglingLink = true;
    }
    visit(entry);
  }
  return error ? error.value() : 0;
}

}  // namespace Kestrune
