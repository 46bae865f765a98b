// The floors the reader is measured against: Xerces-C used directly on the same files and documents.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <xercesc/dom/DOM.hpp>

namespace kbench {

/// The DOM implementation with load and save ("LS"); null before the XML library is started.
xercesc::DOMImplementation* LsImplementation();

/// A parser set up as the reader's loads set theirs (namespaces, schema processing, full checking) and
/// the document it parsed; both go with this object.
class KBareParse {
 public:
  /// Parses `path`; `document()` is null when nothing came out.
  explicit KBareParse(const char16_t* path);
  ~KBareParse();
  KBareParse(const KBareParse&) = delete;
  KBareParse& operator=(const KBareParse&) = delete;
  xercesc::DOMDocument* document() const { return m_document; }

 private:
  xercesc::DOMLSParser* m_parser = nullptr;
  xercesc::DOMDocument* m_document = nullptr;
};

/// A document's tree as a flat list of steps, so that the same document can be rebuilt with nothing but
/// DOM calls. Taken from a saved file, with the leading "xml" processing instruction that the reader puts
/// into every document it builds (on reading it back, the parser takes it for the XML declaration).
class KDocumentRecipe {
 public:
  /// The recipe of the file at `path`; empty when it does not parse.
  static KDocumentRecipe FromFile(const char16_t* path);
  /// A new document built from the steps; the caller releases it.
  xercesc::DOMDocument* Build() const;
  bool empty() const { return m_steps.empty(); }

 private:
  enum class Kind { Instruction, Open, Attribute, Text, Close };
  struct Step {
    Kind kind;
    std::size_t name;   // into m_texts
    std::size_t value;  // into m_texts
  };
  std::size_t Intern(const char16_t* text);
  void Record(const xercesc::DOMNode& node);

  std::vector<std::u16string> m_texts;
  std::vector<Step> m_steps;
};

/// Writes `document` to `path` with the reader's serializer settings (UTF-16LE, byte-order mark, nothing
/// added) through Xerces-C's own file target. False when the write fails.
bool BareSerialize(xercesc::DOMDocument& document, const char16_t* path);

/// The same, made as durable as the reader's save: into a new file beside `path` (8-bit form), which is
/// synced, renamed over `path`, and the folder synced after. False when any step fails.
bool BareSerializeDurably(xercesc::DOMDocument& document, const std::string& path);

}  // namespace kbench
