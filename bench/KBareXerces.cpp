// Xerces-C on its own: parse, rebuild and serialize.
#include "KBareXerces.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "format/KPresetFormat.h"

using namespace xercesc;

namespace kbench {

namespace {

// Reads a file into a DOM tree, flattens the tree into a list of steps, replays the steps into a
// new document and writes a document out, all with direct Xerces-C calls. KBareParse owns a parser
// and its tree just long enough for KDocumentRecipe::FromFile to copy the names and values out.
// Build needs only those copies, and its document can go to BareSerialize or BareSerializeDurably.
// Serializer settings pass through Offer, which skips a value that Xerces-C says it cannot take,
// since setting it would throw.
void Offer(DOMConfiguration& config, const XMLCh* name, bool value) {
  if (config.canSetParameter(name, value)) config.setParameter(name, value);
}

}  // namespace

DOMImplementation* LsImplementation() { return DOMImplementationRegistry::getDOMImplementation(u"LS"); }

// ---- Parse -----------------------------------------------------------------------------------------

KBareParse::KBareParse(const char16_t* path) {
  m_parser = LsImplementation()->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr);
  DOMConfiguration* config = m_parser->getDomConfig();
  config->setParameter(XMLUni::fgDOMNamespaces, true);
  config->setParameter(XMLUni::fgXercesSchema, true);
  config->setParameter(XMLUni::fgXercesSchemaFullChecking, true);
  try {
    m_document = m_parser->parseURI(path);
  } catch (...) {
    m_document = nullptr;
  }
}

KBareParse::~KBareParse() { m_parser->release(); }

// ---- Rebuild ---------------------------------------------------------------------------------------

std::size_t KDocumentRecipe::Intern(const char16_t* text) {
  // Each call appends, equal texts included, and a null text becomes an empty one. Steps hold the
  // index, not a pointer, because the vector may move its strings as it grows.
  m_texts.emplace_back(text != nullptr ? text : u"");
  return m_texts.size() - 1;
}

// Walks depth first: an element gives Open, its attributes, its children's steps, then Close.
// FromFile has taken indexes 0 and 1 by then, so a root a with attribute b=c and text t gives Open
// 2, Attribute 3 and 4, Text 5, Close.
void KDocumentRecipe::Record(const DOMNode& node) {
  if (node.getNodeType() == DOMNode::TEXT_NODE) {
    m_steps.push_back({Kind::Text, 0, Intern(node.getNodeValue())});
    return;
  }
  // Comments, CDATA sections and other node types leave no step, so a rebuilt document lacks them.
  if (node.getNodeType() != DOMNode::ELEMENT_NODE) return;
  m_steps.push_back({Kind::Open, Intern(node.getNodeName()), 0});
  const DOMNamedNodeMap* attributes = node.getAttributes();
  for (XMLSize_t i = 0, count = attributes->getLength(); i < count; ++i) {
    const DOMNode* attribute = attributes->item(i);
    m_steps.push_back({Kind::Attribute, Intern(attribute->getNodeName()), Intern(attribute->getNodeValue())});
  }
  for (const DOMNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
    Record(*child);
  m_steps.push_back({Kind::Close, 0, 0});
}

KDocumentRecipe KDocumentRecipe::FromFile(const char16_t* path) {
  KDocumentRecipe recipe;
  const KBareParse parse(path);
  // An empty recipe is how the caller learns of a failure, so no step may be added before this
  // test.
  if (parse.document() == nullptr || parse.document()->getDocumentElement() == nullptr) return recipe;
  recipe.m_steps.push_back({Kind::Instruction, recipe.Intern(u"xml"),
                            recipe.Intern(u"version='1.0' encoding='UTF-16' standalone='no' ")});
  recipe.Record(*parse.document()->getDocumentElement());
  return recipe;
}

DOMDocument* KDocumentRecipe::Build() const {
  DOMDocument* document = LsImplementation()->createDocument();
  // The back of this stack takes the next child. The document lies at the bottom, so the root
  // element is attached to it, and each Close uncovers the parent again.
  std::vector<DOMNode*> open{document};
  for (const Step& step : m_steps) {
    switch (step.kind) {
      case Kind::Instruction:
        document->appendChild(
            document->createProcessingInstruction(m_texts[step.name].c_str(), m_texts[step.value].c_str()));
        break;
      case Kind::Open:
        open.push_back(open.back()->appendChild(document->createElement(m_texts[step.name].c_str())));
        break;
      case Kind::Attribute:
        // Record puts attributes right after their Open, so the back is an element here and the
        // cast holds.
        static_cast<DOMElement*>(open.back())
            ->setAttribute(m_texts[step.name].c_str(), m_texts[step.value].c_str());
        break;
      case Kind::Text:
        open.back()->appendChild(document->createTextNode(m_texts[step.value].c_str()));
        break;
      case Kind::Close:
        open.pop_back();
        break;
    }
  }
  return document;
}

// ---- Serialize -------------------------------------------------------------------------------------

bool BareSerialize(DOMDocument& document, const char16_t* path) {
  DOMImplementation* ls = LsImplementation();
  DOMLSSerializer* serializer = ls->createLSSerializer();
  DOMLSOutput* output = ls->createLSOutput();
  output->setEncoding(Kestrune::kSavedEncoding);
  DOMConfiguration* config = serializer->getDomConfig();
  Offer(*config, XMLUni::fgDOMWRTSplitCdataSections, true);
  Offer(*config, XMLUni::fgDOMWRTDiscardDefaultContent, true);
  Offer(*config, XMLUni::fgDOMWRTFormatPrettyPrint, false);
  Offer(*config, XMLUni::fgDOMWRTBOM, true);
  // A document from Build carries its own xml instruction; a declaration from the serializer would
  // be a second one.
  Offer(*config, XMLUni::fgDOMXMLDeclaration, false);
  Offer(*config, XMLUni::fgDOMWRTWhitespaceInElementContent, false);
  bool written = false;
  try {
    // A local of this block, so that the file is flushed and closed before BareSerializeDurably
    // goes on to sync it.
    LocalFileFormatTarget target(path);
    output->setByteStream(&target);
    written = serializer->write(&document, output);
    output->setByteStream(nullptr);
  } catch (...) {
    written = false;
  }
  output->release();
  serializer->release();
  return written;
}

// What a careful program does by hand: a new file of its own, synced before the rename, then the folder.
bool BareSerializeDurably(DOMDocument& document, const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // The slash is kept, so "/a.xml" gives "/" and not an empty name.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  // Extending the path keeps both files in one folder, so the rename stays within one file system
  // and replaces the old file in one step.
  std::string temporary = path + ".XXXXXX";
  const int created = ::mkstemp(temporary.data());
  if (created < 0) return false;
  ::close(created);
  std::u16string widePath(temporary.begin(), temporary.end());  // the generated paths are ASCII
  bool ok = BareSerialize(document, widePath.c_str());
  // fsync covers the file's data whichever descriptor wrote it, so a new read-only one will do.
  const int file = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  ok = file >= 0 && ::fsync(file) == 0 && ok;
  if (file >= 0) ::close(file);
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(temporary.c_str());
    return false;
  }
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename is done by now: false from here means that the new content is in place but its
  // folder entry may not survive a crash.
  ok = directory >= 0 && ::fsync(directory) == 0;
  if (directory >= 0) ::close(directory);
  return ok;
}

}  // namespace kbench
