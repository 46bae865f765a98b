// Parsing a preset file event by event, by the same rules as the reader's load: kpreset check reads
// files this way, so that it calls a file unreadable exactly when the reader cannot load it.
#pragma once

#include <memory>
#include <string>

#include <xercesc/sax/InputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/util/SecurityManager.hpp>

namespace Kestrune {

/// Why and where a parse stopped. Line and column count from 1; 0 where the parser names no place.
struct KParseFault {
  XMLFileLoc line = 0;
  XMLFileLoc column = 0;
  bool byRule = false;  ///< true: a rule of KParseRules.h; false: the XML parser's own error
  std::u16string message;
};

/// A SAX2 reader set up by the rules of KParseRules.h, kept for the parses that are given it: making one
/// costs about as much as parsing a small preset. A parse that does not end cleanly drops it, so that
/// the next parse starts with a new one. Used by one thread at a time.
class KSafeSaxReader {
 public:
  KSafeSaxReader();
  ~KSafeSaxReader();
  KSafeSaxReader(const KSafeSaxReader&) = delete;
  KSafeSaxReader& operator=(const KSafeSaxReader&) = delete;

 private:
  friend class KSafeSaxParse;
  std::unique_ptr<xercesc::SecurityManager> m_security;
  std::unique_ptr<xercesc::SAX2XMLReader> m_reader;
};

/// One SAX2 parse by the rules of KParseRules.h: its switches, a document type refused, no outside
/// resource, a bounded element depth and entity expansion, the XML version rule, and the first error or
/// fatal error ends the parse. Every event goes on to the handler given, except the errors, which this
/// object takes.
class KSafeSaxParse {
 public:
  /// With `reuse`, the parse takes that object's reader, and leaves it there for the next parse.
  explicit KSafeSaxParse(xercesc::DefaultHandler& events, KSafeSaxReader* reuse = nullptr)
      : m_events(events), m_reuse(reuse) {}

  /// True when the whole document was read; otherwise false with `fault` saying why. Exceptions the
  /// handler throws pass through.
  [[nodiscard]] bool Parse(const xercesc::InputSource& source, KParseFault& fault);

 private:
  class Guard;
  xercesc::DefaultHandler& m_events;
  KSafeSaxReader* m_reuse;
};

}  // namespace Kestrune
