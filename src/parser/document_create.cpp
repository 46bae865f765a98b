// The preset skeleton a new document starts from, and giving a document up.
#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "KStrings.h"
#include "format/KPresetFormat.h"
#include "parser/CKXercesPresetFileParser.h"
#include "support/KGuardedCall.h"
#include "support/KXercesOwned.h"

using namespace xercesc;

namespace Kestrune {

namespace {

DOMElement* AppendElement(DOMDocument& document, DOMNode& parent, const XMLCh* name) {
  return static_cast<DOMElement*>(parent.appendChild(document.createElement(name)));
}

}  // namespace

void CKXercesPresetFileParser::ReleaseDocument() {
  if (m_parser != nullptr) {
    m_parser->release();  // also frees the document it parsed
    m_parser = nullptr;
  }
  if (m_ownsDocument && m_document != nullptr) m_document->release();
  m_document = nullptr;
  m_ownsDocument = false;
  m_root = m_header = m_writerPreferences = m_muxer = nullptr;
  m_metaData = m_preFilters = m_filterSettings = m_postEncodeCmds = nullptr;
  m_mediaList.clear();
}

KResult CKXercesPresetFileParser::EnsureDocument(const char* namespaceValue) {
  if (m_document != nullptr) return ResultOk;
  if (!EnsureImplementation()) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    // Built aside and taken over only when complete, so a failure half-way leaves no document behind.
    KXercesOwned<DOMDocument> document(m_implementation->createDocument(XMLPlatformUtils::fgMemoryManager));
    if (document == nullptr) return ErrorFailure;
    document->setStrictErrorChecking(true);
    document->appendChild(document->createProcessingInstruction(kDeclarationTarget, kDeclarationData));
    DOMElement* root = AppendElement(*document, *document, PresetElement::kRoot);
    root->setAttribute(PresetAttribute::kNamespace, ruvo::KAsciiToUTF16(namespaceValue).c_str());
    DOMElement* header = AppendElement(*document, *root, PresetElement::kHeader);
    DOMElement* writerPreferences = AppendElement(*document, *root, PresetElement::kWriterPreferences);
    AppendElement(*document, *root, PresetElement::kMediaList);
    DOMElement* muxer = AppendElement(*document, *root, PresetElement::kMuxer);

    m_document = document.release();
    m_ownsDocument = true;
    m_root = root;
    m_header = header;
    m_writerPreferences = writerPreferences;
    m_muxer = muxer;
    return ResultOk;
  });
}

}  // namespace Kestrune
