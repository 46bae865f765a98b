// A SAX2 parse, so that every finding carries the line and column the parser reports; nothing of the
// document is kept beyond the chain of open elements.
#include "preset_check.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUniDefs.hpp>

#include <algorithm>
#include <memory>

#include "check_rules.h"
#include "format/KPresetFormat.h"
#include "text.h"
#include "tool_error.h"

namespace kpreset {
namespace {

using namespace xercesc;

std::string Utf8(const XMLCh* text) { return text == nullptr ? std::string() : ToUtf8(std::u16string(text)); }

struct OpenElement {
  std::string name;
  const ElementRule* rule;
  Position at;
  std::vector<ChildSeen> children;
  bool textReported = false;
};

class CheckHandler : public DefaultHandler {
 public:
  CheckHandler(const Schema& schema, FindingList& out) : m_schema(schema), m_out(out) {}

  void setDocumentLocator(const Locator* const locator) override { m_locator = locator; }

  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const Attributes& attrs) override {
    const Position at = Here();
    const std::string name = Utf8(qname);
    const bool isRoot = m_open.empty();
    const ElementRule* rule = m_schema.Element(name);
    if (!isRoot) m_open.back().children.push_back({name, at});
    // Inside an element that is not the format's, nothing more is reported: one finding says it all.
    if (!isRoot && m_open.back().rule == nullptr) {
      m_open.push_back({name, nullptr, at, {}});
      return;
    }
    if (isRoot && name != Utf8(Kestrune::PresetElement::kRoot)) {
      m_out.Error(at, "the root element is " + name + ", not " + Utf8(Kestrune::PresetElement::kRoot));
      m_open.push_back({name, nullptr, at, {}});
      return;
    }

    std::vector<AttributeSeen> attributes;
    for (XMLSize_t i = 0; i < attrs.getLength(); ++i)
      attributes.push_back({Utf8(attrs.getQName(i)), Utf8(attrs.getValue(i))});
    if (rule != nullptr) {
      CheckAttributes(*rule, isRoot, attributes, at, m_out);
    } else if (!isRoot && IsWrittenUndeclared(name, m_open.back().name)) {
      m_out.Warning(at, name + " is not declared in the schema; the library writes and reads it under " +
                            m_open.back().name + " (known deviation)");
    } else {
      m_out.Error(at, "element " + name + " is not declared in the schema");
    }
    CheckReaderNeeds(name, rule, attributes, at, m_out);
    m_open.push_back({name, rule, at, {}});
  }

  void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    OpenElement element = std::move(m_open.back());
    m_open.pop_back();
    if (element.rule == nullptr) return;
    // Undeclared children were reported where they start; the content model judges the declared ones.
    std::vector<ChildSeen> declared;
    for (auto& child : element.children)
      if (m_schema.Element(child.name) != nullptr) declared.push_back(std::move(child));
    CheckContent(*element.rule, element.name, declared, element.at, m_out);
  }

  void characters(const XMLCh* const chars, const XMLSize_t length) override {
    if (m_open.empty()) return;
    OpenElement& element = m_open.back();
    if (element.rule == nullptr) return;
    const bool blank = std::all_of(
        chars, chars + length, [](XMLCh c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; });
    const bool elementsOnly =
        element.rule->content == Content::EltOnly || element.rule->content == Content::Empty;
    if (!blank && elementsOnly && !element.textReported) {
      element.textReported = true;
      m_out.Error(Here(), "text is not allowed in " + element.name);
    } else if (blank && element.rule->content == Content::EltOnly && !m_blankReported) {
      // The reader finds targets, entries and vaults by child position, and text nodes count there.
      m_blankReported = true;
      m_out.Warning(Here(),
                    "white space between elements (first here): the reader counts it when it finds "
                    "vaults, targets and entries by position");
    }
  }

  void fatalError(const SAXParseException& e) override { throw e; }
  void error(const SAXParseException& e) override { throw e; }

 private:
  Position Here() const {
    return m_locator != nullptr ? Position{m_locator->getLineNumber(), m_locator->getColumnNumber()}
                                : Position{};
  }

  const Schema& m_schema;
  FindingList& m_out;
  const Locator* m_locator = nullptr;
  std::vector<OpenElement> m_open;
  bool m_blankReported = false;
};

// Plain names (no namespace processing: the root's xmlns is an attribute like any other), no DTD, no
// external entities, and a bound on entity expansion for hostile input.
std::unique_ptr<SAX2XMLReader> NewParser(SecurityManager& security) {
  std::unique_ptr<SAX2XMLReader> parser(XMLReaderFactory::createXMLReader());
  parser->setFeature(XMLUni::fgSAX2CoreNameSpaces, false);
  parser->setFeature(XMLUni::fgSAX2CoreValidation, false);
  parser->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
  parser->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
  parser->setProperty(XMLUni::fgXercesSecurityManager, &security);
  return parser;
}

}  // namespace

bool FileCheck::HasErrors() const {
  return !wellFormed || std::any_of(findings.begin(), findings.end(),
                                    [](const Finding& f) { return f.severity == Severity::Error; });
}

FileCheck CheckPreset(const Schema& schema, const std::string& bytes, const std::string& name) {
  FileCheck result;
  FindingList findings;
  SecurityManager security;
  auto parser = NewParser(security);
  CheckHandler handler(schema, findings);
  parser->setContentHandler(&handler);
  parser->setErrorHandler(&handler);
  MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), name.c_str());
  try {
    parser->parse(source);
  } catch (const SAXParseException& e) {
    result.wellFormed = false;
    findings.Error({e.getLineNumber(), e.getColumnNumber()}, "not well-formed XML: " + Utf8(e.getMessage()));
  } catch (const XMLException& e) {
    result.wellFormed = false;
    findings.Error({}, "not readable as XML: " + Utf8(e.getMessage()));
  } catch (const ToolError& e) {
    result.wellFormed = false;
    findings.Error({}, std::string("not readable as XML: ") + e.what());
  }
  result.findings = std::move(findings.findings());
  std::stable_sort(result.findings.begin(), result.findings.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return result;
}

}  // namespace kpreset
