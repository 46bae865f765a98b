// XDR as Microsoft's XML-Data Reduced note defines it: AttributeType and ElementType declarations, local
// ones before global ones, attribute `required` on a use overriding its type's, and the defaults of
// `content`, `order`, `minOccurs` and `maxOccurs`.
#include "schema_model.h"

#include <initializer_list>
#include <utility>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLException.hpp>

#include "command_line/tool_error.h"
#include "text/utf_conversion.h"
#include "text/xerces_session.h"

namespace kpreset {
namespace {

using namespace xercesc;

// Turns the bytes of an XDR schema into a Schema of plain strings, numbers and enums that keeps
// nothing of the DOM it was read from. ParseSchema parses the bytes, gathers the global attribute
// types, then has ReadElementType resolve each top-level ElementType against them. The globals
// must be complete before that second pass, because an attribute use whose type is not found ends
// the reading. Schema faults and the parser's exceptions caught here leave as ToolError.
constexpr char16_t kXdrNamespace[] = u"urn:schemas-microsoft-com:xml-data";
constexpr char16_t kDatatypesNamespace[] = u"urn:schemas-microsoft-com:datatypes";

std::string Utf8(const XMLCh* text) { return text == nullptr ? std::string() : ToUtf8(std::u16string(text)); }

// The fallback stands in only for an absent attribute. One written as empty comes back as "",
// which Keyword then refuses but Occurs treats as absent.
std::string Attr(const DOMElement& element, const char16_t* name, const std::string& fallback = "") {
  const DOMAttr* attribute = element.getAttributeNode(name);
  return attribute != nullptr ? Utf8(attribute->getValue()) : fallback;
}

// Matches by namespace URI and local name, so the schema may use any prefix. Null and nodes other
// than elements give false, which lets callers pass every sibling, or a missing root, unchecked.
bool IsXdr(const DOMNode* node, const char16_t* localName) {
  if (node == nullptr || node->getNodeType() != DOMNode::ELEMENT_NODE) return false;
  const XMLCh* ns = node->getNamespaceURI();
  return ns != nullptr && XMLString::equals(ns, kXdrNamespace) &&
         XMLString::equals(node->getLocalName(), localName);
}

struct AttributeType {
  std::string dataType;
  bool required = false;
};

// Without a dt:type the type is "string". Only the exact word "yes" makes the attribute required;
// any other value reads as no.
AttributeType ReadAttributeType(const DOMElement& element) {
  AttributeType type;
  const DOMAttr* dt = element.getAttributeNodeNS(kDatatypesNamespace, u"type");
  type.dataType = dt != nullptr ? Utf8(dt->getValue()) : "string";
  type.required = Attr(element, u"required", "no") == "yes";
  return type;
}

// Gives -1 for "*", the mark for unbounded. A written "-1" is refused, since a minus sign is not a
// digit.
int Occurs(const std::string& text, int fallback, const std::string& where) {
  if (text.empty()) return fallback;
  if (text == "*") return -1;
  // Six digits give at most 999999, so std::stoi below can neither overflow nor meet a non-digit.
  if (text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6)
    throw ToolError("schema: " + where + ": occurrence \"" + text + "\" is not a number or *");
  return std::stoi(text);
}

// Looks at direct children of the root only, leaving out types declared inside an ElementType. Of
// two with the same name, the later replaces the earlier.
void ReadGlobalTypes(const DOMElement& schema, std::map<std::string, AttributeType>& types) {
  for (DOMNode* node = schema.getFirstChild(); node != nullptr; node = node->getNextSibling())
    if (IsXdr(node, u"AttributeType")) {
      const auto& element = static_cast<const DOMElement&>(*node);
      types[Attr(element, u"name")] = ReadAttributeType(element);
    }
}

// The match is exact, including case. Callers name Value themselves, because it cannot be deduced
// from nested braces.
template <class Value>
Value Keyword(const std::string& text, std::initializer_list<std::pair<const char*, Value>> words,
              const std::string& where) {
  for (const auto& [word, value] : words)
    if (text == word) return value;
  throw ToolError("schema: " + where + " \"" + text + "\" is not an XDR keyword");
}

ElementRule ReadElementType(const DOMElement& declaration,
                            const std::map<std::string, AttributeType>& globals) {
  ElementRule rule;
  rule.name = Attr(declaration, u"name");
  const std::string where = "ElementType " + rule.name;
  rule.content = Keyword<Content>(Attr(declaration, u"content", "mixed"),
                                  {{"eltOnly", Content::EltOnly},
                                   {"textOnly", Content::TextOnly},
                                   {"empty", Content::Empty},
                                   {"mixed", Content::Mixed}},
                                  where + ": content");
  // The default order depends on the content just read, so content must be set first. With
  // content="eltOnly" and no order, the result is Seq, and a child's maxOccurs then defaults to 1.
  rule.order =
      Keyword<Order>(Attr(declaration, u"order", rule.content == Content::Mixed ? "many" : "seq"),
                     {{"seq", Order::Seq}, {"one", Order::One}, {"many", Order::Many}}, where + ": order");

  // Local types are gathered in a pass of their own, so a use may stand before the declaration it
  // refers to.
  std::map<std::string, AttributeType> locals;
  for (DOMNode* node = declaration.getFirstChild(); node != nullptr; node = node->getNextSibling())
    if (IsXdr(node, u"AttributeType"))
      locals[Attr(static_cast<const DOMElement&>(*node), u"name")] =
          ReadAttributeType(static_cast<const DOMElement&>(*node));

  // Uses are taken in document order, so rule.children keeps the sequence that Order::Seq refers
  // to.
  for (DOMNode* node = declaration.getFirstChild(); node != nullptr; node = node->getNextSibling()) {
    if (IsXdr(node, u"attribute")) {
      const auto& use = static_cast<const DOMElement&>(*node);
      const std::string name = Attr(use, u"type");
      const AttributeType* type = nullptr;
      // A local type hides a global one of the same name.
      if (const auto local = locals.find(name); local != locals.end()) {
        type = &local->second;
      } else if (const auto global = globals.find(name); global != globals.end()) {
        type = &global->second;
      } else {
        throw ToolError("schema: " + where + ": attribute type \"" + name + "\" is not declared");
      }
      // The use has the last word: a type with required="yes" used with required="no" gives false.
      // The fields number and known are not listed, so their default initialisers derive them from
      // this dataType and name.
      rule.attributes.push_back(
          {name, type->dataType, Attr(use, u"required", type->required ? "yes" : "no") == "yes"});
    } else if (IsXdr(node, u"element")) {
      const auto& use = static_cast<const DOMElement&>(*node);
      ChildRule child;
      child.element = Attr(use, u"type");
      child.minOccurs = Occurs(Attr(use, u"minOccurs"), 1, where);
      // Under order "many" a child without maxOccurs is unbounded (-1), while its minOccurs still
      // defaults to 1.
      child.maxOccurs = Occurs(Attr(use, u"maxOccurs"), rule.order == Order::Many ? -1 : 1, where);
      rule.children.push_back(child);
    } else if (IsXdr(node, u"group")) {
      // Skipping a group would silently lose the children it holds from the content model, so the
      // schema is refused instead.
      throw ToolError("schema: " + where + ": groups are not interpreted");
    }
  }
  return rule;
}

// Parse errors end the parse; the handler's default for warnings is to ignore them.
class ThrowingHandler : public HandlerBase {
 public:
  // HandlerBase ignores plain errors by default. Thrown from here, they reach the
  // SAXParseException handler in ParseSchema, which adds the line number.
  void error(const SAXParseException& e) override { throw e; }
};

}  // namespace

const AttributeRule* ElementRule::Attribute(const std::string& attribute) const {
  for (const auto& rule : attributes)
    if (rule.name == attribute) return &rule;
  return nullptr;
}

// Returns the first match if the model lists an element twice. The pointer leads into children, so
// it is valid only while that vector is unchanged.
const ChildRule* ElementRule::Child(std::string_view element) const {
  for (const auto& rule : children)
    if (rule.element == element) return &rule;
  return nullptr;
}

// The map's std::less<> lets find take the string_view without building a std::string.
const ElementRule* Schema::Element(std::string_view element) const {
  const auto found = elements.find(element);
  return found != elements.end() ? &found->second : nullptr;
}

Schema ParseSchema(const std::string& bytes) {
  // Xerces must be initialised before any of its objects is constructed, so this precedes the
  // parser.
  NeedXerces();
  XercesDOMParser parser;
  // IsXdr needs the namespace URI and local name, which the DOM carries only with namespace
  // processing on.
  parser.setDoNamespaces(true);
  parser.setValidationScheme(XercesDOMParser::Val_Never);
  // With this and the next setting, the parser fetches no external DTD or entity; the schema must
  // be complete in its bytes.
  parser.setLoadExternalDTD(false);
  parser.setDisableDefaultEntityResolution(true);
  ThrowingHandler handler;
  parser.setErrorHandler(&handler);
  // The source reads the caller's buffer without copying it, so bytes must stay unchanged until
  // the parse ends. The name serves only as the document's identifier.
  MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(),
                           "KestrunePresetSchema.xml");
  try {
    parser.parse(source);
  } catch (const SAXParseException& e) {
    throw ToolError("schema: line " + std::to_string(e.getLineNumber()) + ": " + Utf8(e.getMessage()));
  } catch (const XMLException& e) {
    throw ToolError("schema: " + Utf8(e.getMessage()));
  } catch (const DOMException& e) {
    throw ToolError("schema: " + Utf8(e.getMessage()));
  }
  // The parser owns the document, so its nodes may be used only within this function.
  const DOMDocument* document = parser.getDocument();
  const DOMElement* root = document != nullptr ? document->getDocumentElement() : nullptr;
  if (!IsXdr(root, u"Schema")) throw ToolError("schema: the root is not an XDR Schema element");

  Schema schema;
  schema.name = Attr(*root, u"name");
  std::map<std::string, AttributeType> globals;
  ReadGlobalTypes(*root, globals);
  for (DOMNode* node = root->getFirstChild(); node != nullptr; node = node->getNextSibling())
    if (IsXdr(node, u"ElementType")) {
      ElementRule rule = ReadElementType(static_cast<const DOMElement&>(*node), globals);
      // std::move is only a cast here, so rule.name is still intact when the key is built from it.
      // A later ElementType of the same name replaces the earlier one.
      schema.elements[rule.name] = std::move(rule);
    }
  return schema;
}

}  // namespace kpreset
