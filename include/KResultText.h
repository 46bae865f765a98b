/// \file
/// Result codes as text for people: the constant's name and a one-line meaning.
#pragma once

#include "KResult.h"

namespace Kestrune {

/// The name and one-line meaning of a result code, for messages shown to people.
/// Header-only: a host gets the same texts whichever build of the plug-in it loads.
struct KResultText {
  /// The constant's name in KResult.h ("ErrorFailure"); "" for a code the plug-in never returns.
  const char* name;
  /// What the code says happened, in lower case without a final stop; never null.
  const char* meaning;

  /// The text of `result`; a code KResult.h does not define gets an empty name and a meaning that
  /// says whether it counts as success.
  static constexpr KResultText Of(KResult result) noexcept {
    switch (result) {
      case ResultOk:
        return {"ResultOk", "success"};
      case InfoNoInterface:
        return {"InfoNoInterface", "the object does not answer that interface identifier"};
      case InfoNotFound:
        return {"InfoNotFound", "the preset holds no such filter setting"};
      case InfoNoMatch:
        return {"InfoNoMatch", "the target holds no codec entry of that media kind"};
      case ErrorInvalidPointer:
        return {"ErrorInvalidPointer", "a required pointer argument is null"};
      case ErrorBadIndex:
        return {"ErrorBadIndex", "the index or media kind names no entry of the preset"};
      case ErrorNullArgument:
        return {"ErrorNullArgument", "a required pointer argument is null"};
      case ErrorFailure:
        return {"ErrorFailure",
                "the operation failed: no document, a missing element, or a value it cannot read or take"};
      case ErrorLoadFailed:
        return {"ErrorLoadFailed", "the file or text is not a preset the reader can parse"};
      case ErrorNotFound:
        return {"ErrorNotFound", "the target holds nothing besides its own property vault"};
      case ErrorFileCreate:
        return {"ErrorFileCreate", "a file the operation needs cannot be created"};
      case ErrorOutOfMemory:
        return {"ErrorOutOfMemory", "out of memory"};
      default:
        break;
    }
    return {"", Succeeded(result) ? "an unknown informational code" : "an unknown failure code"};
  }
};

}  // namespace Kestrune
