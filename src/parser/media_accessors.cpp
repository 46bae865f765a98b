// Media streams and their codec names.
#include <string_view>

#include <xercesc/dom/DOM.hpp>

#include "format/KMediaFormat.h"
#include "format/KPresetFormat.h"
#include "parser/CKXercesPresetFileParser.h"
#include "parser/KMediaSearch.h"
#include "support/KDomAccess.h"
#include "support/KGuardedCall.h"
#include "support/KStringOut.h"

using namespace xercesc;

namespace Kestrune {

// Two views of the media: the readers answer from the Media list cached at load, the builders look
// the live elements up in the root's MediaList, which only a document built in this reader provides.

KResult CKXercesPresetFileParser::GetMediaCount(std::uint32_t* count) {
  if (count == nullptr) return ErrorInvalidPointer;
  *count = static_cast<std::uint32_t>(m_mediaList.size());
  return ResultOk;
}

KResult CKXercesPresetFileParser::AddMediaEntries(std::uint32_t number) {
  if (const KResult made = EnsurePresetDocument(); Failed(made)) return made;
  if (Source() != KDocumentSource::Built) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    DOMElement* mediaList = BuiltMediaList(BuiltRoot());
    if (mediaList == nullptr) return ErrorFailure;
    // Gathered aside and added at once: streams left by a call that failed part-way would be taken for
    // the host's own by the next call and by every format and codec setter. The fragment is the document's
    // and goes with it: giving it back can itself run out of memory, after the streams are in place.
    DOMDocumentFragment* streams = m_document->createDocumentFragment();
    for (std::uint32_t i = 0; i < number; ++i) {
      DOMElement* media = CreatePresetElement(m_document, PresetElement::kMedia);
      media->setAttribute(PresetAttribute::kMediaFormat, MediaFormatText::kUnknown);
      streams->appendChild(media);
    }
    mediaList->appendChild(streams);
    return ResultOk;
  });
}

KResult CKXercesPresetFileParser::GetMediaFormat(std::uint32_t index, std::int32_t* kind) {
  if (kind == nullptr) return ErrorInvalidPointer;
  if (index >= m_mediaList.size()) return ErrorBadIndex;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    // Any other text, or none, is no error: the caller's value stays.
    if (const auto named = KindOfFormat(AttributeText(m_mediaList[index], PresetAttribute::kMediaFormat)))
      *kind = *named;
    return ResultOk;
  });
}

KResult CKXercesPresetFileParser::SetMediaFormat(std::uint32_t index, std::int32_t kind) {
  if (const KResult made = EnsurePresetDocument(); Failed(made)) return made;
  if (Source() != KDocumentSource::Built) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    DOMElement* media = FirstBuiltMedia(BuiltRoot());
    for (std::uint32_t i = 0; i < index && media != nullptr; ++i) media = NextBuiltMedia(media);
    if (media == nullptr) return ErrorBadIndex;
    media->setAttribute(PresetAttribute::kMediaFormat, FormatOfKind(kind, MediaFormatText::kUnknown));
    return ResultOk;
  });
}

KResult CKXercesPresetFileParser::GetCodecName(std::int32_t kind, char16_t* buffer, std::uint32_t* length) {
  if (length == nullptr) return ErrorNullArgument;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    const KMediaMatch match = FindCachedMedia(m_mediaList, kind);
    if (match.media == nullptr) return match.result;
    // The CodecInfo follows the Media's PropertyVault, so it is the last element child.
    const XMLCh* name = AttributeText(LastElementChild(match.media), PresetAttribute::kName);
    CopyStringOut(name, buffer, length);
    return ResultOk;
  });
}

KResult CKXercesPresetFileParser::SetCodecName(std::int32_t kind, const char16_t* name) {
  if (name == nullptr || !FileCarries(m_document, name)) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    const KMediaMatch match = FindBuiltMedia(BuiltRoot(), kind);
    if (match.media == nullptr) return match.result;
    DOMElement* codec = CreatePresetElement(m_document, PresetElement::kCodecInfo);
    codec->setAttribute(PresetAttribute::kName, name);
    match.media->appendChild(codec);
    return ResultOk;
  });
}

}  // namespace Kestrune
