// Parsing a preset file event by event, by the same rules as the reader's load: kpreset check reads
// files this way, so that it calls a file unreadable exactly when the reader cannot load it.
#pragma once

#include <string>

#include <xercesc/sax/InputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>

namespace Kestrune {

/// Why and where a parse stopped. Line and column count from 1; 0 where the parser names no place.
struct KParseFault {
  XMLFileLoc line = 0;
  XMLFileLoc column = 0;
  bool byRule = false;  ///< true: a rule of KParseRules.h; false: the XML parser's own error
  std::u16string message;
};

/// One SAX2 parse by the rules of KParseRules.h: its switches, a document type refused, no outside
/// resource, a bounded element depth and entity expansion, the XML version rule, and the first error or
/// fatal error ends the parse. Every event goes on to the handler given, except the errors, which this
/// object takes.
class KSafeSaxParse {
 public:
  explicit KSafeSaxParse(xercesc::DefaultHandler& events) : m_events(events) {}

  /// True when the whole document was read; otherwise false with `fault` saying why. Exceptions the
  /// handler throws pass through.
  [[nodiscard]] bool Parse(const xercesc::InputSource& source, KParseFault& fault);

 private:
  class Guard;
  xercesc::DefaultHandler& m_events;
};

}  // namespace Kestrune
