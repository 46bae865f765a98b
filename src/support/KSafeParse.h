// Parsing a preset file that may come from anyone: shared, downloaded or made to do harm.
#pragma once

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "KResult.h"
#include "support/KParseRules.h"

namespace Kestrune {

/// One DOM parse of a preset file by the rules of KParseRules.h: its switches, no external resource of
/// any kind (DTD, entity, schema), a bounded element depth, a bounded entity expansion, and any error or
/// fatal error fails the parse instead of handing back the part that was read. The safeguards are put on the
/// parser when this object is made and taken off when it goes; the parser must outlive it.
class KSafeParse {
 public:
  /// A synchronous DOM parser with no schema type or grammar pool, as the DOM implementation makes one,
  /// that also refuses an element of more than kMaxPresetAttributes attributes before building it.
  /// Null when none could be made; given back with `release()`.
  static xercesc::DOMLSParser* NewParser() noexcept;

  explicit KSafeParse(xercesc::DOMLSParser& parser);
  ~KSafeParse();
  KSafeParse(const KSafeParse&) = delete;
  KSafeParse& operator=(const KSafeParse&) = delete;

  /// Parses the file named by `path` into a document the parser owns. ErrorLoadFailed when a safeguard
  /// could not be set, the parse threw, was stopped or reported an error, or gave no document.
  [[nodiscard]] KResult Parse(const XMLCh* path, xercesc::DOMDocument** document);
  /// The same for bytes in memory, with the encoding found as in a file (byte-order mark, declaration).
  [[nodiscard]] KResult Parse(xercesc::InputSource& source, xercesc::DOMDocument** document);

 private:
  // Every error and fatal error marks the parse failed and stops it.
  class ErrorHandler : public xercesc::DOMErrorHandler {
   public:
    explicit ErrorHandler(bool& failed) : m_failed(failed) {}
    bool handleError(const xercesc::DOMError& error) override;

   private:
    bool& m_failed;
  };

  // Answers every request for an outside resource with a refusal. Returning null is not enough: Xerces-C
  // then opens the URI itself.
  class ResourceRefusal : public xercesc::DOMLSResourceResolver {
   public:
    explicit ResourceRefusal(bool& failed) : m_failed(failed) {}
    xercesc::DOMLSInput* resolveResource(const XMLCh* resourceType, const XMLCh* namespaceUri,
                                         const XMLCh* publicId, const XMLCh* systemId,
                                         const XMLCh* baseUri) override;

   private:
    bool& m_failed;
  };

  // Counts element starts and ends and interrupts the parse below kMaxPresetDepth.
  class DepthLimit : public xercesc::DOMLSParserFilter {
   public:
    explicit DepthLimit(bool& failed) : m_failed(failed) {}
    FilterAction acceptNode(xercesc::DOMNode* node) override;
    FilterAction startElement(xercesc::DOMElement* element) override;
    xercesc::DOMNodeFilter::ShowType getWhatToShow() const override;

   private:
    bool& m_failed;
    XMLSize_t m_depth = 0;
  };

  template <class Run>
  [[nodiscard]] KResult Guarded(Run&& run, xercesc::DOMDocument** document);
  [[nodiscard]] bool Arm();
  void Disarm() noexcept;

  xercesc::DOMLSParser& m_parser;
  bool m_failed = false;
  ErrorHandler m_errorHandler{m_failed};
  ResourceRefusal m_resourceRefusal{m_failed};
  DepthLimit m_depthLimit{m_failed};
  xercesc::SecurityManager m_securityManager;
  bool m_armed = false;
};

}  // namespace Kestrune
