// Files the tool writes appear whole or not at all.
#pragma once

#include <string>

namespace kpreset {

/// A temporary file beside `destination` that becomes the destination on Commit and is removed otherwise.
class PendingFile {
 public:
  /// Creates the temporary file; throws ToolError when the folder cannot take it.
  explicit PendingFile(std::string destination);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  /// Where to write meanwhile.
  const std::string& path() const { return m_temporary; }
  /// Gives the file the usual permissions and renames it over the destination; throws ToolError.
  void Commit();

 private:
  std::string m_destination;
  std::string m_temporary;
  bool m_committed = false;
};

/// Writes `bytes` to `destination` through a PendingFile.
void WriteFileAtomically(const std::string& destination, const std::string& bytes);
/// The whole content of a file; throws ToolError naming the file and the reason.
std::string ReadWholeFile(const std::string& path);

}  // namespace kpreset
