// Saving the characters an XML 1.1 file holds only as references, which the serializer refuses to write.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/XMLFormatter.hpp>

namespace Kestrune {

/// While it lives, each character of `document`'s text and attribute values that IsReferencedOnly names
/// for XML 1.1 (controls, U+0085, U+2028) is replaced by a placeholder the serializer writes as it is: a
/// private-use character the document does not hold, the character's code in hexadecimal, the same
/// private-use character. The target it wraps turns each placeholder of the serializer's UTF-16LE output
/// into a character reference ("&#x7;"), which means the character itself where it stood. When it goes,
/// every text is put back. Nothing is replaced in a document that holds none of these characters.
class KReferencePlaceholders : public xercesc::XMLFormatTarget {
 public:
  /// `target` receives the rewritten output.
  KReferencePlaceholders(xercesc::DOMDocument& document, xercesc::XMLFormatTarget& target);
  ~KReferencePlaceholders() override;
  KReferencePlaceholders(const KReferencePlaceholders&) = delete;
  KReferencePlaceholders& operator=(const KReferencePlaceholders&) = delete;

  /// False when the document uses every private-use character, so that none can mark a placeholder.
  bool Usable() const { return m_marker != 0 || m_changed.empty(); }

  void writeChars(const XMLByte* bytes, XMLSize_t count, xercesc::XMLFormatter* formatter) override;
  void flush() override { m_target.flush(); }

 private:
  void Unit(char16_t unit, xercesc::XMLFormatter* formatter);
  void Emit(const char16_t* units, std::size_t count, xercesc::XMLFormatter* formatter);

  xercesc::XMLFormatTarget& m_target;
  std::vector<std::pair<xercesc::DOMNode*, std::u16string>> m_changed;  // each changed node, its text
  char16_t m_marker = 0;
  bool m_inPlaceholder = false;
  std::u16string m_code;  // the hexadecimal digits of the placeholder being read
  XMLByte m_pending = 0;  // the first byte of a unit the last call cut in two
  bool m_hasPending = false;
};

}  // namespace Kestrune
