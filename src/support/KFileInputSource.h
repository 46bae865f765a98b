// A file opened by the platform layer, as the parser's input.
#pragma once

#include <xercesc/sax/InputSource.hpp>

#include "platform/KFileInput.h"

namespace Kestrune {

/// The parser's input from a file already open (KFileInput), so the parser never looks the path up
/// itself: a path of any length is read, and what was checked is what is read. The encoding is found as
/// in any file (byte-order mark, declaration). `file` must outlive the parse; its bytes are read once.
class KFileInputSource : public xercesc::InputSource {
 public:
  KFileInputSource(KFileInput& file, const XMLCh* name);
  xercesc::BinInputStream* makeStream() const override;

 private:
  KFileInput& m_file;
};

}  // namespace Kestrune
