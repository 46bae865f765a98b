// Placeholders in the document for the serializer, references in its output.
#include "support/KReferencePlaceholders.h"

#include <cstdio>
#include <set>

#include "format/KXmlText.h"

using namespace xercesc;

namespace Kestrune {

namespace {

constexpr char16_t kFirstPrivate = 0xE000;
constexpr char16_t kLastPrivate = 0xF8FF;

// Stops at the first character that needs a reference; null and empty text need none.
bool NeedsPlaceholder(const XMLCh* text) {
  for (; text != nullptr && *text != 0; ++text)
    if (IsReferencedOnly(KXmlVersion::k1_1, *text)) return true;
  return false;
}

// Calls `visit` for every node whose value the serializer writes where a reference may stand: text
// (not CDATA, comments or processing instructions, which FileCarriesEveryText keeps such characters out
// of) and attribute values.
template <class Visit>
void ForEachReferencingNode(DOMDocument& document, Visit&& visit) {
  // Moves on through the links of the node just visited, so visit may read or record nodes but
  // must not move or remove them.
  DOMNode* node = document.getFirstChild();
  while (node != nullptr) {
    if (node->getNodeType() == DOMNode::TEXT_NODE) visit(node);
    if (DOMNamedNodeMap* attributes = node->getAttributes())
      for (XMLSize_t i = 0; i < attributes->getLength(); ++i) visit(attributes->item(i));
    if (DOMNode* child = node->getFirstChild()) {
      node = child;
      continue;
    }
    while (node != nullptr && node->getNextSibling() == nullptr) node = node->getParentNode();
    if (node != nullptr) node = node->getNextSibling();
  }
}

// Example with marker U+E000: U+0085 becomes the four units U+E000, '8', '5', U+E000, and all
// other characters are copied unchanged. The text must not be null.
std::u16string WithPlaceholders(const XMLCh* text, char16_t marker) {
  std::u16string out;
  for (; *text != 0; ++text) {
    if (!IsReferencedOnly(KXmlVersion::k1_1, *text)) {
      out += *text;
      continue;
    }
    // One UTF-16 unit gives at most four hexadecimal digits, so eight chars leave room for the
    // terminator.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(*text));
    out += marker;
    for (const char* d = digits; *d != 0; ++d) out += static_cast<char16_t>(*d);
    out += marker;
  }
  return out;
}

}  // namespace

KReferencePlaceholders::KReferencePlaceholders(DOMDocument& document, XMLFormatTarget& target)
    : m_target(target) {
  std::vector<DOMNode*> nodes;
  std::set<char16_t> privateUsed;
  ForEachReferencingNode(document, [&](DOMNode* node) {
    const XMLCh* value = node->getNodeValue();
    if (NeedsPlaceholder(value)) nodes.push_back(node);
    for (const XMLCh* p = value; p != nullptr && *p != 0; ++p)
      if (*p >= kFirstPrivate && *p <= kLastPrivate) privateUsed.insert(*p);
  });
  if (nodes.empty()) return;
  // The choice has to wait until the walk is over, since a later node may still hold a candidate.
  // If U+E000 and U+E001 were seen, U+E002 is taken; if all were seen, m_marker stays 0.
  for (char16_t candidate = kFirstPrivate; candidate <= kLastPrivate && m_marker == 0; ++candidate)
    if (privateUsed.count(candidate) == 0) m_marker = candidate;
  m_changed.reserve(nodes.size());
  // Filled before the marker is tested, because Usable() tells "nothing to replace" from "no
  // marker left" by whether this list is empty.
  for (DOMNode* node : nodes) m_changed.emplace_back(node, node->getNodeValue());
  if (m_marker == 0) return;
  for (auto& [node, original] : m_changed)
    node->setNodeValue(WithPlaceholders(original.c_str(), m_marker).c_str());
}

KReferencePlaceholders::~KReferencePlaceholders() {
  try {
    // Without a marker no node was changed, so there is nothing to put back.
    if (m_marker != 0)
      for (auto& [node, original] : m_changed) node->setNodeValue(original.c_str());
  } catch (...) {
    // Only an allocation failure gets here; the document then keeps a placeholder, which no save
    // writes as anything but the reference it stands for.
  }
}

// Writes the low byte of each unit first whatever the machine's byte order, matching the
// serializer's UTF-16LE: '&' goes out as 26 00.
void KReferencePlaceholders::Emit(const char16_t* units, std::size_t count, XMLFormatter* formatter) {
  std::vector<XMLByte> bytes;
  bytes.reserve(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    bytes.push_back(static_cast<XMLByte>(units[i] & 0xFF));
    bytes.push_back(static_cast<XMLByte>(units[i] >> 8));
  }
  m_target.writeChars(bytes.data(), bytes.size(), formatter);
}

// Each marker switches between passing units on and collecting digits. For marker, '7', marker,
// the first opens the placeholder, '7' goes into m_code, and the second emits "&#x7;" and clears
// m_code for the next one.
void KReferencePlaceholders::Unit(char16_t unit, XMLFormatter* formatter) {
  if (unit != m_marker || m_marker == 0) {
    if (m_inPlaceholder)
      m_code += unit;
    else
      Emit(&unit, 1, formatter);
    return;
  }
  if (m_inPlaceholder) {
    const std::u16string reference = u"&#x" + m_code + u";";
    Emit(reference.data(), reference.size(), formatter);
    m_code.clear();
  }
  m_inPlaceholder = !m_inPlaceholder;
}

// A call may end in the middle of a unit or of a placeholder, so m_pending, m_inPlaceholder and
// m_code carry over to the next call. Calls must therefore arrive in output order.
void KReferencePlaceholders::writeChars(const XMLByte* bytes, XMLSize_t count, XMLFormatter* formatter) {
  if (m_marker == 0) {
    m_target.writeChars(bytes, count, formatter);
    return;
  }
  XMLSize_t i = 0;
  // The held byte is the low half and bytes[0] the high half of the same unit; the remaining units
  // then start at offset 1.
  if (m_hasPending && count > 0) {
    m_hasPending = false;
    Unit(static_cast<char16_t>(m_pending | (bytes[0] << 8)), formatter);
    i = 1;
  }
  // Runs without a marker go on in one piece.
  XMLSize_t run = i;
  for (; i + 1 < count; i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    // Outside a placeholder an ordinary unit just lengthens the current run. Inside one, each unit
    // must reach Unit, or its digits would be written out as text.
    if (unit != m_marker && !m_inPlaceholder) continue;
    if (i > run) m_target.writeChars(bytes + run, i - run, formatter);
    Unit(unit, formatter);
    run = i + 2;
  }
  if (i > run) m_target.writeChars(bytes + run, i - run, formatter);
  // An odd byte is left over: with five bytes and nothing pending, the units at 0 and 2 are
  // handled and byte 4 waits for the next call.
  if (i < count) {
    m_pending = bytes[i];
    m_hasPending = true;
  }
}

}  // namespace Kestrune
