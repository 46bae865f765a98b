// Loading a preset file and caching its sections.
#include <vector>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "format/KPresetFormat.h"
#include "format/KPresetSections.h"
#include "parser/CKXercesPresetFileParser.h"
#include "support/KGuardedCall.h"
#include "support/KSafeParse.h"
#include "support/KXercesOwned.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// The sections a load caches (KPresetSections.h), found in one preorder walk instead of one deep
// tag-name list each (every list walks the whole tree for its length).
struct KSectionScan {
  DOMElement* sections[KSection_Count] = {};
  std::vector<DOMElement*> media;

  explicit KSectionScan(const DOMElement& root) {
    DOMNode* node = root.getFirstChild();
    while (node != nullptr) {
      if (node->getNodeType() == DOMNode::ELEMENT_NODE) {
        auto* element = static_cast<DOMElement*>(node);
        const XMLCh* tag = element->getTagName();
        if (XMLString::equals(tag, PresetElement::kMedia)) {
          media.push_back(element);
        } else {
          const KPresetSection section = SectionNamed(tag);
          if (section != KSection_Count && sections[section] == nullptr) sections[section] = element;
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
    KXercesOwned<DOMLSParser> parser(KSafeParse::NewParser());
    if (parser == nullptr) return ErrorLoadFailed;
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
    m_header = sections.sections[KSection_Header];
    m_writerPreferences = sections.sections[KSection_WriterPreferences];
    m_mediaList.swap(sections.media);
    m_muxer = sections.sections[KSection_Muxer];
    m_metaData = sections.sections[KSection_MetaData];
    m_preFilters = sections.sections[KSection_PreFilters];
    m_filterSettings = sections.sections[KSection_FilterSettings];
    m_postEncodeCmds = sections.sections[KSection_PostEncodeCmds];
    return ResultOk;
  });
}

}  // namespace Kestrune
