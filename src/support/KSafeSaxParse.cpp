// The SAX2 side of the parse rules: the events pass through a guard that keeps the rules a DOM load
// keeps by its own switches and filter.
#include "support/KSafeSaxParse.h"

#include <memory>

#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/framework/XMLValidator.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "support/KParseRules.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// Thrown to end the parse once the fault is recorded.
struct Stop {};

// A SAX2 reader has no switch for refusing a document type, but its scanner has the one a DOM parser
// sets, and every validator knows its scanner; the accessor is protected, so it is reached through a
// class derived from the validator.
struct ScannerOfValidator : XMLValidator {
  static XMLScanner* Of(XMLValidator& validator) {
    XMLScanner* (XMLValidator::*scanner)() = &ScannerOfValidator::getScanner;
    return (validator.*scanner)();
  }
};

std::u16string Text(const XMLCh* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

}  // namespace

class KSafeSaxParse::Guard : public DefaultHandler, public XMLDocumentHandler {
 public:
  Guard(DefaultHandler& events, KParseFault& fault) : m_events(events), m_fault(fault) {}

  // The parser's errors; warnings pass, as in a load.
  void warning(const SAXParseException&) override {}
  void error(const SAXParseException& e) override { Fail(e); }
  void fatalError(const SAXParseException& e) override { Fail(e); }

  // Nothing outside the document is read.
  InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override {
    Refuse(u"the file names an outside resource");
  }

  void setDocumentLocator(const Locator* const locator) override {
    m_locator = locator;
    m_events.setDocumentLocator(locator);
  }
  void startDocument() override { m_events.startDocument(); }
  void endDocument() override { m_events.endDocument(); }
  void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                    const Attributes& attrs) override {
    if (++m_depth > kMaxPresetDepth) Refuse(u"elements nested deeper than the reader reads");
    if (attrs.getLength() > kMaxPresetAttributes)
      Refuse(u"an element with more attributes than the reader reads");
    m_events.startElement(uri, localname, qname, attrs);
  }
  void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) override {
    --m_depth;
    m_events.endElement(uri, localname, qname);
  }
  void characters(const XMLCh* const chars, const XMLSize_t length) override {
    m_events.characters(chars, length);
  }
  void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override {
    m_events.ignorableWhitespace(chars, length);
  }
  void processingInstruction(const XMLCh* const target, const XMLCh* const data) override {
    m_events.processingInstruction(target, data);
  }
  void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override {
    m_events.startPrefixMapping(prefix, uri);
  }
  void endPrefixMapping(const XMLCh* const prefix) override { m_events.endPrefixMapping(prefix); }
  void comment(const XMLCh* const chars, const XMLSize_t length) override { m_events.comment(chars, length); }
  void startCDATA() override { m_events.startCDATA(); }
  void endCDATA() override { m_events.endCDATA(); }

  // Of the scanner's own events only the declaration is looked at; a SAX2 reader passes it on nowhere
  // else.
  void XMLDecl(const XMLCh* const version, const XMLCh* const, const XMLCh* const,
               const XMLCh* const) override {
    if (!IsAcceptedXmlVersion(version))
      Refuse(u"the XML declaration gives version \"" + Text(version) + u"\", not 1.0 or 1.1");
  }
  void docCharacters(const XMLCh* const, const XMLSize_t, const bool) override {}
  void docComment(const XMLCh* const) override {}
  void docPI(const XMLCh* const, const XMLCh* const) override {}
  void endElement(const XMLElementDecl&, const unsigned int, const bool, const XMLCh* const) override {}
  void endEntityReference(const XMLEntityDecl&) override {}
  void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
  void resetDocument() override {}
  void startElement(const XMLElementDecl&, const unsigned int, const XMLCh* const,
                    const RefVectorOf<XMLAttr>&, const XMLSize_t, const bool, const bool) override {}
  void startEntityReference(const XMLEntityDecl&) override {}

 private:
  [[noreturn]] void Fail(const SAXParseException& e) {
    m_fault = {e.getLineNumber(), e.getColumnNumber(), false, Text(e.getMessage())};
    throw Stop{};
  }
  [[noreturn]] void Refuse(std::u16string message) {
    m_fault = {m_locator != nullptr ? m_locator->getLineNumber() : 0,
               m_locator != nullptr ? m_locator->getColumnNumber() : 0, true, std::move(message)};
    throw Stop{};
  }

  DefaultHandler& m_events;
  KParseFault& m_fault;
  const Locator* m_locator = nullptr;
  XMLSize_t m_depth = 0;
};

KSafeSaxReader::KSafeSaxReader() = default;
KSafeSaxReader::~KSafeSaxReader() = default;

namespace {

// A reader with every switch of the rules; null when its scanner cannot refuse a document type.
std::unique_ptr<SAX2XMLReader> MakeReader(SecurityManager& security) {
  std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
  reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
  // Namespace declarations come with the other attributes, as a DOM element holds them.
  reader->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, true);
  for (const KParseSwitch& entry : KParseSwitches())
    if (entry.saxName != nullptr) reader->setFeature(entry.saxName, entry.value);
  XMLScanner* scanner = ScannerOfValidator::Of(*reader->getValidator());
  if (scanner == nullptr) return nullptr;
  scanner->setDisallowDTD(true);
  reader->setProperty(XMLUni::fgXercesSecurityManager, &security);
  return reader;
}

// The guard's place in the reader, for one parse.
class Installed {
 public:
  Installed(SAX2XMLReader& reader, DefaultHandler& events, XMLDocumentHandler& declarations)
      : m_reader(reader), m_declarations(declarations) {
    reader.setContentHandler(&events);
    reader.setLexicalHandler(&events);
    reader.setErrorHandler(&events);
    reader.setEntityResolver(&events);
    reader.installAdvDocHandler(&declarations);
  }
  ~Installed() {
    m_reader.removeAdvDocHandler(&m_declarations);
    m_reader.setEntityResolver(nullptr);
    m_reader.setErrorHandler(nullptr);
    m_reader.setLexicalHandler(nullptr);
    m_reader.setContentHandler(nullptr);
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

 private:
  SAX2XMLReader& m_reader;
  XMLDocumentHandler& m_declarations;
};

}  // namespace

bool KSafeSaxParse::Parse(const InputSource& source, KParseFault& fault) {
  fault = {};
  Guard guard(m_events, fault);
  KSafeSaxReader fresh;
  KSafeSaxReader& kept = m_reuse != nullptr ? *m_reuse : fresh;
  if (!kept.m_reader) {
    kept.m_security = std::make_unique<SecurityManager>();
    kept.m_security->setEntityExpansionLimit(kMaxEntityExpansions);
    kept.m_reader = MakeReader(*kept.m_security);
    if (!kept.m_reader) {
      fault = {0, 0, false, u"the XML parser cannot refuse a document type"};
      return false;
    }
  }
  // Only a reader whose last parse ended cleanly is used again.
  bool clean = false;
  try {
    const Installed installed(*kept.m_reader, guard, guard);
    kept.m_reader->parse(source);
    clean = true;
  } catch (const Stop&) {
  } catch (const XMLException& e) {
    fault = {0, 0, false, Text(e.getMessage())};
  } catch (...) {
    kept.m_reader.reset();
    throw;
  }
  if (!clean) kept.m_reader.reset();
  return clean;
}

}  // namespace Kestrune
