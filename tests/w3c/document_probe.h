// What the reader and kpreset check each make of one document.
#pragma once

#include <string>

#include "KResult.h"

namespace w3c {

struct DocumentVerdict {
  Kestrune::KResult load = Kestrune::ErrorFailure;        ///< LoadPresetFile through the factory's reader
  Kestrune::KResult bufferLoad = Kestrune::ErrorFailure;  ///< LoadPresetFromBuffer of the same bytes
  bool bufferLoaded = false;  ///< the bytes are whole UTF-16 units, so a buffer can hold them
  bool domParses = false;     ///< the reader's DOM parse alone (KSafeParse), before its root rule
  bool saxParses = false;     ///< check's SAX parse alone (KSafeSaxParse), before its root rule
  std::string saxFault;       ///< why the SAX parse stopped, in ASCII
  int checkExit = -1;         ///< `kpreset check FILE`
  /// check's findings are one error saying the file does not parse or load, at a line and column
  bool checkRefusesInPlace = false;
};

/// Loads, parses and checks the file `path` (ASCII); `kpreset` is the tool to run. Callable from many
/// threads at once, once the XML library is started.
DocumentVerdict ProbeDocument(const std::string& path, const std::string& kpreset);

}  // namespace w3c
