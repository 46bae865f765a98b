// The safeguards of a preset parse and the parse itself.
#include "support/KSafeParse.h"

#include <string>

#include <xercesc/dom/DOMLSException.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/parsers/DOMLSParserImpl.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "platform/KFileInput.h"
#include "support/KDomParameters.h"
#include "support/KFileInputSource.h"
#include "support/KGuardedCall.h"

using namespace xercesc;

namespace Kestrune {

namespace {

[[noreturn]] void Interrupt() {
  throw DOMLSException(DOMLSException::PARSE_ERR, 0, XMLPlatformUtils::fgMemoryManager);
}

// The DOM adds each attribute of an element after a search of those before it, so the count is
// refused before the element is built.
class AttributeBoundedParser : public DOMLSParserImpl {
 public:
  using DOMLSParserImpl::DOMLSParserImpl;
  void startElement(const XMLElementDecl& declaration, const unsigned int urlId, const XMLCh* const prefix,
                    const RefVectorOf<XMLAttr>& attributes, const XMLSize_t count, const bool isEmpty,
                    const bool isRoot) override {
    if (count > kMaxPresetAttributes) Interrupt();
    DOMLSParserImpl::startElement(declaration, urlId, prefix, attributes, count, isEmpty, isRoot);
  }
};

}  // namespace

DOMLSParser* KSafeParse::NewParser() noexcept {
  DOMLSParser* parser = nullptr;
  GuardedCall(ErrorFailure, [&] {
    MemoryManager* memory = XMLPlatformUtils::fgMemoryManager;
    parser = new (memory) AttributeBoundedParser(nullptr, memory, nullptr);
    return ResultOk;
  });
  return parser;
}

bool KSafeParse::ErrorHandler::handleError(const DOMError& error) {
  if (error.getSeverity() == DOMError::DOM_SEVERITY_WARNING) return true;
  m_failed = true;
  return false;  // stops the parse
}

DOMLSInput* KSafeParse::ResourceRefusal::resolveResource(const XMLCh*, const XMLCh*, const XMLCh*,
                                                         const XMLCh*, const XMLCh*) {
  m_failed = true;
  Interrupt();
}

DOMLSParserFilter::FilterAction KSafeParse::DepthLimit::acceptNode(DOMNode*) {
  if (m_depth > 0) --m_depth;  // only elements are shown: this is an element's end
  return FILTER_ACCEPT;
}

DOMLSParserFilter::FilterAction KSafeParse::DepthLimit::startElement(DOMElement*) {
  if (++m_depth > kMaxPresetDepth) {
    m_failed = true;
    return FILTER_INTERRUPT;
  }
  return FILTER_ACCEPT;
}

DOMNodeFilter::ShowType KSafeParse::DepthLimit::getWhatToShow() const { return DOMNodeFilter::SHOW_ELEMENT; }

KSafeParse::KSafeParse(DOMLSParser& parser) : m_parser(parser) {
  m_securityManager.setEntityExpansionLimit(kMaxEntityExpansions);
  m_armed = GuardedCall(ErrorFailure, [this] { return Arm() ? ResultOk : ErrorFailure; }) == ResultOk;
}

KSafeParse::~KSafeParse() { Disarm(); }

bool KSafeParse::Arm() {
  DOMConfiguration& config = *m_parser.getDomConfig();
  for (const KParseSwitch& entry : KParseSwitches())
    if (!SetIfAccepted(config, entry.domName, entry.value)) return false;
  const void* errorHandler = static_cast<DOMErrorHandler*>(&m_errorHandler);
  const void* resolver = static_cast<DOMLSResourceResolver*>(&m_resourceRefusal);
  const void* securityManager = &m_securityManager;
  if (!SetIfAccepted(config, XMLUni::fgDOMErrorHandler, errorHandler) ||
      !SetIfAccepted(config, XMLUni::fgDOMResourceResolver, resolver) ||
      !SetIfAccepted(config, XMLUni::fgXercesSecurityManager, securityManager))
    return false;
  m_parser.setFilter(&m_depthLimit);
  return true;
}

void KSafeParse::Disarm() noexcept {
  // The parser outlives this object (it owns the document), so it keeps no pointer into it.
  GuardedCall(ResultOk, [this] {
    DOMConfiguration& config = *m_parser.getDomConfig();
    m_parser.setFilter(nullptr);
    config.setParameter(XMLUni::fgDOMErrorHandler, static_cast<const void*>(nullptr));
    config.setParameter(XMLUni::fgDOMResourceResolver, static_cast<const void*>(nullptr));
    config.setParameter(XMLUni::fgXercesSecurityManager, static_cast<const void*>(nullptr));
    return ResultOk;
  });
}

template <class Run>
KResult KSafeParse::Guarded(Run&& run, DOMDocument** document) {
  DOMDocument* parsed = nullptr;
  const KResult result = GuardedCall(ErrorLoadFailed, [&] {
    parsed = run();
    return ResultOk;
  });
  if (result != ResultOk || m_failed || parsed == nullptr) return ErrorLoadFailed;
  *document = parsed;
  return ResultOk;
}

KResult KSafeParse::Parse(const XMLCh* path, DOMDocument** document) {
  *document = nullptr;
  if (!m_armed || path == nullptr) return ErrorLoadFailed;
  // Opened here, not by the parser: one folder at a time, so any legal path is read as a save writes
  // it, and only a regular file.
  KFileInput file(path);
  if (file.Error() != 0) return ErrorLoadFailed;
  KFileInputSource source(file, path);
  return Parse(source, document);
}

KResult KSafeParse::Parse(InputSource& source, DOMDocument** document) {
  *document = nullptr;
  if (!m_armed) return ErrorLoadFailed;
  return Guarded(
      [&] {
        Wrapper4InputSource input(&source, false, XMLPlatformUtils::fgMemoryManager);
        return m_parser.parse(&input);
      },
      document);
}

}  // namespace Kestrune
