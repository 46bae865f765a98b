// The eighteen vault operations. Each one only finds the element that owns its vault and names its rule;
// the walk itself is the shared vault reader and vault writer.
#include <cstdint>
#include <memory>
#include <utility>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include "format/KMediaFormat.h"
#include "format/KMetaDataLayout.h"
#include "format/KPresetFormat.h"
#include "parser/CKXercesPresetFileParser.h"
#include "parser/KMediaSearch.h"
#include "properties/KPropertyCodec.h"
#include "properties/KVaultTransfer.h"
#include "support/KDomAccess.h"
#include "support/KGuardedCall.h"
#include "support/KStringOut.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// ---- Setter rules -----------------------------------------------------------------------------------

constexpr std::uint32_t kSavedInPresets = KPropertyFlag_SaveInPreset;
constexpr std::uint32_t kSavedInMetaData = KPropertyFlag_SaveInPreset | KPropertyFlag_SaveInMetadata;

// clang-format off
//                                           preset exclusion            required flags      attach               result
constexpr KVaultRule kWriterPreferencesRule{ KPresetExclusion::Honoured, 0,                  KAttach::Always,     KVaultResult::Mapped};
constexpr KVaultRule kMediaPropertiesRule  { KPresetExclusion::Ignored,  kSavedInPresets,    KAttach::Always,     KVaultResult::Mapped};
constexpr KVaultRule kCodecPropertiesRule  { KPresetExclusion::Ignored,  kSavedInPresets,    KAttach::OnSuccess,  KVaultResult::Raw};
constexpr KVaultRule kMuxerPropertiesRule  { KPresetExclusion::Ignored,  kSavedInPresets,    KAttach::OnSuccess,  KVaultResult::Mapped};
constexpr KVaultRule kTargetPropertiesRule { KPresetExclusion::Ignored,  kSavedInPresets,    KAttach::OnSuccess,  KVaultResult::Raw};
constexpr KVaultRule kMetaDataRule         { KPresetExclusion::Ignored,  kSavedInMetaData,   KAttach::Always,     KVaultResult::Mapped};
constexpr KVaultRule kPreFilterRule        { KPresetExclusion::Ignored,  kSavedInPresets,    KAttach::OnSuccess,  KVaultResult::Raw};
constexpr KVaultRule kTargetCodecRule      { KPresetExclusion::Ignored,  kSavedInPresets,    KAttach::OnSuccess,  KVaultResult::Raw};
constexpr KVaultRule kPostEncodeCmdRule    { KPresetExclusion::Honoured, kSavedInPresets,    KAttach::OnSuccess,  KVaultResult::Raw};
// clang-format on

// ---- Finding elements -------------------------------------------------------------------------------

// Targets follow the Muxer's own vault, so target `index` is element child `index` + 1.
DOMElement* TargetAt(KChildCursor& targets, const DOMElement* muxer, std::uint32_t index) {
  return targets.At(muxer, std::uint64_t{index} + 1);
}

// ---- Getters ----------------------------------------------------------------------------------------

// Where a getter's vault element is: `node`, or when it is null, the code the getter ends with.
struct KVaultSource {
  KVaultSource(DOMNode* vaultElement) : node(vaultElement) {}  // implicit: most getters answer a node
  KVaultSource(std::nullptr_t, KResult why) : failure(why) {}
  DOMNode* node = nullptr;
  KResult failure = ErrorFailure;
};

// Finds the vault element with `find` and hands the vault read from it out through `out`, after
// `handingOut` has run; everything runs under the catch-all, and a vault that is not handed out is
// destroyed.
template <class Find, class HandingOut>
KResult HandOutVault(CKXercesPresetFileParser& reader, IKServicesManager* services, CKPropertyVault** out,
                     Find&& find, HandingOut&& handingOut) {
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    const KVaultSource source = find();
    if (source.node == nullptr) return source.failure;
    KVaultRead read = ReadVault(reader.HasPresetVersion(), services, source.node);
    if (read.vault) {
      handingOut();
      *out = read.vault.release();
    }
    return read.result;
  });
}

template <class Find>
KResult HandOutVault(CKXercesPresetFileParser& reader, IKServicesManager* services, CKPropertyVault** out,
                     Find&& find) {
  return HandOutVault(reader, services, out, std::forward<Find>(find), [] {});
}

// ---- Setters ----------------------------------------------------------------------------------------

// Runs `write`, which puts a new element directly in front of `earlier` (null: there is none), and then
// takes `earlier` out: what was set last is the one element the reader reads, and nothing around it
// moves. A write refused whole takes its element out again and leaves `earlier` as it was; one cut short
// by a failure or a throw keeps what it wrote, in `earlier`'s place.
template <class Write>
KResult Supersede(DOMElement* earlier, Write&& write) {
  if (earlier == nullptr) return write();
  DOMNode* const parent = earlier->getParentNode();
  const DOMNode* const previous = earlier->getPreviousSibling();
  const auto dropEarlier = [&] {
    if (earlier->getPreviousSibling() != previous) parent->removeChild(earlier)->release();
  };
  KResult result = ErrorFailure;
  try {
    result = write();
  } catch (...) {
    dropEarlier();
    throw;
  }
  dropEarlier();
  return result;
}

// A setter's new vault goes where its getter reads it, the owner's first element child, in place of the
// vault there: appended, a second vault would never be read, and a Muxer's set after AddTarget would be
// taken for a target while the first target was read as its vault. So the order of the building calls
// does not matter, and in a loaded document what surrounds the vault stays as it was.
KResult WriteVaultAt(DOMElement* owner, CKPropertyVault& vault, const KVaultRule& rule) {
  DOMElement* const first = FirstElementChild(owner);
  const bool isVault =
      first != nullptr && XMLString::equals(first->getTagName(), PresetElement::kPropertyVault);
  return Supersede(isVault ? first : nullptr, [&] { return WriteVault(owner, vault, rule, nullptr, first); });
}

// A setter whose owner is the entry at `position` among the children of a cached section element
// (targets, pre-filters, post-encode commands), counted among its elements. A position that names no
// element writes nothing.
KResult WriteIntoEntry(DOMElement* section, std::uint64_t position, CKPropertyVault* vault,
                       const KVaultRule& rule) {
  if (vault == nullptr || section == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    DOMElement* entry = ElementChildAt(section, position);
    if (entry == nullptr) return ErrorBadIndex;
    return WriteVaultAt(entry, *vault, rule);
  });
}

}  // namespace

// ---- Getter operations ------------------------------------------------------------------------------

KResult CKXercesPresetFileParser::CreatePropertyFromElement(DOMNode* element, IKProperty** out) {
  if (element == nullptr || out == nullptr) return ErrorNullArgument;
  if (!HasPresetVersion()) return ErrorFailure;
  return ReadLibraryProperty(element, m_servicesManager.Get(), out);
}

KResult CKXercesPresetFileParser::GetWriterPreferences(CKPropertyVault** vault) {
  if (vault == nullptr) return ErrorNullArgument;
  if (m_writerPreferences == nullptr) return ErrorFailure;
  return HandOutVault(*this, m_servicesManager.Get(), vault,
                      [&] { return FirstElementChild(m_writerPreferences); });
}

KResult CKXercesPresetFileParser::GetMuxerProperties(CKPropertyVault** vault) {
  if (vault == nullptr) return ErrorNullArgument;
  if (m_muxer == nullptr) return ErrorFailure;
  return HandOutVault(*this, m_servicesManager.Get(), vault, [&] { return FirstElementChild(m_muxer); });
}

KResult CKXercesPresetFileParser::GetMediaProperties(std::int32_t kind, CKPropertyVault** vault) {
  if (vault == nullptr) return ErrorNullArgument;
  return HandOutVault(*this, m_servicesManager.Get(), vault,
                      [&] { return FirstElementChild(FindCachedMedia(m_mediaList, kind).media); });
}

KResult CKXercesPresetFileParser::GetCodecProperties(std::int32_t kind, CKPropertyVault** vault) {
  if (vault == nullptr) return ErrorNullArgument;
  return HandOutVault(*this, m_servicesManager.Get(), vault, [&]() -> KVaultSource {
    return FirstElementChild(LastElementChild(FindCachedMedia(m_mediaList, kind).media));
  });
}

KResult CKXercesPresetFileParser::GetTargetProperties(std::uint32_t index, CKPropertyVault** vault) {
  if (vault == nullptr) return ErrorNullArgument;
  if (m_muxer == nullptr) return ErrorFailure;
  return HandOutVault(*this, m_servicesManager.Get(), vault,
                      [&] { return FirstElementChild(TargetAt(m_targetCursor, m_muxer, index)); });
}

KResult CKXercesPresetFileParser::GetPreFilterProperties(std::uint32_t index, CKPropertyVault** vault) {
  if (vault == nullptr) return ErrorNullArgument;
  if (m_preFilters == nullptr) return ErrorFailure;
  return HandOutVault(*this, m_servicesManager.Get(), vault,
                      [&] { return FirstElementChild(m_preFilterCursor.At(m_preFilters, index)); });
}

KResult CKXercesPresetFileParser::GetPostEncodeCmdProperties(std::uint32_t index, CKPropertyVault** vault) {
  if (vault == nullptr) return ErrorNullArgument;
  if (m_postEncodeCmds == nullptr) return ErrorFailure;
  return HandOutVault(*this, m_servicesManager.Get(), vault,
                      [&] { return FirstElementChild(m_postEncodeCursor.At(m_postEncodeCmds, index)); });
}

KResult CKXercesPresetFileParser::GetTargetCodecProperties(std::uint32_t index, std::int32_t kind,
                                                           char16_t* name, std::uint32_t* nameLength,
                                                           CKPropertyVault** vault) {
  if (vault == nullptr) return ErrorNullArgument;
  if (m_muxer == nullptr) return ErrorFailure;
  const DOMElement* codec = nullptr;
  return HandOutVault(
      *this, m_servicesManager.Get(), vault,
      [&]() -> KVaultSource {
        const DOMElement* target = TargetAt(m_targetCursor, m_muxer, index);
        if (target == nullptr) return {nullptr, ErrorFailure};
        if (NextElementSibling(FirstElementChild(target)) == nullptr) return {nullptr, ErrorNotFound};
        codec = FindTargetCodec(target, kind);
        if (codec == nullptr) return {nullptr, InfoNoMatch};
        return FirstElementChild(codec);
      },
      // The name goes out only with a vault to go with it.
      [&] { CopyStringOut(AttributeText(codec, PresetAttribute::kName), name, nameLength); });
}

KResult CKXercesPresetFileParser::GetMetaData(CKPropertyVault** standard, CKPropertyVault** custom) {
  if (standard == nullptr && custom == nullptr) return ErrorNullArgument;
  if (m_metaData == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    // A Value that names no vault leaves the reader unable to read the MetaData it heads: success with
    // nothing handed out would pass for a preset without metadata.
    const XMLCh* value = AttributeText(m_metaData, PresetAttribute::kValue);
    if (value == nullptr) return ErrorFailure;
    const KMetaDataLayout layout = LayoutOfValue(value);
    const bool both = layout.standard && layout.custom;
    if (!layout.standard && !layout.custom) return ErrorFailure;

    // Both vaults are read before either goes out, so a failure hands out neither. The custom vault of
    // a two-vault MetaData is its last element child; with a single child, its one vault would go out
    // as both.
    DOMElement* const first = FirstElementChild(m_metaData);
    DOMElement* const last = LastElementChild(m_metaData);
    if (both && first == last) return ErrorFailure;
    KResult result = ResultOk;
    KVaultRead reads[2];
    KVaultRead* standardRead = layout.standard ? &reads[0] : nullptr;
    KVaultRead* customRead = layout.custom ? &reads[1] : nullptr;
    if (standardRead != nullptr)
      *standardRead = ReadVault(HasPresetVersion(), m_servicesManager.Get(), first);
    if (customRead != nullptr)
      *customRead = ReadVault(HasPresetVersion(), m_servicesManager.Get(), both ? last : first);
    for (KVaultRead* read : {standardRead, customRead}) {
      if (read == nullptr) continue;
      if (!read->vault) return ErrorFailure;
      if (read->versioned) result = read->result;
    }
    if (standardRead != nullptr && standard != nullptr) *standard = standardRead->vault.release();
    if (customRead != nullptr && custom != nullptr) *custom = customRead->vault.release();
    return result;
  });
}

// ---- Setter operations ------------------------------------------------------------------------------

KMediaMatch CKXercesPresetFileParser::FindMediaToWrite(std::int32_t kind) const {
  // A loaded document's streams are the ones its getters read; a built one's are looked up afresh.
  if (Source() == KDocumentSource::Loaded) return FindCachedMedia(m_mediaList, kind);
  return FindBuiltMedia(BuiltRoot(), kind);
}

KResult CKXercesPresetFileParser::SetWriterPreferences(CKPropertyVault* vault) {
  if (vault == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    if (const KResult made = EnsurePresetDocument(); Failed(made)) return made;
    if (m_writerPreferences == nullptr) return ErrorFailure;
    return WriteVaultAt(m_writerPreferences, *vault, kWriterPreferencesRule);
  });
}

KResult CKXercesPresetFileParser::SetMediaProperties(std::int32_t kind, CKPropertyVault* vault) {
  if (vault == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    if (const KResult made = EnsurePresetDocument(); Failed(made)) return made;
    const KMediaMatch match = FindMediaToWrite(kind);
    if (match.media == nullptr) return match.result;
    return WriteVaultAt(match.media, *vault, kMediaPropertiesRule);
  });
}

KResult CKXercesPresetFileParser::SetCodecProperties(std::int32_t kind, CKPropertyVault* vault) {
  if (vault == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    const KMediaMatch match = FindMediaToWrite(kind);
    if (match.media == nullptr) return match.result;
    // Before SetCodecName the stream's last element is its own vault: there is no codec entry to write.
    DOMElement* codec = LastElementChild(match.media);
    if (codec == nullptr || !XMLString::equals(codec->getTagName(), PresetElement::kCodecInfo))
      return ErrorBadIndex;
    return WriteVaultAt(codec, *vault, kCodecPropertiesRule);
  });
}

KResult CKXercesPresetFileParser::SetMuxerProperties(CKPropertyVault* vault) {
  if (vault == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    if (const KResult made = EnsurePresetDocument(); Failed(made)) return made;
    if (m_muxer == nullptr) return ErrorFailure;
    return WriteVaultAt(m_muxer, *vault, kMuxerPropertiesRule);
  });
}

KResult CKXercesPresetFileParser::SetTargetProperties(std::uint32_t index, CKPropertyVault* vault) {
  return WriteIntoEntry(m_muxer, std::uint64_t{index} + 1, vault, kTargetPropertiesRule);
}

KResult CKXercesPresetFileParser::SetPreFilterProperties(std::uint32_t index, CKPropertyVault* vault) {
  return WriteIntoEntry(m_preFilters, index, vault, kPreFilterRule);
}

KResult CKXercesPresetFileParser::SetPostEncodeCmdProperties(std::uint32_t index, CKPropertyVault* vault) {
  return WriteIntoEntry(m_postEncodeCmds, index, vault, kPostEncodeCmdRule);
}

KResult CKXercesPresetFileParser::SetTargetCodecProperties(std::uint32_t index, std::int32_t kind,
                                                           const char16_t* codecName,
                                                           CKPropertyVault* vault) {
  if (vault == nullptr || codecName == nullptr || m_muxer == nullptr || !FileCarries(m_document, codecName))
    return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    DOMElement* target = TargetAt(m_targetCursor, m_muxer, index);
    if (target == nullptr) return ErrorBadIndex;
    auto* codec = static_cast<DOMElement*>(
        target->appendChild(CreatePresetElement(m_document, PresetElement::kCodecInfo)));
    codec->setAttribute(PresetAttribute::kName, codecName);
    codec->setAttribute(PresetAttribute::kMediaFormat, FormatOfKind(kind, u""));
    bool refused = false;
    const KResult result = WriteVault(codec, *vault, kTargetCodecRule, &refused);
    if (refused) target->removeChild(codec)->release();
    return result;
  });
}

KResult CKXercesPresetFileParser::SetMetaData(CKPropertyVault* standard, CKPropertyVault* custom) {
  if (standard == nullptr && custom == nullptr) return ErrorInvalidPointer;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    if (const KResult made = EnsurePresetDocument(); Failed(made)) return made;
    if (Source() != KDocumentSource::Built) return ErrorFailure;
    // The new MetaData takes the place of the one this reader wrote before, which a reload would read
    // in its stead; a refused vault leaves that one as it was.
    DOMElement* const earlier = m_metaData;
    return Supersede(earlier, [&]() -> KResult {
      m_metaData = static_cast<DOMElement*>(
          BuiltRoot()->insertBefore(CreatePresetElement(m_document, PresetElement::kMetaData), earlier));
      const bool both = standard != nullptr && custom != nullptr;
      m_metaData->setAttribute(PresetAttribute::kValue,
                               ValueOfLayout({standard != nullptr, custom != nullptr}));
      bool refused = false;
      KResult result =
          WriteVault(m_metaData, standard != nullptr ? *standard : *custom, kMetaDataRule, &refused);
      if (both && !refused) result = WriteVault(m_metaData, *custom, kMetaDataRule, &refused);
      if (refused) {
        BuiltRoot()->removeChild(m_metaData)->release();
        m_metaData = earlier;
      }
      return result;
    });
  });
}

}  // namespace Kestrune
