// The rules by which a preset file is parsed. The reader's load and kpreset check both parse by them, so
// that the two never disagree on whether a file loads.
#pragma once

#include <cstddef>

#include <xercesc/util/XercesDefs.hpp>

namespace Kestrune {

/// Deepest element nesting a preset may have. The format needs six levels; Xerces-C's namespace lookup
/// walks the element stack, so parse time grows with the square of the depth and a limit keeps a file
/// of millions of nested elements from tying the host up.
constexpr XMLSize_t kMaxPresetDepth = 256;
/// Most attributes one element may carry. The format needs seven; Xerces-C's DOM adds each attribute
/// after a search of those before it, so an element of 100,000 attributes would tie the host up for
/// minutes.
constexpr XMLSize_t kMaxPresetAttributes = 256;
/// Entity expansions allowed in one document; presets declare no entities, so this only backs up the
/// refusal of document types.
constexpr XMLSize_t kMaxEntityExpansions = 64;

/// One switch of the parse, under its name for a DOM parser and for a SAX2 reader. The SAX2 name is null
/// where the reader has no such switch: it never includes other documents, and KSafeSaxParse refuses a
/// document type through the reader's scanner, as a DOM parser does.
struct KParseSwitch {
  const XMLCh* domName;
  const XMLCh* saxName;
  bool value;
};

/// Every switch of a preset parse: namespaces, schema processing of the document's own attributes
/// without loading any schema, no document type (so no entities and none of the DTD scanner), no entity
/// resolution, no external DTD, no XInclude. A parser that does not accept one of them is not used.
struct KParseSwitches {
  const KParseSwitch* begin() const;
  const KParseSwitch* end() const;
};

/// Whether an XML declaration's version is one a preset may have: exactly "1.0" or "1.1", as a DOM
/// document takes it (the scanner lets "1.0 " or "1.9" pass with a warning); null or empty when the file
/// has no declaration.
bool IsAcceptedXmlVersion(const XMLCh* version);

}  // namespace Kestrune
