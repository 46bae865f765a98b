// Loading a preset file and caching its sections.
#include <vector>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "format/KPresetFormat.h"
#include "parser/CKXercesPresetFileParser.h"
#include "parser/KGuardedCall.h"
#include "parser/KSafeParse.h"
#include "parser/KXercesOwned.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// The first element of that name anywhere under the root: every descendant counts, not only the
// root's own children.
DOMElement* FirstElement(const DOMElement& root, const XMLCh* name) {
  const DOMNodeList* list = root.getElementsByTagName(name);
  return list != nullptr && list->getLength() > 0 ? static_cast<DOMElement*>(list->item(0)) : nullptr;
}

}  // namespace

KResult CKXercesPresetFileParser::LoadPresetFile(const char16_t* path) {
  if (!EnsureImplementation()) return ErrorFailure;
  if (path == nullptr) return ErrorLoadFailed;
  // A load replaces what the reader held: an earlier parser or built document is not kept alive, and
  // the Media list starts empty.
  ReleaseDocument();
  return GuardedCall(ErrorLoadFailed, [&]() -> KResult {
    auto* ls = static_cast<DOMImplementationLS*>(m_implementation);
    KXercesOwned<DOMLSParser> parser(ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr,
                                                        XMLPlatformUtils::fgMemoryManager, nullptr));
    DOMConfiguration* config = parser->getDomConfig();
    config->setParameter(XMLUni::fgDOMNamespaces, true);
    config->setParameter(XMLUni::fgXercesSchema, true);
    config->setParameter(XMLUni::fgXercesSchemaFullChecking, true);

    DOMDocument* document = nullptr;
    {
      KSafeParse parse(*parser);
      if (parse.Parse(path, &document) != ResultOk) return ErrorLoadFailed;
    }
    const DOMElement* root = document->getDocumentElement();
    if (root == nullptr) return ErrorLoadFailed;

    // Everything is looked up before the reader takes it over, so a failure leaves no half-cached state.
    DOMElement* header = FirstElement(*root, PresetElement::kHeader);
    DOMElement* writerPreferences = FirstElement(*root, PresetElement::kWriterPreferences);
    std::vector<DOMElement*> media;
    const DOMNodeList* mediaElements = root->getElementsByTagName(PresetElement::kMedia);
    for (XMLSize_t i = 0, count = mediaElements->getLength(); i < count; ++i)
      media.push_back(static_cast<DOMElement*>(mediaElements->item(i)));
    DOMElement* muxer = FirstElement(*root, PresetElement::kMuxer);
    DOMElement* metaData = FirstElement(*root, PresetElement::kMetaData);
    DOMElement* preFilters = FirstElement(*root, PresetElement::kPreFilters);
    DOMElement* filterSettings = FirstElement(*root, PresetElement::kFilterSettings);
    DOMElement* postEncodeCmds = FirstElement(*root, PresetElement::kPostEncodeCmds);

    m_parser = parser.release();
    m_document = document;  // belongs to the parser
    m_ownsDocument = false;
    m_root = nullptr;  // a loaded document is read through the cached sections only
    m_header = header;
    m_writerPreferences = writerPreferences;
    m_mediaList.swap(media);
    m_muxer = muxer;
    m_metaData = metaData;
    m_preFilters = preFilters;
    m_filterSettings = filterSettings;
    m_postEncodeCmds = postEncodeCmds;
    return ResultOk;
  });
}

}  // namespace Kestrune
