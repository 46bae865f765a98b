// A SAX2 parse by the reader's own rules (KSafeSaxParse), so a file is unreadable here exactly when the
// reader cannot load it: the schema rules judge each element as it closes; the elements are kept, without
// their text, for the rules of what the reader reaches, which need the whole file. A finding's place is
// where the element or attribute starts, looked up from where the parser reports its start tag's end
// only once the findings are known (PlaceFinder): most files have none.
#include "preset_check.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/XMLUniDefs.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "check_rules.h"
#include "command_line/tool_error.h"
#include "files/input_description.h"
#include "files/xml_encoding.h"
#include "format/KPresetFormat.h"
#include "format/KPresetSchema.h"
#include "known_names.h"
#include "place_finder.h"
#include "source_text.h"
#include "support/KSafeSaxParse.h"
#include "text/utf_conversion.h"
#include "text/xerces_session.h"

namespace kpreset {
namespace {

using namespace xercesc;

// Names, values and parser messages in UTF-8. A lone surrogate, which a UTF-16 file can hold and the
// parser passes on (or quotes in its message), becomes U+FFFD instead of ending the check.
std::string Utf8(const XMLCh* text) {
  if (text == nullptr) return {};
  const XMLCh* end = text;
  while (*end != 0 && *end < 0x80) ++end;
  if (*end == 0) return std::string(text, end);  // ASCII, as names and numbers are
  std::u16string units(text);
  for (std::size_t i = 0; i < units.size(); ++i) {
    const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
    const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      ++i;
    } else if (high || low) {
      units[i] = u'\uFFFD';
    }
  }
  return ToUtf8(units);
}

// A name or value of the file in UTF-8, held by the tree. ASCII, as names and numbers are, is narrowed
// straight into the tree's storage.
TreeText Keep(const XMLCh* text, ElementTree& tree) {
  const XMLCh* end = text;
  while (end != nullptr && *end != 0 && *end < 0x80) ++end;
  if (end == nullptr || *end != 0) return tree.Keep(Utf8(text));
  const auto size = static_cast<std::size_t>(end - text);
  char* into = tree.Room(size);
  for (std::size_t i = 0; i < size; ++i) into[i] = static_cast<char>(text[i]);
  return std::string_view(into, size);
}

// A name of the file and the format's constant for it, if any: a name of the format is its table's text.
void SetName(const XMLCh* name, const KnownName* found, ElementTree& tree, TreeText& text,
             const char16_t*& known) {
  if (found != nullptr) {
    text = std::string_view(found->text);
    known = found->name;
  } else {
    text = Keep(name, tree);
    known = nullptr;
  }
}

// Thrown at a root element the reader refuses: it loads no document of another kind.
struct NotAPreset {
  Position at;
  std::string message;
};

struct OpenElement {
  std::size_t node;
  const ElementRule* rule;  // null: not the format's, or inside one that is not
};

class CheckHandler : public DefaultHandler {
 public:
  /// Without a schema only the tree is kept, for the reach rules, and the root judged, for the load.
  CheckHandler(const Schema* schema, const SourceText& source, ElementTree& tree, FindingList& out)
      : m_schema(schema), m_source(source), m_tree(tree), m_out(out) {}

  void setDocumentLocator(const Locator* const locator) override { m_locator = locator; }

  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const Attributes& attrs) override {
    const Position end = Here();
    m_markupEnd = end;
    const bool isRoot = m_open.empty();
    const std::size_t index = m_tree.size();
    const Position at = UnplacedElement(index);

    ElementNode& node = m_tree.Open(attrs.getLength());
    SetName(qname, FindKnownElement(qname, std::char_traits<XMLCh>::length(qname)), m_tree, node.name,
            node.known);
    node.at = at;
    node.end = end;
    for (XMLSize_t i = 0; i < attrs.getLength(); ++i) {
      const std::u16string_view name(attrs.getQName(i));
      AttributeSeen& attribute = node.attributes[i];
      SetName(name.data(), FindKnownAttribute(name.data(), name.size()), m_tree, attribute.name,
              attribute.known);
      attribute.value = Keep(attrs.getValue(i), m_tree);
      attribute.at = UnplacedElement(index, i);
    }
    const ElementNode& added = node;
    const TreeText name = added.name;

    if (isRoot && !added.Is(Kestrune::PresetElement::kRoot))
      throw NotAPreset{m_out.Placed(at),
                       "the root element is " + name + ", not " + Utf8(Kestrune::PresetElement::kRoot)};
    const ElementRule* rule = m_schema != nullptr ? RuleOf(added) : nullptr;
    // Inside an element that is not the format's, nothing more is reported: one finding says it all.
    if (m_schema == nullptr || (!isRoot && m_open.back().rule == nullptr)) {
      m_open.push_back({index, nullptr});
      return;
    }
    if (rule != nullptr) {
      CheckAttributes(*rule, isRoot, added.attributes, at, m_out);
    } else if (!isRoot && IsWrittenUndeclared(name, m_tree[m_open.back().node].name)) {
      m_out.Deviation(at, Rule::kWrittenUndeclared,
                      name + " is not declared in the schema; the library writes and reads it under " +
                          m_tree[m_open.back().node].name + " (known deviation)");
    } else {
      m_out.Error(at, Rule::kUndeclaredElement, "element " + name + " is not declared in the schema");
    }
    CheckReaderNeeds(added, m_out);
    m_open.push_back({index, rule});
  }

  void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    m_markupEnd = Here();
    const OpenElement element = m_open.back();
    m_open.pop_back();
    m_tree.Close();
    if (element.rule == nullptr) return;
    // Undeclared children were reported where they start; the content model judges the declared ones.
    const ElementNode& node = m_tree[element.node];
    m_declared.clear();
    for (std::size_t child : node.children)
      if (RuleOf(m_tree[child]) != nullptr) m_declared.push_back({m_tree[child].name, m_tree[child].at});
    CheckContent(*element.rule, node.name, m_declared, node.at, m_out);
  }

  // White space, comments and processing instructions are layout, which the reader passes over; other
  // text is content it never reads, which the reach rules report.
  void characters(const XMLCh* const chars, const XMLSize_t length) override {
    if (m_open.empty()) return;
    ElementNode& node = m_tree[m_open.back().node];
    const bool blank = std::all_of(
        chars, chars + length, [](XMLCh c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; });
    if (!blank && !node.HoldsText()) node.text = m_source.SkipSpace(m_markupEnd);
  }

  void comment(const XMLCh* const, const XMLSize_t) override { m_markupEnd = Here(); }
  void processingInstruction(const XMLCh* const, const XMLCh* const) override { m_markupEnd = Here(); }

 private:
  // The schema's rule for an element, looked up once per name of the format.
  const ElementRule* RuleOf(const ElementNode& node) {
    if (node.known == nullptr) return m_schema->Element(node.name);
    for (const auto& [known, rule] : m_rules)
      if (known == node.known) return rule;
    m_rules.emplace_back(node.known, m_schema->Element(node.name));
    return m_rules.back().second;
  }

  Position Here() const {
    return m_locator != nullptr ? Position{m_locator->getLineNumber(), m_locator->getColumnNumber()}
                                : Position{};
  }

  const Schema* m_schema;
  const SourceText& m_source;
  ElementTree& m_tree;
  FindingList& m_out;
  const Locator* m_locator = nullptr;
  std::vector<OpenElement> m_open;
  Position m_markupEnd;
  std::vector<std::pair<const char16_t*, const ElementRule*>> m_rules;
  std::vector<ChildSeen> m_declared;  // endElement's, its storage kept from element to element
};

// An attribute the schema does not declare and the reader never reads is one finding, the loss, which
// the commands that read presets report too.
void DropUndeclaredThatAreUnread(std::vector<Finding>& findings) {
  auto unread = [&](const Finding& undeclared) {
    return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
      return f.rule == Rule::kUnreadAttribute && f.line == undeclared.line && f.column == undeclared.column;
    });
  };
  std::vector<Finding> kept;
  for (auto& finding : findings)
    if (finding.rule != Rule::kUndeclaredAttribute || !unread(finding)) kept.push_back(std::move(finding));
  findings = std::move(kept);
}

Finding FaultFinding(const Kestrune::KParseFault& fault, const std::string& bytes, const SourceText& text) {
  const std::string message = Utf8(fault.message.c_str());
  Finding finding{fault.line,           fault.column, Severity::Error, FindingKind::Plain,
                  Rule::kNotWellFormed, {},           std::nullopt};
  // Bytes that are no XML at all are named as what they are, as show names them.
  const std::string notXml = fault.byRule ? std::string() : DescribeNonXml(bytes);
  // The parser refuses a document type, the load's rule, as soon as it reads its opening, and says no
  // more than of a malformed prolog.
  static constexpr std::string_view kDocumentType = "<!DOCTYPE";
  if (!notXml.empty()) {
    finding.line = finding.column = 1;
    finding.message = notXml;
  } else if (const XmlEncoding encoding = FindXmlEncoding(bytes);
             !fault.byRule && RefusedForItsDeclaration(encoding)) {
    // The parser stops where the bytes stop making sense, which says nothing of why.
    const Position declared = text.DeclarationEncoding();
    finding.line = declared.line;
    finding.column = declared.column;
    finding.message = EncodingContradiction(encoding);
  } else if (!fault.byRule && text.Precedes({fault.line, fault.column}, kDocumentType)) {
    finding.column -= kDocumentType.size();
    finding.rule = Rule::kNotLoadable;
    finding.message =
        "the reader cannot load this file: it has a document type (<!DOCTYPE>), which the "
        "reader refuses";
  } else if (fault.byRule) {
    finding.rule = Rule::kNotLoadable;
    finding.message = "the reader cannot load this file: " + message;
  } else if (fault.line != 0) {
    finding.message = "not well-formed XML: " + message;
  } else {
    // The parser names no place only when it cannot decode the first line (bytes the declared
    // encoding does not read): the fault is at the file's start.
    finding.line = finding.column = 1;
    finding.message = "not readable as XML: " + message;
  }
  return finding;
}

// A declaration the bytes contradict in a file the reader loads (8-bit bytes under a UTF-16
// declaration, which it reads as UTF-8): the warning says how it reads them, and stands where the
// declaration names the encoding.
void CheckDeclaredEncoding(const std::string& bytes, const SourceText& text, FindingList& out) {
  const std::string warning = DeclarationWarning(FindXmlEncoding(bytes));
  if (warning.empty()) return;
  out.Warning(text.DeclarationEncoding(), Rule::kEncodingDeclaration, warning);
}

}  // namespace

bool FileCheck::HasErrors() const {
  return !wellFormed || std::any_of(findings.begin(), findings.end(),
                                    [](const Finding& f) { return f.severity == Severity::Error; });
}

namespace {

// `schema` null: only what the reach rules and the load decide. `reader`, `verdicts` and `kept`: the
// parser, the property library's answers and a tree's storage to use again, if any.
FileCheck CheckFile(const Schema* schema, const std::string& bytes, const std::string& name,
                    Kestrune::KSafeSaxReader* reader = nullptr, ValueVerdicts* verdicts = nullptr,
                    ElementTree* kept = nullptr) {
  NeedXerces();
  FileCheck result;
  const SourceText text(bytes);
  ElementTree ownTree;
  ElementTree& tree = kept != nullptr ? *kept : ownTree;
  tree.Clear();
  const PlaceFinder places(text, tree);
  FindingList findings(&places);
  CheckHandler handler(schema, text, tree, findings);
  MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), name.c_str());
  source.setCopyBufToStream(false);  // the bytes outlive the parse: no second copy of the file
  Kestrune::KParseFault fault;
  std::optional<Finding> refusal;
  try {
    if (!Kestrune::KSafeSaxParse(handler, reader).Parse(source, fault))
      refusal = FaultFinding(fault, bytes, text);
  } catch (const NotAPreset& e) {
    refusal =
        Finding{e.at.line,          e.at.column,        Severity::Error,
                FindingKind::Plain, Rule::kNotLoadable, "the reader cannot load this file: " + e.message,
                std::nullopt};
  } catch (const ToolError& e) {
    refusal = Finding{0,
                      0,
                      Severity::Error,
                      FindingKind::Plain,
                      Rule::kNotWellFormed,
                      std::string("not readable as XML: ") + e.what(),
                      std::nullopt};
  }
  result.wellFormed = !refusal;
  // The findings so far are about a document the reader does not load: the refusal is the one to mend.
  if (refusal) findings.findings() = {std::move(*refusal)};
  if (result.wellFormed) {
    CheckDeclaredEncoding(bytes, text, findings);
    CheckReach(tree, findings, verdicts);
  }
  result.findings = std::move(findings.findings());
  places.PlaceAll(result.findings);
  DropUndeclaredThatAreUnread(result.findings);
  std::stable_sort(result.findings.begin(), result.findings.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return result;
}

}  // namespace

FileCheck CheckPreset(const Schema& schema, const std::string& bytes, const std::string& name) {
  return CheckFile(&schema, bytes, name);
}

FileCheck PresetChecker::Check(const std::string& bytes, const std::string& name) {
  return CheckFile(&m_schema, bytes, name, &m_reader, &m_verdicts, &m_tree);
}

// The schema rules make no loss: show, json, copy and diff, which ask only for the losses, skip them.
std::vector<Finding> UnreachableContent(const std::string& bytes, const std::string& name) {
  return LossesOf(CheckFile(nullptr, bytes, name));
}

std::vector<Finding> LossesOf(FileCheck check) {
  std::vector<Finding> losses;
  if (!check.wellFormed) return losses;
  for (auto& finding : check.findings)
    if (finding.kind == FindingKind::Loss) losses.push_back(std::move(finding));
  return losses;
}

}  // namespace kpreset
