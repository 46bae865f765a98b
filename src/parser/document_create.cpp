// The preset skeleton a new document starts from, which document the reader holds, and giving it up.
#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "format/KPresetFormat.h"
#include "format/KPresetSchema.h"
#include "parser/CKXercesPresetFileParser.h"
#include "ruvofoundation/KStrings.h"
#include "support/KGuardedCall.h"

using namespace xercesc;

namespace Kestrune {

namespace {

DOMElement* AppendElement(DOMDocument& document, DOMNode& parent, const XMLCh* name) {
  return static_cast<DOMElement*>(parent.appendChild(document.createElement(name)));
}

}  // namespace

void CKXercesPresetFileParser::ReleaseDocument() {
  m_parser.reset();  // also frees the document it parsed
  m_builtDocument.reset();
  m_document = nullptr;
  m_header = m_writerPreferences = m_muxer = nullptr;
  m_metaData = m_preFilters = m_filterSettings = m_postEncodeCmds = nullptr;
  m_mediaList.clear();
  m_targetCursor.Reset();
  m_preFilterCursor.Reset();
  m_postEncodeCursor.Reset();
}

CKXercesPresetFileParser::KDocumentSource CKXercesPresetFileParser::Source() const {
  if (m_builtDocument != nullptr) return KDocumentSource::Built;
  return m_document != nullptr ? KDocumentSource::Loaded : KDocumentSource::None;
}

DOMElement* CKXercesPresetFileParser::BuiltRoot() const {
  return m_builtDocument != nullptr ? m_builtDocument->getDocumentElement() : nullptr;
}

KCachedSection CKXercesPresetFileParser::Section(DOMElement*& cached, const XMLCh* name) {
  const bool loaded = Source() == KDocumentSource::Loaded;
  // A section a reset made the reader forget is still in the document, and a load of it (or of the file
  // it is saved to) would read it before a new one: nothing new is kept then. A lookup that fails leaves
  // no root either, so the write fails.
  DOMElement* root = nullptr;
  if (cached == nullptr) {
    GuardedCall(ErrorFailure, [&]() -> KResult {
      DOMElement* documentRoot = loaded ? m_document->getDocumentElement() : BuiltRoot();
      if (documentRoot != nullptr && documentRoot->getElementsByTagName(name)->getLength() == 0)
        root = documentRoot;
      return ResultOk;
    });
  }
  return {m_document, root, cached, name, loaded};
}

KResult CKXercesPresetFileParser::EnsurePresetDocument() { return EnsureDocument(kSchemaNamespace); }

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

    m_builtDocument = std::move(document);
    m_document = m_builtDocument.get();
    m_header = header;
    m_writerPreferences = writerPreferences;
    m_muxer = muxer;
    return ResultOk;
  });
}

}  // namespace Kestrune
