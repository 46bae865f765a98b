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

/// The `MediaList` among the children of a built document's `root`, where AddMediaEntries makes every
/// `Media` that document has; null when there is none.
xercesc::DOMElement* BuiltMediaList(const xercesc::DOMElement* root);

/// The first `Media` of a built document, in its BuiltMediaList; null when there is none.
xercesc::DOMElement* FirstBuiltMedia(const xercesc::DOMElement* root);

/// The `Media` after `media` in a built document; null after the last.
xercesc::DOMElement* NextBuiltMedia(const xercesc::DOMElement* media);

/// The builders' search over the `Media` of a document built in this reader, in order. The running kind
/// starts as `kind` and becomes 1 at each "Video", 0 at each "Audio"; the first `Media` at which it
/// equals `kind` matches, so a first `Media` of no recognised kind matches any request. No root:
/// ErrorFailure; no `Media` or no match: ErrorBadIndex.
KMediaMatch FindBuiltMedia(xercesc::DOMElement* root, std::int32_t kind);

/// The readers' search over the Media list cached at load. Entries without `MediaFormat` are passed over;
/// reaching the requested kind on an entry of any other text fails. Empty list, that failure or no
/// match: ErrorFailure.
KMediaMatch FindCachedMedia(const std::vector<xercesc::DOMElement*>& mediaList, std::int32_t kind);

/// The codec entry of a media kind among a `Target`'s element children after its vault (the first). The
/// running kind starts as `kind` and follows each "Video" or "Audio"; entries without `MediaFormat` are
/// passed over, and an entry of another text can match. Null when none does.
xercesc::DOMElement* FindTargetCodec(const xercesc::DOMNode* target, std::int32_t kind);

}  // namespace Kestrune
