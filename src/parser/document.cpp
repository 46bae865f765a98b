// The preset document: creation of the skeleton, loading and saving.
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "parser/CKXercesPresetFileParser.h"
#include "parser/KGuardedCall.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// Transcoded 8-bit text that releases itself.
class TranscodedText {
 public:
  // XMLString::transcode allocates the text it returns, so the destructor hands it back through
  // XMLString::release; what get() returns is usable only while this object lives.
  explicit TranscodedText(const char* text) : m_text(XMLString::transcode(text)) {}
  ~TranscodedText() { XMLString::release(&m_text); }
  TranscodedText(const TranscodedText&) = delete;
  TranscodedText& operator=(const TranscodedText&) = delete;
  const XMLCh* get() const { return m_text; }

 private:
  XMLCh* m_text;
};

// The search covers descendants at any depth in document order, so a nested element of that name
// wins over a later direct child of the root; null means there is none.
DOMElement* FirstElementByTagName(DOMElement* root, const char16_t* name) {
  DOMNodeList* list = root->getElementsByTagName(name);
  if (list == nullptr || list->getLength() == 0) return nullptr;
  return static_cast<DOMElement*>(list->item(0));
}

}  // namespace

void CKXercesPresetFileParser::ReleaseDocument() {
  if (m_parser != nullptr) {
    m_parser->release();  // also frees the document it parsed
    m_parser = nullptr;
  }
  // Only a document EnsureDocument built is released here; a parsed one has already gone with its
  // parser, and a second release would free it twice.
  if (m_ownsDocument && m_document != nullptr) m_document->release();
  m_document = nullptr;
  m_ownsDocument = false;
  // These point into the tree just freed, as do the entries of m_mediaList, so none may outlive
  // it.
  m_root = m_header = m_writerPreferences = m_muxer = nullptr;
  m_metaData = m_preFilters = m_filterSettings = m_postEncodeCmds = nullptr;
  m_mediaList.clear();
}

KResult CKXercesPresetFileParser::EnsureDocument(const char* namespaceValue) {
  // A document already held, loaded or built, is kept as it is and namespaceValue is ignored.
  if (m_document != nullptr) return ResultOk;
  if (!EnsureImplementation()) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    DOMDocument* document = m_implementation->createDocument(XMLPlatformUtils::fgMemoryManager);
    if (document == nullptr) return ErrorFailure;
    m_document = document;
    // No parser holds this document, so the flag tells ReleaseDocument to free it itself.
    m_ownsDocument = true;
    m_document->setStrictErrorChecking(true);
    // SavePresetFile switches the serializer's own XML declaration off, so this node, added ahead
    // of the root, is what puts one in the saved text.
    m_document->appendChild(
        m_document->createProcessingInstruction(u"xml", u"version='1.0' encoding='UTF-16' standalone='no' "));
    m_root = static_cast<DOMElement*>(m_document->appendChild(m_document->createElement(u"KestrunePresetFile")));
    TranscodedText ns(namespaceValue);
    m_root->setAttribute(u"xmlns", ns.get());
    m_header = static_cast<DOMElement*>(m_root->appendChild(m_document->createElement(u"Header")));
    m_writerPreferences =
        static_cast<DOMElement*>(m_root->appendChild(m_document->createElement(u"WriterPreferences")));
    // No field keeps this element, unlike its three siblings; m_mediaList holds Media elements,
    // and a new skeleton has none.
    m_root->appendChild(m_document->createElement(u"MediaList"));
    m_muxer = static_cast<DOMElement*>(m_root->appendChild(m_document->createElement(u"Muxer")));
    return ResultOk;
  });
}

KResult CKXercesPresetFileParser::LoadPresetFile(const char16_t* path) {
  if (path == nullptr) return ErrorLoadFailed;
  if (!EnsureImplementation()) return ErrorFailure;
  return GuardedCall(ErrorLoadFailed, [&]() -> KResult {
    // From here on the earlier document is gone even if the load fails; a null path or a failed
    // EnsureImplementation returns sooner and leaves it in place.
    ReleaseDocument();
    auto* ls = static_cast<DOMImplementationLS*>(m_implementation);
    m_parser = ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr,
                                  XMLPlatformUtils::fgMemoryManager, nullptr);
    DOMConfiguration* config = m_parser->getDomConfig();
    config->setParameter(XMLUni::fgDOMNamespaces, true);
    config->setParameter(XMLUni::fgXercesSchema, true);
    config->setParameter(XMLUni::fgXercesSchemaFullChecking, true);
    // Caught here and not left to GuardedCall, so that the parser is released and m_parser does
    // not stay set after a failed parse.
    try {
      m_document = m_parser->parseURI(path);
    } catch (...) {
      m_parser->release();
      m_parser = nullptr;
      m_document = nullptr;
      return ErrorLoadFailed;
    }
    if (m_document == nullptr) return ErrorLoadFailed;
    DOMElement* root = m_document->getDocumentElement();
    if (root == nullptr) {
      ReleaseDocument();
      return ErrorLoadFailed;
    }
    m_header = FirstElementByTagName(root, u"Header");
    m_writerPreferences = FirstElementByTagName(root, u"WriterPreferences");
    DOMNodeList* media = root->getElementsByTagName(u"Media");
    // The length is read once, since the list is live and asking again on each pass could walk the
    // tree again.
    for (XMLSize_t i = 0, n = media->getLength(); i < n; ++i)
      m_mediaList.push_back(static_cast<DOMElement*>(media->item(i)));
    m_muxer = FirstElementByTagName(root, u"Muxer");
    m_metaData = FirstElementByTagName(root, u"MetaData");
    m_preFilters = FirstElementByTagName(root, u"PreFilters");
    m_filterSettings = FirstElementByTagName(root, u"FilterSettings");
    m_postEncodeCmds = FirstElementByTagName(root, u"PostEncodeCmds");
    m_root = nullptr;
    return ResultOk;
  });
}

KResult CKXercesPresetFileParser::SavePresetFile(const char16_t* path) {
  if (m_implementation == nullptr || m_document == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    auto* ls = static_cast<DOMImplementationLS*>(m_implementation);
    DOMLSSerializer* serializer = ls->createLSSerializer(XMLPlatformUtils::fgMemoryManager);
    DOMLSOutput* output = ls->createLSOutput(XMLPlatformUtils::fgMemoryManager);
    output->setEncoding(u"UTF-16LE");
    DOMConfiguration* config = serializer->getDomConfig();
    const std::pair<const XMLCh*, bool> parameters[] = {
        {XMLUni::fgDOMWRTSplitCdataSections, true}, {XMLUni::fgDOMWRTDiscardDefaultContent, true},
        {XMLUni::fgDOMWRTFormatPrettyPrint, false}, {XMLUni::fgDOMWRTBOM, true},
        {XMLUni::fgDOMXMLDeclaration, false},       {XMLUni::fgDOMWRTWhitespaceInElementContent, false},
    };
    // setParameter throws for a setting the serializer does not support, so each is asked about
    // first and skipped if refused.
    for (const auto& [name, value] : parameters)
      if (config->canSetParameter(name, value)) config->setParameter(name, value);
    KResult result = ResultOk;
    // With a null path the serializer is set up but nothing is written, and the result is
    // ResultOk.
    if (path != nullptr) {
      // An exception from the write must not leave this block, or the two release calls below
      // would be skipped.
      try {
        LocalFileFormatTarget target(path);
        output->setByteStream(&target);
        serializer->write(m_document, output);
      } catch (...) {
        result = ErrorFailure;
      }
    }
    output->release();
    serializer->release();
    return result;
  });
}

KResult CKXercesPresetFileParser::SavePresetFileA(const char*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::SavePresetToStream(IKPresetSink*) { return ErrorFailure; }
KResult CKXercesPresetFileParser::LoadPresetFromBuffer(const char16_t*, std::uint32_t) { return ErrorFailure; }

}  // namespace Kestrune
