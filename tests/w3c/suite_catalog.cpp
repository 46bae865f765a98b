// The catalogs are read with their document type, which declares each part of the suite as an external
// entity: the suite is trusted data on this machine, so this parse, unlike a preset's, reads them.
#include "suite_catalog.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>

namespace w3c {
namespace {

using namespace xercesc;
namespace fs = std::filesystem;

// A null pointer gives an empty string. A unit above 0x7F throws, so the cast to char loses
// nothing.
std::string Ascii(const XMLCh* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) {
    if (*text > 0x7F) throw std::runtime_error("a catalog holds a name outside ASCII");
    out += static_cast<char>(*text);
  }
  return out;
}

// Widens byte by byte, which is right only for ASCII.
std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string Attribute(const DOMElement& element, const char* name) {
  return Ascii(element.getAttribute(Utf16(name).c_str()));
}

// Walks the tree depth first with a stack of folders, whose last entry is the folder of the
// catalog file being walked. The document is held by reference and must outlive the walk.
class CatalogWalk {
 public:
  CatalogWalk(const DOMDocument& document, fs::path folder) : m_document(document) {
    m_folders.push_back(std::move(folder));
  }

  void Walk(const DOMNode& node) {
    if (node.getNodeType() == DOMNode::ENTITY_REFERENCE_NODE) {
      // With "xmlconf" on top, an entity file "a/b.xml" pushes "xmlconf/a", and a URI "c/1.xml"
      // inside it becomes "xmlconf/a/c/1.xml". The pop gives the siblings after the reference
      // their own folder back.
      m_folders.push_back((m_folders.back() / EntityFile(node.getNodeName())).parent_path());
      WalkChildren(node);
      m_folders.pop_back();
      return;
    }
    if (node.getNodeType() == DOMNode::ELEMENT_NODE &&
        Ascii(static_cast<const DOMElement&>(node).getTagName()) == "TEST") {
      const auto& test = static_cast<const DOMElement&>(node);
      m_found.push_back({Attribute(test, "ID"), Attribute(test, "TYPE"),
                         (m_folders.back() / Attribute(test, "URI")).lexically_normal().string()});
      return;
    }
    WalkChildren(node);
  }

  // Moves the list out, so call it once, after the walk.
  std::vector<SuiteDocument> Found() { return std::move(m_found); }

 private:
  void WalkChildren(const DOMNode& node) {
    for (const DOMNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
      Walk(*child);
  }

  std::string EntityFile(const XMLCh* name) const {
    const DOMDocumentType* type = m_document.getDoctype();
    // A document without a document type takes the same way out as a name it does not declare: the
    // throw below.
    const DOMNode* entity = type != nullptr ? type->getEntities()->getNamedItem(name) : nullptr;
    if (entity == nullptr)
      throw std::runtime_error("a catalog refers to an undeclared entity " + Ascii(name));
    return Ascii(static_cast<const DOMEntity*>(entity)->getSystemId());
  }

  const DOMDocument& m_document;
  std::vector<fs::path> m_folders;
  std::vector<SuiteDocument> m_found;
};

}  // namespace

std::vector<SuiteDocument> ReadSuiteCatalog(const std::string& catalog) {
  XercesDOMParser parser;
  HandlerBase errors;  // throws at the first error
  parser.setErrorHandler(&errors);
  parser.setValidationScheme(XercesDOMParser::Val_Never);
  parser.setDoNamespaces(false);
  parser.setLoadExternalDTD(true);
  // Walk needs these nodes to tell which file an entry came from; without them it would resolve
  // each URI against the top catalog's folder.
  parser.setCreateEntityReferenceNodes(true);
  try {
    parser.parse(catalog.c_str());
  } catch (...) {
    // Xerces exceptions do not derive from std::exception, so they are turned into one that
    // callers catching it will see.
    throw std::runtime_error("cannot read the catalog " + catalog);
  }
  // The parser still owns this document, so it has to stay alive until the walk is done.
  const DOMDocument* document = parser.getDocument();
  if (document == nullptr || document->getDocumentElement() == nullptr)
    throw std::runtime_error("the catalog " + catalog + " holds no catalog");
  CatalogWalk walk(*document, fs::path(catalog).parent_path());
  walk.Walk(*document->getDocumentElement());
  return walk.Found();
}

}  // namespace w3c
