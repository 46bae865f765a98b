// Loading a preset file and caching its sections.
#include <vector>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "format/KPresetFormat.h"
#include "parser/CKXercesPresetFileParser.h"
#include "support/KDomParameters.h"
#include "support/KGuardedCall.h"
#include "support/KSafeParse.h"
#include "support/KXercesOwned.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// What a load asks of the parser besides the safe-parsing settings; a parser that cannot do one of them
// loads nothing.
const KDomSwitch kLoadSettings[] = {
    {XMLUni::fgDOMNamespaces, true},
    {XMLUni::fgXercesSchema, true},
    {XMLUni::fgXercesSchemaFullChecking, true},
};

// The sections a load caches, found in one preorder walk instead of one deep tag-name list each (every
// list walks the whole tree for its length): the first element of each name anywhere under the root, and
// every Media in document order, exactly as getElementsByTagName gives them.
struct KSectionScan {
  DOMElement* header = nullptr;
  DOMElement* writerPreferences = nullptr;
  DOMElement* muxer = nullptr;
  DOMElement* metaData = nullptr;
  DOMElement* preFilters = nullptr;
  DOMElement* filterSettings = nullptr;
  DOMElement* postEncodeCmds = nullptr;
  std::vector<DOMElement*> media;

  explicit KSectionScan(const DOMElement& root) {
    const struct {
      const XMLCh* name;
      DOMElement** slot;
    } firsts[] = {{PresetElement::kHeader, &header},
                  {PresetElement::kWriterPreferences, &writerPreferences},
                  {PresetElement::kMuxer, &muxer},
                  {PresetElement::kMetaData, &metaData},
                  {PresetElement::kPreFilters, &preFilters},
                  {PresetElement::kFilterSettings, &filterSettings},
                  {PresetElement::kPostEncodeCmds, &postEncodeCmds}};
    DOMNode* node = root.getFirstChild();
    while (node != nullptr) {
      if (node->getNodeType() == DOMNode::ELEMENT_NODE) {
        auto* element = static_cast<DOMElement*>(node);
        const XMLCh* tag = element->getTagName();
        if (XMLString::equals(tag, PresetElement::kMedia)) {
          media.push_back(element);
        } else {
          for (const auto& first : firsts)
            if (*first.slot == nullptr && XMLString::equals(tag, first.name)) *first.slot = element;
        }
      }
      if (DOMNode* child = node->getFirstChild()) {
        node = child;
        continue;
      }
      while (node != &root && node->getNextSibling() == nullptr) node = node->getParentNode();
      node = node == &root ? nullptr : node->getNextSibling();
    }
  }
};

}  // namespace

KResult CKXercesPresetFileParser::LoadPresetFile(const char16_t* path) {
  if (!EnsureImplementation()) return ErrorFailure;
  if (path == nullptr) return ErrorLoadFailed;
  return LoadParsed(path, nullptr);
}

KResult CKXercesPresetFileParser::LoadParsed(const char16_t* path, InputSource* memory) {
  // A load replaces what the reader held: an earlier parser or built document is not kept alive, and
  // the Media list starts empty.
  ReleaseDocument();
  return GuardedCall(ErrorLoadFailed, [&]() -> KResult {
    auto* ls = static_cast<DOMImplementationLS*>(m_implementation);
    KXercesOwned<DOMLSParser> parser(ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr,
                                                        XMLPlatformUtils::fgMemoryManager, nullptr));
    DOMConfiguration* config = parser->getDomConfig();
    for (const KDomSwitch& setting : kLoadSettings)
      if (!SetIfAccepted(*config, setting.name, setting.value)) return ErrorLoadFailed;

    DOMDocument* document = nullptr;
    {
      KSafeParse parse(*parser);
      const KResult parsed =
          memory != nullptr ? parse.Parse(*memory, &document) : parse.Parse(path, &document);
      if (parsed != ResultOk) return ErrorLoadFailed;
    }
    // Any other document would open as a preset with nothing in it, every getter answering "not found".
    const DOMElement* root = document->getDocumentElement();
    if (root == nullptr || !XMLString::equals(root->getTagName(), PresetElement::kRoot))
      return ErrorLoadFailed;

    // Everything is looked up before the reader takes it over, so a failure leaves no half-cached state.
    KSectionScan sections(*root);

    m_parser = std::move(parser);
    m_document = document;  // belongs to the parser
    m_header = sections.header;
    m_writerPreferences = sections.writerPreferences;
    m_mediaList.swap(sections.media);
    m_muxer = sections.muxer;
    m_metaData = sections.metaData;
    m_preFilters = sections.preFilters;
    m_filterSettings = sections.filterSettings;
    m_postEncodeCmds = sections.postEncodeCmds;
    return ResultOk;
  });
}

}  // namespace Kestrune
