// Finding the Media element of a media kind, as the codec and media-vault operations do.
#pragma once

#include <cstdint>
#include <vector>

#include <xercesc/dom/DOM.hpp>

#include "KResult.h"

namespace Kestrune {

/// A media search's outcome: `result` is ResultOk with the matched element, or the code that ends the
/// operation with `media` null.
struct KMediaMatch {
  xercesc::DOMElement* media = nullptr;
  KResult result = ErrorFailure;
};

/// The builders' search over every `Media` below `root` at call time. The running kind starts as `kind`
/// and becomes 1 at each "Video", 0 at each "Audio"; the first `Media` at which it equals `kind` matches,
/// so a first `Media` of no recognised kind matches any request. No root: ErrorFailure; no `Media` or no
/// match: ErrorBadIndex.
KMediaMatch FindLiveMedia(xercesc::DOMElement* root, std::int32_t kind);

/// The readers' search over the Media list cached at load. Entries without `MediaFormat` are passed over;
/// reaching the requested kind on an entry of any other text fails. Empty list, that failure or no
/// match: ErrorFailure.
KMediaMatch FindCachedMedia(const std::vector<xercesc::DOMElement*>& mediaList, std::int32_t kind);

}  // namespace Kestrune
