// The reader object: one preset document behind the four parser interfaces.
#pragma once

#include <cstdint>
#include <vector>

#include <xercesc/dom/DOM.hpp>

#include "IKPresetFileParser4.h"
#include "KComPtr.h"
#include "parser/KCachedSection.h"
#include "ruvofoundation/KObjectLock.h"
#include "support/KChildCursor.h"
#include "support/KXercesOwned.h"
#include "support/KXercesRuntime.h"

namespace Kestrune {

class IKProperty;
struct KMediaMatch;

/// The one object the plug-in hands to the host. Single inheritance, so one pointer serves every
/// interface. Used by one thread at a time: the reference count is deliberately not atomic, and only
/// QueryInterface takes the object lock. Each operation lives in the source file of its area.
class CKXercesPresetFileParser : public IKPresetFileParser4 {
 public:
  explicit CKXercesPresetFileParser(IKServicesManager* servicesManager);

  // IKUnknown
  KResult QueryInterface(const _KGUID& iid, void** out) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;

  // IKPresetFileParser
  KResult Initialize() override;
  KResult GetPresetName(char16_t* buffer, std::uint32_t* length) override;
  KResult SetPresetName(const char16_t* value) override;
  KResult GetPresetComments(char16_t* buffer, std::uint32_t* length) override;
  KResult SetPresetComments(const char16_t* value) override;
  KResult GetWriterFormatName(char16_t* buffer, std::uint32_t* length) override;
  KResult SetWriterFormatName(const char16_t* value) override;
  KResult GetFourCC(char16_t* buffer, std::uint32_t* length) override;
  KResult SetFourCC(const char16_t* value) override;
  KResult GetPresetVersion(char16_t* buffer, std::uint32_t* length) override;
  KResult SetPresetVersion(const char16_t* value) override;
  KResult GetCustomData(KCustomData** records, std::uint32_t* count) override;
  KResult SetCustomData(const KCustomData* records, std::uint32_t count) override;
  KResult GetWriterPreferences(CKPropertyVault** vault) override;
  KResult SetWriterPreferences(CKPropertyVault* vault) override;
  KResult GetMediaCount(std::uint32_t* count) override;
  KResult AddMediaEntries(std::uint32_t number) override;
  KResult GetMediaFormat(std::uint32_t index, std::int32_t* kind) override;
  KResult SetMediaFormat(std::uint32_t index, std::int32_t kind) override;
  KResult GetMediaProperties(std::int32_t kind, CKPropertyVault** vault) override;
  KResult SetMediaProperties(std::int32_t kind, CKPropertyVault* vault) override;
  KResult GetCodecName(std::int32_t kind, char16_t* buffer, std::uint32_t* length) override;
  KResult SetCodecName(std::int32_t kind, const char16_t* name) override;
  KResult GetCodecProperties(std::int32_t kind, CKPropertyVault** vault) override;
  KResult SetCodecProperties(std::int32_t kind, CKPropertyVault* vault) override;
  KResult GetMuxerProperties(CKPropertyVault** vault) override;
  KResult SetMuxerProperties(CKPropertyVault* vault) override;
  KResult GetTargetCount(std::int32_t* count) override;
  KResult GetTargetNameAndID(std::uint32_t index, std::int32_t* id, char16_t* buffer,
                             std::uint32_t* length) override;
  KResult AddTarget(std::int32_t id, const char16_t* name) override;
  KResult GetTargetProperties(std::uint32_t index, CKPropertyVault** vault) override;
  KResult SetTargetProperties(std::uint32_t index, CKPropertyVault* vault) override;
  KResult GetMetaData(CKPropertyVault** standard, CKPropertyVault** custom) override;
  KResult SetMetaData(CKPropertyVault* standard, CKPropertyVault* custom) override;
  KResult LoadPresetFromBuffer(const char16_t* text, std::uint32_t length) override;
  KResult SavePresetFileA(const char* path) override;
  KResult SavePresetToStream(IKPresetSink* sink) override;
  KResult LoadPresetFile(const char16_t* path) override;

  // IKPresetFileParser2
  KResult GetPreFiltersState(std::int32_t* state) override;
  KResult GetPreFilterCount(std::uint32_t* count) override;
  KResult GetPreFilterID(std::uint32_t index, std::int32_t* id) override;
  KResult GetPreFilterState(std::uint32_t index, std::int32_t* state) override;
  KResult GetPreFilterProperties(std::uint32_t index, CKPropertyVault** vault) override;
  KResult ResetPreFilters() override;
  KResult SetPreFiltersState(std::int32_t state) override;
  KResult AddPreFilter(std::int32_t id, std::int32_t state) override;
  KResult SetPreFilterProperties(std::uint32_t index, CKPropertyVault* vault) override;
  KResult GetTargetCodecProperties(std::uint32_t index, std::int32_t kind, char16_t* name,
                                   std::uint32_t* nameLength, CKPropertyVault** vault) override;
  KResult SetTargetCodecProperties(std::uint32_t index, std::int32_t kind, const char16_t* codecName,
                                   CKPropertyVault* vault) override;
  KResult GetPostEncodeCmdsState(std::int32_t* state) override;
  KResult GetPostEncodeCmdCount(std::uint32_t* count) override;
  KResult GetPostEncodeCmdID(std::uint32_t index, std::int32_t* id) override;
  KResult GetPostEncodeCmdProperties(std::uint32_t index, CKPropertyVault** vault) override;
  KResult ResetPostEncodeCmds() override;
  KResult SetPostEncodeCmdsState(std::int32_t state) override;
  KResult AddPostEncodeCmd(std::int32_t id) override;
  KResult SetPostEncodeCmdProperties(std::uint32_t index, CKPropertyVault* vault) override;

  // IKPresetFileParser3
  KResult SetDeinterlace(std::uint8_t apply) override;
  KResult GetDeinterlace(std::uint8_t* apply) override;
  KResult SetCrop(std::uint8_t apply, const KCropRect* rect, std::uint8_t zoom) override;
  KResult GetCrop(std::uint8_t* apply, KCropRect* rect, std::uint8_t* zoom) override;

  // IKPresetFileParser4
  KResult SetEmulateVideo(std::uint8_t emulate) override;
  KResult GetEmulateVideo(std::uint8_t* emulate) override;
  KResult SavePresetFile(const char16_t* path) override;

  // The class's own slots, after the last interface slot; the host never calls them.
  virtual ~CKXercesPresetFileParser();
  /// Builds a new property object from a `Property` element; the caller owns its one reference.
  virtual KResult CreatePropertyFromElement(xercesc::DOMNode* element, IKProperty** out);
  /// Creates the empty preset skeleton when no document is held.
  virtual KResult EnsureDocument(const char* namespaceValue);

  CKXercesPresetFileParser(const CKXercesPresetFileParser&) = delete;
  CKXercesPresetFileParser& operator=(const CKXercesPresetFileParser&) = delete;

  /// Whether the header states a preset version, without which no `Property` element is read.
  bool HasPresetVersion();

  /// The step every building operation starts with: EnsureDocument with the namespace of the documents
  /// the library builds. ResultOk, or the failure that ends the operation.
  [[nodiscard]] KResult EnsurePresetDocument();

  /// The section `name` cached in `cached`, with where a setter keeps it when it has to create it.
  KCachedSection Section(xercesc::DOMElement*& cached, const XMLCh* name);

  /// How many XML-library start-ups this object holds (0 or 1).
  std::int32_t XmlStartCount() const { return m_xmlStartup.Held() ? 1 : 0; }

 private:
  /// Where the document the reader holds comes from. A loaded document is read through the sections
  /// cached at load only; the building operations add to a built one through its root.
  enum class KDocumentSource { None, Loaded, Built };

  // Document life cycle (document source files).
  void ReleaseDocument();
  [[nodiscard]] bool EnsureImplementation();
  /// Parses the file `path`, or the bytes `memory` holds when it is given, and caches the sections.
  [[nodiscard]] KResult LoadParsed(const char16_t* path, xercesc::InputSource* memory);
  /// Serializes the document into `target` with the save's settings; a null target only checks that a
  /// serializer can be made.
  [[nodiscard]] KResult Serialize(xercesc::XMLFormatTarget* target);
  /// The serializer's write of the document into `target`.
  [[nodiscard]] KResult Write(xercesc::DOMLSSerializer& serializer, xercesc::DOMLSOutput& output,
                              xercesc::XMLFormatTarget& target);
  KDocumentSource Source() const;
  /// The root of the document this reader built; null for a loaded document or none.
  xercesc::DOMElement* BuiltRoot() const;
  /// The stream of kind `kind` a media or codec vault setter writes to.
  KMediaMatch FindMediaToWrite(std::int32_t kind) const;

  // Fields. The XML library's start-up comes first so that it is given back only after the documents.
  // The cached section elements and the Media list point into the document.
  KXercesStartup m_xmlStartup;
  xercesc::DOMImplementation* m_implementation = nullptr;  // the library's own
  KXercesOwned<xercesc::DOMLSParser> m_parser;             // the last load's; owns the document it parsed
  KXercesOwned<xercesc::DOMDocument> m_builtDocument;      // the skeleton EnsureDocument created
  xercesc::DOMDocument* m_document = nullptr;              // the loaded or the built one
  xercesc::DOMElement* m_header = nullptr;
  xercesc::DOMElement* m_writerPreferences = nullptr;
  xercesc::DOMElement* m_muxer = nullptr;
  xercesc::DOMElement* m_metaData = nullptr;
  xercesc::DOMElement* m_preFilters = nullptr;
  xercesc::DOMElement* m_filterSettings = nullptr;
  xercesc::DOMElement* m_postEncodeCmds = nullptr;
  std::vector<xercesc::DOMElement*> m_mediaList;
  // Where the last index walk of each list stood, so that a walk over all entries stays linear.
  KChildCursor m_targetCursor;
  KChildCursor m_preFilterCursor;
  KChildCursor m_postEncodeCursor;
  KComPtr<IKServicesManager> m_servicesManager;  // one reference of our own
  std::uint32_t m_refCount = 1;                  // made with the reference its creator owns
  ruvo::KObjectLock m_lock;
};

}  // namespace Kestrune
